/*
 * Drives the main window through its child widgets, found by object name. It checks the layout,
 * the start state, the sheet editor's field mapping, Enter navigation, the branch-count check, the
 * plot scale controls, reset, new calculation and exit. SetUp builds a fresh window for each test
 * over a ProgramState and fake message boxes, event pump and solver launcher. A test queues
 * answers in the fake boxes before a click that asks, then inspects what was shown, launched or
 * quit. The window's quit callback only counts calls, and its folder is a temporary directory, the
 * same one where the exit test places the solver input file B2F.dat.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "support/fake_seams.h"
#include "app/main_window.h"
#include "plot/plot_area.h"

using namespace kestrel;
using kestrel::testing::FakeEventPump;
using kestrel::testing::FakeMessageBoxes;
using kestrel::testing::FakeSolverLauncher;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp stops the test before a window is built over a folder that does not
        // exist.
        ASSERT_TRUE(dir.isValid());
        // Counting the quit callback's calls lets the exit tests see that the window asked to end
        // without ending the test process itself.
        form = std::make_unique<MainWindow>(state,
                                       Services{messages, pump, launcher, dir.path(),
                                                QCoreApplication::applicationDirPath(), [this] { ++quitCalls; }});
        // Shown so that visibility and focus checks see a real window; Qt reports every child of a
        // hidden window as not visible.
        form->show();
    }

    QLineEdit* text(const char* name) { return form->findChild<QLineEdit*>(name); }
    QPushButton* command(const char* name) { return form->findChild<QPushButton*>(name); }
    QComboBox* combo() { return form->findChild<QComboBox*>("Combo1"); }
    QRadioButton* option(const char* name) { return form->findChild<QRadioButton*>(name); }
    QWidget* child(const char* name) { return form->findChild<QWidget*>(name); }
    // Empty when nothing in the window holds focus, so a comparison with a name then fails instead
    // of dereferencing null.
    QString focused() { return form->focusWidget() ? form->focusWidget()->objectName() : QString(); }
    // Focus is set before Enter is sent, as when a user types into the field, because the tests
    // then read where focus moved.
    void enterIn(const char* name)
    {
        text(name)->setFocus();
        QTest::keyClick(text(name), Qt::Key_Return);
    }
    // B2F.dat is the solver input file that runCompute writes into the working folder and that
    // exit deletes.
    QString solverInputPath() { return QDir(dir.path()).filePath("B2F.dat"); }

    QTemporaryDir dir;
    ProgramState state;
    FakeMessageBoxes messages;
    FakeEventPump pump;
    FakeSolverLauncher launcher;
    // Raised by the window's quit callback; the exit test compares it before and after each exit.
    int quitCalls = 0;
    // Declared last, so it is destroyed first, while the state and fakes it was built over are
    // still alive.
    std::unique_ptr<MainWindow> form;
};

// Every Text field from Text1 to Text47 except Text22, 46 in all; each is empty at start and after
// a reset, while Text22, which takes the sheet's conversionCount, starts at 0.
const char* const kSheetFields[] = {"Text1",  "Text2",  "Text3",  "Text4",  "Text5",  "Text6",  "Text7",  "Text8",
                                    "Text9",  "Text10", "Text11", "Text12", "Text13", "Text14", "Text16", "Text17",
                                    "Text18", "Text19", "Text20", "Text21", "Text23", "Text24", "Text25", "Text26",
                                    "Text27", "Text28", "Text29", "Text30", "Text31", "Text32", "Text33", "Text34",
                                    "Text35", "Text36", "Text37", "Text38", "Text39", "Text40", "Text41", "Text42",
                                    "Text43", "Text44", "Text45", "Text46", "Text15", "Text47"};

// Shared by a new window and a confirmed reset, so both must reach exactly the same state,
// including the all-zero spectrum held in ProgramState rather than in the window.
void expectStartState(MainWindow& form, const ProgramState& state)
{
    for (const char* name : kSheetFields) EXPECT_EQ(form.findChild<QLineEdit*>(name)->text(), "") << name;
    EXPECT_EQ(form.findChild<QLineEdit*>("Text22")->text(), "0");
    auto* combo = form.findChild<QComboBox*>("Combo1");
    EXPECT_EQ(combo->currentText(), "2");
    ASSERT_EQ(combo->count(), 6);
    // Combo1 must list exactly the strings 1 to 6 in order, with 2 chosen.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(combo->itemText(i), QString::number(i + 1));
    EXPECT_TRUE(form.findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_FALSE(form.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("Option3")->isChecked());
    EXPECT_FALSE(form.findChild<QRadioButton*>("Option4")->isChecked());
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command7", "Command9"})
        EXPECT_TRUE(form.findChild<QPushButton*>(name)->isEnabled()) << name;
    for (const char* name : {"Command6", "Command8"})
        EXPECT_FALSE(form.findChild<QPushButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(form.findChild<QWidget*>("Label39")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("Line2")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("Line3")->isVisible());
    EXPECT_EQ(form.plotArea()->view().scale, PlotScale::Logarithmic);
    EXPECT_FALSE(form.plotArea()->view().graphShown);
    // ASSERT stops at the first nonzero bin, so a leftover spectrum reports one index instead of
    // every bin.
    for (std::size_t i = 0; i < state.spectrum.size(); ++i) ASSERT_EQ(state.spectrum[i], 0.0) << i;
}

}  // namespace

TEST_F(MainWindowTest, StartsEmptyWithDefaultsAndFocusOnFirstEnergy)
{
    EXPECT_EQ(form->windowTitle(), "Kestrel");
    // The menu bar above and the status line below add to the window; the client area keeps its size.
    ASSERT_NE(form->menuBar(), nullptr);
    // The client area stays 1256 by 754 pixels below the menu bar; the window grows by the menu
    // bar's and status bar's heights instead of squeezing it.
    EXPECT_EQ(form->clientArea()->geometry(), QRect(0, form->menuBar()->height(), 1256, 754));
    EXPECT_EQ(form->size(), QSize(1256, form->menuBar()->height() + 754 + form->statusBar()->height()));
    // The menu bar must be at least as tall as it asks to be, so its items are not clipped.
    EXPECT_GE(form->menuBar()->height(), form->menuBar()->sizeHint().height());
    EXPECT_EQ(form->statusBar()->geometry().top(), form->menuBar()->height() + 754);
    expectStartState(*form, state);
    // Focus starts in Text1, the first β row's energy field, not in Text12, which heads the Enter
    // chain.
    EXPECT_EQ(focused(), "Text1");
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlacesWithTheirCaptions)
{
    struct Place {
        const char* name;
        QRect rect;  // pixels, from twips / 15
        const char* caption;
    };
    // Each rect is a twip position divided by 15: Text1, the first β row, sits at 2160 twips, 2160
    // / 15 = 144, and each later row adds 480 / 15 = 32 pixels, so row 15 lands at 144 + 14 × 32 =
    // 592.
    const Place places[] = {
        {"Command3", QRect(40, 72, 225, 49), "既存データ読込・表示"},
        {"Command4", QRect(24, 688, 77, 49), "終了"},
        {"Command5", QRect(120, 688, 161, 49), "リセット，初期化"},
        {"Command7", QRect(312, 24, 257, 41), "データ入力に関する注意事項"},
        {"Command1", QRect(312, 632, 257, 41), "スペクトル計算"},
        {"Command2", QRect(312, 680, 257, 41), "スペクトル表示"},
        {"Command6", QRect(968, 672, 113, 65), "再描画"},
        {"Command8", QRect(1104, 672, 137, 65), "グラフ画像保存"},
        {"Text12", QRect(24, 248, 257, 33), nullptr},
        {"Text1", QRect(344, 144, 113, 33), nullptr},
        {"Text46", QRect(168, 624, 113, 33), nullptr},
        {"Label12", QRect(24, 216, 257, 33), "核種名（例 137-Cs)"},
        {"Label13", QRect(24, 280, 153, 33), "質 量 数"},
        {"Label20", QRect(168, 464, 113, 33), "放出割合 [％]"},
        {"Label29", QRect(312, 592, 33, 33), "15"},
        {"Label35", QRect(24, 624, 33, 33), "5"},
        {"Label37", QRect(752, 624, 137, 33), "電子エネルギー"},
        {"Label16", QRect(776, 672, 161, 33), "横軸最大エネルギー"},
    };
    for (const auto& p : places) {
        QWidget* w = child(p.name);
        ASSERT_NE(w, nullptr) << p.name;
        EXPECT_EQ(w->geometry(), p.rect) << p.name;
        // Text fields carry no caption to compare, only a place.
        if (!p.caption) continue;
        // The widget is tried as a button and as a label because a caption may belong to either; a
        // widget of any other type has its caption skipped.
        if (auto* b = qobject_cast<QPushButton*>(w)) EXPECT_EQ(b->text(), QString::fromUtf8(p.caption)) << p.name;
        if (auto* l = qobject_cast<QLabel*>(w)) EXPECT_EQ(l->text(), QString::fromUtf8(p.caption)) << p.name;
    }
    // Row 15 of the β table lies at 2160 + 480 * 14 twips.
    EXPECT_EQ(text("Text42")->geometry(), QRect(456, 592, 113, 33));
    // Tooltips are compared verbatim, surrounding spaces and full-width characters included.
    EXPECT_EQ(command("Command4")->toolTip(), "  bye  ");
    EXPECT_EQ(child("Label20")->toolTip(), " １崩壊あたりの割合 ");
    EXPECT_EQ(child("Option3")->toolTip(), " 片対数表示 ");
    // Only Picture1's top-left corner is fixed; its size is not checked.
    EXPECT_EQ(child("Picture1")->geometry().topLeft(), QPoint(600, 8));
}

// Every item of the Sheet reaches the field the users' documents name for it, and comes back.
TEST_F(MainWindowTest, TheSheetEditorWritesAndReadsEveryItem)
{
    // Each row gets values naming its row and column, such as b5e and b5r for β row 5, so a field
    // wired to the wrong row or column shows which one.
    Sheet sheet;
    sheet.name = "137-Cs";
    sheet.massNumber = "137";
    sheet.atomicNumber = "55";
    // betaMinus false must show as Option2 checked, the second option of the first radio pair.
    sheet.betaMinus = false;
    sheet.betaCount = "15";
    sheet.conversionCount = "5";
    for (std::size_t r = 0; r < sheet.betaRows.size(); ++r)
        sheet.betaRows[r] = {"b" + std::to_string(r + 1) + "e", "b" + std::to_string(r + 1) + "r"};
    for (std::size_t r = 0; r < sheet.conversionRows.size(); ++r)
        sheet.conversionRows[r] = {"c" + std::to_string(r + 1) + "e", "c" + std::to_string(r + 1) + "r"};
    SheetEditor* editor = form->sheetEditor();
    editor->writeSheet(sheet);
    // A write followed by readSheet must give the same Sheet back, so every item has its own field
    // and no two items share one.
    EXPECT_EQ(editor->readSheet(), sheet);
    // The checked fields follow the order the Enter chain walks: β rows 1–5 in Text1–5 and
    // Text6–10, rows 6–10 in Text23–27 and Text28–32, rows 11–15 in Text33–37 and Text38–42,
    // conversion rows in Text16/17, 18/19, 20/21, 43/45 and 44/46.
    const std::pair<const char*, const char*> places[] = {
        {"Text12", "137-Cs"}, {"Text13", "137"}, {"Text14", "55"},   {"Text11", "15"},  {"Text22", "5"},
        {"Text1", "b1e"},     {"Text6", "b1r"},  {"Text5", "b5e"},   {"Text10", "b5r"}, {"Text23", "b6e"},
        {"Text28", "b6r"},    {"Text37", "b15e"}, {"Text42", "b15r"}, {"Text16", "c1e"}, {"Text21", "c3r"},
        {"Text43", "c4e"},    {"Text45", "c4r"}, {"Text44", "c5e"},  {"Text46", "c5r"},
    };
    for (const auto& [name, expected] : places) EXPECT_EQ(text(name)->text(), expected) << name;
    EXPECT_TRUE(option("Option2")->isChecked());
    // clear brings the editor back to a default Sheet and checks Option1 again.
    editor->clear();
    EXPECT_EQ(editor->readSheet(), Sheet{});
    EXPECT_TRUE(option("Option1")->isChecked());
}

TEST_F(MainWindowTest, EnterWalksTheFixedChain)
{
    // Name, mass number, atomic number and β count come first, then each β row's two fields, the
    // conversion count Text22, each conversion row's two fields, and finally Command1.
    const char* const chain[] = {"Text12", "Text13", "Text14", "Text11", "Text1",  "Text6",   "Text2",  "Text7",
                                 "Text3",  "Text8",  "Text4",  "Text9",  "Text5",  "Text10",  "Text23", "Text28",
                                 "Text24", "Text29", "Text25", "Text30", "Text26", "Text31",  "Text27", "Text32",
                                 "Text33", "Text38", "Text34", "Text39", "Text35", "Text40",  "Text36", "Text41",
                                 "Text37", "Text42", "Text22", "Text16", "Text17", "Text18",  "Text19", "Text20",
                                 "Text21", "Text43", "Text45", "Text44", "Text46", "Command1"};
    // A count within the limit, so Enter in Text11 passes the branch-count check and moves on to
    // Text1 instead of warning.
    text("Text11")->setText("3");
    // The last entry is only a target, so Enter is pressed in every field but never on Command1.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        enterIn(chain[i]);
        EXPECT_EQ(focused(), chain[i + 1]) << "Enter in " << chain[i];
    }
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(launcher.requests.empty()) << "Enter on the chain's end must not compute";
}

TEST_F(MainWindowTest, BranchCountAboveFifteenIsRefusedOnEnter)
{
    struct Case {
        const char* typed;
        bool refused;
    };
    // Refused: 16, 15.5, the overflowing 1e999 and the spaced ' 1 6'; accepted unchanged: 15, abc
    // and -3. Only a value above 15 warns; malformed or negative text does not.
    const Case cases[] = {{"16", true},  {"15", false},   {"15.5", true}, {"abc", false},
                          {"-3", false}, {"1e999", true}, {" 1 6", true}};
    for (const auto& c : cases) {
        // The fake keeps every box it has shown, so it is emptied per case to count only this
        // Enter's warning.
        messages.shown.clear();
        text("Text11")->setText(c.typed);
        enterIn("Text11");
        if (c.refused) {
            ASSERT_EQ(messages.shown.size(), 1u) << c.typed;
            EXPECT_EQ(messages.shown[0].text, "最大本数 = 15");
            EXPECT_EQ(messages.shown[0].style, MessageStyle::Warning);
            // A refused count is erased and focus stays for retyping; an accepted one keeps its
            // text and focus moves on to Text1.
            EXPECT_EQ(text("Text11")->text(), "") << c.typed;
            EXPECT_EQ(focused(), "Text11") << c.typed;
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.typed;
            EXPECT_EQ(text("Text11")->text(), c.typed);
            EXPECT_EQ(focused(), "Text1") << c.typed;
        }
    }
}

TEST_F(MainWindowTest, ScaleOptionsSetScaleMode)
{
    QTest::mouseClick(option("Option4"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->plotArea()->view().scale, PlotScale::Linear);
    // Clicking the already checked Option4 again must leave the scale linear, not toggle it.
    QTest::mouseClick(option("Option4"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->plotArea()->view().scale, PlotScale::Linear);
    QTest::mouseClick(option("Option3"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->plotArea()->view().scale, PlotScale::Logarithmic);

    auto* decades = form->findChild<QComboBox*>("DecadesCombo");
    ASSERT_NE(decades, nullptr);
    EXPECT_EQ(decades->currentText(), "3");
    // The combo offers 3 to 6 decades and starts at 3.
    EXPECT_EQ(decades->count(), 4) << "three to six decades";
    decades->setCurrentIndex(decades->findText("5"));
    EXPECT_EQ(form->plotArea()->view().logDecades, 5);
    // The reset asks first, so an Ok answer is queued for the fake to return.
    messages.answers.push_back(MessageAnswer::Ok);
    form->findChild<QPushButton*>("Command5")->click();
    EXPECT_EQ(form->plotArea()->view().logDecades, 3) << "a reset restores three decades";
    EXPECT_EQ(decades->currentText(), "3");
}

TEST_F(MainWindowTest, ResetAsksAndCancelChangesNothing)
{
    text("Text12")->setText("137-Cs");
    text("Text22")->setText("2");
    combo()->setEditText("4");
    option("Option4")->click();
    // Cancel must leave the name, Text22, the combo and the linear scale exactly as set above.
    messages.answers = {MessageAnswer::Cancel};
    command("Command5")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, " リセット，初期化してもいいですか？");
    EXPECT_EQ(messages.shown[0].style, MessageStyle::OkCancel);
    EXPECT_EQ(text("Text12")->text(), "137-Cs");
    EXPECT_EQ(text("Text22")->text(), "2");
    EXPECT_EQ(combo()->currentText(), "4");
    EXPECT_EQ(form->plotArea()->view().scale, PlotScale::Linear);
}

TEST_F(MainWindowTest, ConfirmedResetTwiceGivesTheStartState)
{
    // Fill every field, flip both radio pairs, swap the enabled states and draw a graph, so the
    // reset has each part of the start state to restore.
    for (const char* name : kSheetFields) text(name)->setText("9");
    option("Option2")->click();
    option("Option4")->click();
    command("Command1")->setEnabled(false);
    command("Command3")->setEnabled(false);
    command("Command6")->setEnabled(true);
    state.spectrum[6] = 0.5;
    // Drawing with a nonzero bin sets graphShown and hides Label39, both of which the reset must
    // undo.
    ASSERT_EQ(form->plotArea()->drawSpectrum(state, pump, [] { return std::string("2"); }), PlotStatus::Ok);
    ASSERT_TRUE(form->plotArea()->view().graphShown);
    ASSERT_FALSE(child("Label39")->isVisible());
    state.betaTable[0].energyMeV = 0.514;
    state.resultFileName = "137-Cs.csv";
    // Focus in Text13 must survive both resets.
    text("Text13")->setFocus();
    // A second reset on an already reset window must reach the same state as the first.
    for (int round = 0; round < 2; ++round) {
        // Each round queues its own Ok, since each click asks again.
        messages.answers = {MessageAnswer::Ok};
        command("Command5")->click();
        expectStartState(*form, state);
    }
    // What the reset keeps.
    EXPECT_EQ(state.betaTable[0].energyMeV, 0.514);
    EXPECT_EQ(state.resultFileName, "137-Cs.csv");
    EXPECT_EQ(focused(), "Text13");
}

TEST_F(MainWindowTest, NewCalculationLocksLoadingAndFocusesTheName)
{
    text("Text12")->setText("137-Cs");
    text("Text1")->setText("0.514");
    // Command9 locks the loading command Command3 and moves focus to the name field Text12,
    // keeping whatever was typed.
    command("Command9")->click();
    EXPECT_FALSE(command("Command3")->isEnabled());
    EXPECT_EQ(focused(), "Text12");
    EXPECT_EQ(text("Text12")->text(), "137-Cs");
    EXPECT_EQ(text("Text1")->text(), "0.514");
    for (const char* name : {"Command1", "Command2", "Command9"}) EXPECT_TRUE(command(name)->isEnabled()) << name;
    // A confirmed reset is what unlocks Command3 again.
    messages.answers = {MessageAnswer::Ok};
    command("Command5")->click();
    EXPECT_TRUE(command("Command3")->isEnabled());
}

TEST_F(MainWindowTest, ExitAndCloseDeleteTheSolverInputAndEnd)
{
    // Four cases: exit by Command4 or by closing the window, each with and without a solver input
    // file present.
    for (bool byClose : {false, true}) {
        for (bool fileThere : {true, false}) {
            // SetUp runs again so each case exits a freshly built window; the temporary folder is
            // shared across all cases.
            SetUp();
            if (fileThere) {
                QFile f(solverInputPath());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x\r\n");
            }
            // A result file beside the input shows that exit deletes B2F.dat and nothing else.
            QFile result(QDir(dir.path()).filePath("137-Cs.csv"));
            ASSERT_TRUE(result.open(QIODevice::WriteOnly));
            result.close();
            int before = quitCalls;
            if (byClose)
                form->close();
            else
                command("Command4")->click();
            // Both ways out must call the quit callback exactly once, whether or not there was a
            // file to delete.
            EXPECT_EQ(quitCalls, before + 1) << "close " << byClose << " file " << fileThere;
            EXPECT_FALSE(QFile::exists(solverInputPath()));
            EXPECT_TRUE(result.exists()) << "result files stay";
            // Deleting the file, or finding none, shows no message.
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}
