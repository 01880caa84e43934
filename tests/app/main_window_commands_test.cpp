/*
 * Drives the main window's buttons, menu actions and result loading with GoogleTest and QTest, and
 * checks the files the window writes, the messages it shows, the button states it leaves and what
 * the plot canvas records. The Commands fixture builds one shown window per test over a temporary
 * folder. It wires in objects that record message boxes, event-pump calls and solver launch
 * requests, so most tests never run the solver. Tests that construct a QtSolverLauncher build
 * their own window and wait for the real solver's result file. resultFile synthesizes result files
 * as header lines followed by 3000 "energy,value" rows.
 */
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "support/fake_seams.h"
#include "app/main_window.h"
#include "results/result_browser.h"
#include "dialogs/result_notice.h"
#include "plot/plot_area.h"
#include "calc/qt_solver_launcher.h"
#include "app/command_line.h"
#include "library/nuclide_library.h"
#include "results/decay_numbers.h"
#include "results/results_panel.h"
#include <QAction>
#include <QCheckBox>
#include <QTextStream>
#include "common/number_format.h"
#include "solver/beta_emission.h"

using namespace kestrel;
using kestrel::testing::FakeEventPump;
using kestrel::testing::FakeMessageBoxes;
using kestrel::testing::FakeSolverLauncher;

namespace {

// First line of every display warning; each failure case expects this, a newline, then its own
// reason line.
const QString kDisplayFailed = QString::fromUtf8("　スペクトルを表示できません　");
// First line of load failure messages, joined to the reason line the same way.
const QString kLoadFailed = QString::fromUtf8("データ読み込みができません。");

// A small result file: 137-Cs with two branches and two lines, a hump at point 100.
QByteArray resultFile(const QString& header = "55\n56\n137\n2\n0.514,94.4\n1.176,5.6\n2\n0.624,7.8\n0.656,1.4\n")
{
    QByteArray bytes = header.toUtf8();
    for (int k = 1; k <= 3000; ++k) {
        // A triangle that peaks at k = 100 with 250 and falls by 250/160 per point. At k = 257 it
        // is 250·3/160 ≈ 4.69, and from k = 258 on every value is 0. Point k sits at 0.002·k MeV,
        // so the peak lies at 0.200 MeV, which the display test reads back as spectrum[99] == 1.0.
        double value = k <= 257 ? 250.0 * (1.0 - std::abs(k - 100) / 160.0) : 0.0;
        bytes += QByteArray::number(0.002 * k) + "," + QByteArray::number(value) + "\n";
    }
    return bytes;
}

// Each test gets a fresh temporary folder, a ProgramState, the three recording services and a
// shown MainWindow built over them.
class Commands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder is the working folder handed to launches (ComputeWrites checks
        // workingFolder), the program folder is the solver's own folder, and the last service is
        // an empty callable.
        form = std::make_unique<MainWindow>(
            state,
            Services{messages, pump, launcher, dir.path(), QFileInfo(KESTREL_SOLVER_PATH).absolutePath(), [] {}});
        // Shown so that isVisible and focus checks on child widgets can pass at all; children of a
        // hidden window never report visible.
        form->show();
    }
    QLineEdit* text(const char* name) { return form->findChild<QLineEdit*>(name); }
    QPushButton* command(const char* name) { return form->findChild<QPushButton*>(name); }
    QString comboText() { return form->findChild<QComboBox*>("Combo1")->currentText(); }
    // Returns an empty name when nothing has focus, instead of dereferencing a null widget.
    QString focused() { return form->focusWidget() ? form->focusWidget()->objectName() : QString(); }
    QString path(const QString& name) { return QDir(dir.path()).filePath(name); }
    // An ASSERT inside this helper returns only from the helper, so the calling test goes on even
    // if the file could not be opened.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Compute with the real solver, display and open the results panel, as a user would; the wait
    // is for the result file (the solver renames it into place whole), bounded only against a hang.
    void computeAndShowNumbers(MainWindow& window, const QString& result)
    {
        window.findChild<QPushButton*>("Command1")->click();
        // A fatal assertion here ends only this helper; callers check HasFatalFailure afterwards
        // before they touch results.
        ASSERT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(result) && timer.elapsed() < 60000) QTest::qWait(20);
        window.findChild<QPushButton*>("Command2")->click();
        ASSERT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
        // Opening the results panel is what makes results() and its report available to the
        // callers.
        window.action("actionResults")->trigger();
    }
    void fillWorkedExample()
    {
        const std::pair<const char*, const char*> entries[] = {
            {"Text12", "137-Cs"}, {"Text13", "137"},   {"Text14", "55"}, {"Text11", "2"}, {"Text1", "0.514"},
            {"Text6", "94.4"},    {"Text2", "1.176"},  {"Text7", "5.6"}, {"Text22", "2"}, {"Text16", "0.624"},
            {"Text17", "7.8"},    {"Text18", "0.656"}, {"Text19", "1.4"}};
        // Texts are set directly, so no key events or per-keystroke handlers are involved.
        for (const auto& [name, value] : entries) text(name)->setText(value);
    }
    std::vector<bool> buttonStates()
    {
        std::vector<bool> states;
        // The fixed order (Command1, 2, 3, 6, 8, 9) is what the vector comparisons below rely on.
        for (const char* name : {"Command1", "Command2", "Command3", "Command6", "Command8", "Command9"})
            states.push_back(command(name)->isEnabled());
        return states;
    }

    // Members are destroyed in reverse order, so form goes first, before the state, recorders and
    // folder it was given; dir is constructed first and outlives them all.
    QTemporaryDir dir;
    ProgramState state;
    FakeMessageBoxes messages;
    FakeEventPump pump;
    FakeSolverLauncher launcher;
    std::unique_ptr<MainWindow> form;
};

}  // namespace

TEST_F(Commands, ComputeWritesTheSolverInputStartsTheSolverAndShowsTheNotice)
{
    fillWorkedExample();
    command("Command1")->click();
    QFile b2f(path("B2F.dat"));
    ASSERT_TRUE(b2f.open(QIODevice::ReadOnly));
    // The result name is Text12 plus ".csv", and each field ends in CRLF. Numbers are padded to
    // fixed widths: 55 becomes "055.0", 0.514 becomes "00.514", 94.4 becomes "094.40", and each
    // count is written as " 2 ".
    EXPECT_EQ(b2f.readAll(),
              QByteArray("137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n"
                         "005.60\r\n 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n"));
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(QFileInfo(launcher.requests[0].program).fileName(), "sub_Kestrel");
    EXPECT_EQ(launcher.requests[0].workingFolder, dir.path());
    // Compute runs the pump exactly twice on this path.
    EXPECT_EQ(pump.calls, 2);
    // Compute stays disabled while the notice for the started run is up.
    EXPECT_FALSE(command("Command1")->isEnabled());
    ASSERT_NE(form->notice(), nullptr);
    EXPECT_TRUE(form->notice()->isVisible());
    EXPECT_EQ(form->notice()->findChild<QLabel*>("Label2")->text(), "137-Cs.csv");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Commands, RefusedComputeChangesNoButtonAndWritesNothing)
{
    fillWorkedExample();
    // Sixteen branches is refused: one message, no B2F.dat, no launch and no button change.
    text("Text11")->setText("16");
    auto before = buttonStates();
    command("Command1")->click();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(path("B2F.dat")));
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(buttonStates(), before);
}

TEST_F(Commands, DisplayDrawsAndSetsButtons)
{
    write("137-Cs.csv", resultFile());
    text("Text12")->setText("137-Cs");
    command("Command2")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
    EXPECT_TRUE(form->plotArea()->view().graphShown);
    EXPECT_EQ(state.resultFileName, "137-Cs.csv");
    // The axis maximum is 2 (MeV) because the top branch is 1.176 MeV.
    EXPECT_EQ(comboText(), "2");
    EXPECT_EQ(state.spectrum[99], 1.0);
    // After a display, only Display itself (Command2) is disabled.
    EXPECT_EQ(buttonStates(), (std::vector<bool>{true, false, true, true, true, true}));
    // Label39 is hidden once a graph is drawn; the reset test shows it coming back.
    EXPECT_FALSE(form->findChild<QLabel*>("Label39")->isVisible());
    EXPECT_GE(pump.calls, 1);
}

TEST_F(Commands, DisplayFailuresShowOneMessageAndKeepTheButtons)
{
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file at all
        const char* reason;  // the warning's second line
    };
    const char* gone = "結果ファイルが見つからないか、読めません。";
    const Case cases[] = {
        {"missing", {}, gone},
        {"short", resultFile().left(2000), "結果ファイルが途中で終わっています（計算中か、ファイルが壊れています）。"},
        {"nb16", resultFile("55\n56\n137\n16\n"), "結果ファイルのβ線の本数が多すぎます。"},
        {"emptyfield", resultFile("55\n\n137\n0\n0\n"), "結果ファイルに数値でない項目があります。"},
        {"nan", resultFile("55\n56\n137\n1\nnan,100\n0\n"), "結果ファイルに有限でない数値があります。"},
        {"allzero",
         [] {
             QByteArray b = "55\n56\n137\n0\n0\n";
             for (int k = 1; k <= 3000; ++k) b += "0,0\n";
             return b;
         }(),
         "スペクトルの値がすべて 0 以下です。"},
    };
    for (const auto& c : cases) {
        // The "missing" case writes nothing, so its file is absent.
        if (!c.bytes.isEmpty()) write(QString(c.name) + ".csv", c.bytes);
        text("Text12")->setText(c.name);
        // Focus is moved away first, so the check below proves that a failure puts focus on
        // Text12.
        text("Text1")->setFocus();
        // Cleared per case so exactly this case's single message is counted.
        messages.shown.clear();
        auto before = buttonStates();
        command("Command2")->click();
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text, kDisplayFailed + "\n" + QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(messages.shown[0].style, MessageStyle::Warning);
        EXPECT_EQ(focused(), "Text12") << c.name;
        EXPECT_EQ(buttonStates(), before) << c.name;
        EXPECT_FALSE(form->plotArea()->view().graphShown) << c.name;
        // A failed read must not leave NaN values in the shared spectrum.
        for (double v : state.spectrum) ASSERT_FALSE(std::isnan(v)) << c.name;
    }
    // The file appears later: display again succeeds.
    write("missing.csv", resultFile());
    text("Text12")->setText("missing");
    command("Command2")->click();
    EXPECT_TRUE(form->plotArea()->view().graphShown);
}

TEST_F(Commands, LoadRefillsTheSheetAndLocksComputeDisplayAndNew)
{
    // A field the file does not fill is still cleared by the load, as the expected empty Text3
    // shows.
    text("Text3")->setText("stale");
    write("137-Cs.csv",
          resultFile("055.0\n056.0\n137.0\n2\n00.514,094.40\n01.176,005.00\n2\n0.624,7.8\n0.656,0.123\n"));
    ASSERT_TRUE(form->loadResult("137-Cs.csv"));
    const std::pair<const char*, const char*> expected[] = {
        {"Text12", "137-Cs"}, {"Text13", "137"},  {"Text14", "55"}, {"Text11", "2"},   {"Text1", "0.514"},
        {"Text6", "94.4"},    {"Text2", "1.176"}, {"Text7", "5.0"}, {"Text3", ""},     {"Text22", "2"},
        {"Text16", "0.624"},  {"Text17", "7.8"},  {"Text21", ""},   {"Text19", "0.12"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(text(name)->text(), value) << name;
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option1")->isChecked());
    EXPECT_EQ(comboText(), "2");
    EXPECT_TRUE(form->plotArea()->view().graphShown);
    // After a load, Command1, Command2 and Command9 are disabled and the rest stay enabled.
    EXPECT_EQ(buttonStates(), (std::vector<bool>{false, false, true, true, true, false}));
}

TEST_F(Commands, LoadFailuresAndTheMissingSelection)
{
    // An empty name is answered with a message and no file access.
    EXPECT_FALSE(form->loadResult(""));
    EXPECT_EQ(messages.lastText(), QString::fromUtf8("ファイルを選択して下さい"));
    write("bad.csv", "not a result\n");
    auto before = buttonStates();
    EXPECT_FALSE(form->loadResult("bad.csv"));
    EXPECT_EQ(messages.lastText(), kLoadFailed + "\n" + QString::fromUtf8("結果ファイルに数値でない項目があります。"));
    EXPECT_EQ(buttonStates(), before);
    // A name that climbs out of the folder is refused with the same reason as an unreadable file.
    EXPECT_FALSE(form->loadResult("../escape.csv"));
    EXPECT_EQ(messages.lastText(), kLoadFailed + "\n" + QString::fromUtf8("結果ファイルが見つからないか、読めません。"));
    // β+ and Combo1 from a single 2.0 MeV branch.
    write("11-Na.csv", resultFile("11\n10\n22\n1\n2.0,90\n0\n"));
    ASSERT_TRUE(form->loadResult("11-Na.csv"));
    // Z 11 to 10 selects Option2, where the 55 to 56 example selects Option1.
    EXPECT_TRUE(form->findChild<QRadioButton*>("Option2")->isChecked());
    // A 2.0 MeV branch gives an axis maximum of 3, not 2.
    EXPECT_EQ(comboText(), "3");
}

// The vertical grid lines on the canvas: one per pixel column at most, whatever the maximum.
std::size_t verticalGridLines(const PlotCanvas& canvas)
{
    std::size_t n = 0;
    for (const CanvasOp& op : canvas.recording())
        if (op.kind == CanvasOp::Kind::Line && op.colorIndex == 8 && op.x1 == op.x2) ++n;
    return n;
}

TEST_F(Commands, AHugeAxisMaximumLoadedOrTypedNeverFreezesTheWindow)
{
    // A single branch at 1e17 MeV forces an enormous axis maximum.
    write("huge.csv", resultFile("55\n56\n137\n1\n1e17,94.4\n0\n"));
    ASSERT_TRUE(form->loadResult("huge.csv"));
    EXPECT_GT(verticalGridLines(form->plotArea()->canvas()), 0u) << "the loaded graph is drawn";
    // At most one vertical grid line per pixel column, however large the maximum.
    EXPECT_LE(verticalGridLines(form->plotArea()->canvas()), std::size_t(PlotCanvas::kWidthPx));
    // The scale is 2 divided by the axis maximum: 2 / 1000000 = 2e-6, just as a maximum of 2 gives
    // 1 and a maximum of 1 gives 2.
    form->findChild<QComboBox*>("Combo1")->setEditText("1000000");
    command("Command6")->click();
    EXPECT_EQ(form->plotArea()->view().xPerKeV, 2e-6);
    EXPECT_LE(verticalGridLines(form->plotArea()->canvas()), std::size_t(PlotCanvas::kWidthPx));
}

// 3-H as the solver writes it (Z 1, A 3, 18.59 keV): the display fits the axis to it, draws the
// curve of its fine spectrum to the end point and labels the axis with the digits it needs.
TEST_F(Commands, ALowEnergyEmitterFillsItsAxisAndEndsAtItsEndPoint)
{
    DecayScheme scheme;
    scheme.transition = {1, 2, 3};
    scheme.branches = {{0.01859, 100.0}};
    const SpectrumPoints points = computeSpectrum(scheme);
    QByteArray file = "1\n2\n3\n1\n0.01859,100\n0\n";
    for (int k = 1; k <= 3000; ++k)
        file += QByteArray::number(0.002 * k) + "," + QByteArray::number(points[k - 1], 'g', 17) + "\n";
    write("3-H.csv", file);
    // The same checks run once through Display and once through loadResult.
    for (bool load : {false, true}) {
        if (load) {
            ASSERT_TRUE(form->loadResult("3-H.csv")) << messages.lastText().toStdString();
        } else {
            text("Text12")->setText("3-H");
            command("Command2")->click();
        }
        ASSERT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
        EXPECT_EQ(comboText(), "0.02") << load;
        // 2 / 0.02 = 100 pixels per keV.
        EXPECT_DOUBLE_EQ(form->plotArea()->view().xPerKeV, 100.0);
        std::vector<float> curveXs;
        std::vector<std::string> ticks;
        for (const CanvasOp& op : form->plotArea()->canvas().recording()) {
            // The curve is drawn in colour index 12, as points and line-to steps.
            if ((op.kind == CanvasOp::Kind::Point || op.kind == CanvasOp::Kind::LineTo) && op.colorIndex == 12)
                curveXs.push_back(op.x1);
            // Axis tick labels are the text ops placed at y = -0.05.
            if (op.kind == CanvasOp::Kind::Text && op.y1 == -0.05f) ticks.push_back(op.text);
        }
        ASSERT_GT(curveXs.size(), 500u) << "the fine curve, not nine points";
        // 18.59 keV × 100 = 1859.
        EXPECT_EQ(curveXs.back(), 1859.0f) << "it ends at 18.59 keV";
        EXPECT_EQ(ticks, (std::vector<std::string>{"0", "0.01", "0.02"}));
        // The readout still reads the points of the file: 5 keV is point 2's slot.
        emit form->plotArea()->mouseMoved(500.0f, 3.0f);
        EXPECT_EQ(text("Text15")->text(), "0.005");
        // The readout is the point's value divided by the spectrum maximum, formatted to three
        // decimals.
        EXPECT_EQ(text("Text47")->text(), QString::fromStdString(formatPattern(points[1] / *std::max_element(points.begin(), points.end()), "0.000")));
    }
    // The worked example keeps the whole MeV above its end points and its 3000 points.
    write("137-Cs.csv", resultFile());
    text("Text12")->setText("137-Cs");
    // The queued Ok answers the prompt shown by Command5, so the reset goes through.
    messages.answers = {MessageAnswer::Ok};
    command("Command5")->click();
    text("Text12")->setText("137-Cs");
    command("Command2")->click();
    EXPECT_EQ(comboText(), "2");
    std::size_t curvePoints = 0;
    for (const CanvasOp& op : form->plotArea()->canvas().recording())
        curvePoints += (op.kind == CanvasOp::Kind::Point || op.kind == CanvasOp::Kind::LineTo) && op.colorIndex == 12;
    // With the 1.176 MeV example every one of the 3000 points is drawn.
    EXPECT_EQ(curvePoints, std::size_t(kSpectrumPoints));
}

TEST_F(Commands, MouseOverTheGraphReadsItOut)
{
    write("137-Cs.csv", resultFile());
    text("Text12")->setText("137-Cs");
    command("Command2")->click();
    ASSERT_TRUE(form->plotArea()->view().graphShown);
    emit form->plotArea()->mouseMoved(200.0f, 3.0f);  // xPerKeV 1: slot 100, the maximum
    EXPECT_EQ(text("Text15")->text(), "0.200");
    EXPECT_EQ(text("Text47")->text(), "1.000");
    EXPECT_TRUE(form->findChild<QWidget*>("Line3")->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>("Line2")->isVisible());
    // A negative x lies outside the graph: the readout is emptied and Line3 is hidden.
    emit form->plotArea()->mouseMoved(-10.0f, 3.0f);
    EXPECT_EQ(text("Text15")->text(), "");
    EXPECT_FALSE(form->findChild<QWidget*>("Line3")->isVisible());
}

TEST_F(Commands, RedrawFocusesResetOrReportsItsFailure)
{
    write("137-Cs.csv", resultFile());
    text("Text12")->setText("137-Cs");
    command("Command2")->click();
    auto* combo = form->findChild<QComboBox*>("Combo1");
    // A maximum of 1 gives 2 pixels per keV, and a successful redraw moves focus to Command5.
    combo->setEditText("1");
    command("Command6")->click();
    EXPECT_EQ(focused(), "Command5");
    EXPECT_DOUBLE_EQ(form->plotArea()->view().xPerKeV, 2.0);
    text("Text1")->setFocus();
    // Text that is not a number is refused with a message, and focus stays where it was.
    combo->setEditText("abc");
    command("Command6")->click();
    EXPECT_EQ(messages.lastText(), " 再描画は行えません ");
    EXPECT_EQ(focused(), "Text1");
}

TEST_F(Commands, ResetClearsTheDrawnGraph)
{
    write("137-Cs.csv", resultFile());
    text("Text12")->setText("137-Cs");
    command("Command2")->click();
    messages.answers = {MessageAnswer::Ok};
    command("Command5")->click();
    const QImage& image = form->plotArea()->canvas().image();
    // Samples every seventh pixel in both directions; each sample must be white after the reset.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
    EXPECT_TRUE(form->findChild<QLabel*>("Label39")->isVisible());
    // After a reset, mouse movement no longer produces a readout.
    emit form->plotArea()->mouseMoved(200.0f, 3.0f);
    EXPECT_EQ(text("Text15")->text(), "");
}

// The whole road with the real solver: compute, wait for the result, display.
TEST_F(Commands, RealSolverWritesAResultThatDisplays)
{
    // This window shares the fixture's state and recorders, alongside the fixture's own window,
    // but launches the real solver.
    QtSolverLauncher realLauncher;
    MainWindow real(
        state,
        Services{messages, pump, realLauncher, dir.path(), QFileInfo(KESTREL_SOLVER_PATH).absolutePath(), [] {}});
    auto set = [&](const char* name, const char* value) { real.findChild<QLineEdit*>(name)->setText(value); };
    set("Text12", "137-Cs");
    set("Text13", "137");
    set("Text14", "55");
    set("Text11", "2");
    set("Text1", "0.514");
    set("Text6", "94.4");
    set("Text2", "1.176");
    set("Text7", "5.6");
    set("Text22", "2");
    set("Text16", "0.624");
    set("Text17", "7.8");
    set("Text18", "0.656");
    set("Text19", "1.4");
    real.findChild<QPushButton*>("Command1")->click();
    ASSERT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(path("137-Cs.csv")) && timer.elapsed() < 20000) QTest::qWait(20);
    ASSERT_TRUE(QFile::exists(path("137-Cs.csv")));
    real.findChild<QPushButton*>("Command2")->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
    EXPECT_TRUE(real.plotArea()->view().graphShown);
    // Display fills the state's branch and conversion tables from the result file.
    EXPECT_EQ(state.betaTable[1].energyMeV, 1.176);
    EXPECT_EQ(state.conversionTable[0].ratioPercent, 7.8);
    EXPECT_EQ(real.findChild<QComboBox*>("Combo1")->currentText(), "2");
    // The K line at 624 keV lies in point 312 and stands far above the β continuum around it.
    EXPECT_GT(state.spectrum[311], 5 * state.spectrum[299]);
}

// One nuclide, one decay: the window and the command line give the same six numbers. The library
// fills the sheet with what it holds and hands the rest to the solver beside it: 131-I's further
// conversion lines beyond the sheet's five, 137-Cs's weak 892 keV branch below 0.001 %.
TEST_F(Commands, TheWindowAndTheCommandLineGiveTheSameNumbers)
{
    QtSolverLauncher realLauncher;
    const QString programFolder = QFileInfo(KESTREL_SOLVER_PATH).absolutePath();
    MainWindow real(state, Services{messages, pump, realLauncher, dir.path(), programFolder, [] {}});
    // The library is opened from the solver's folder; the test requires a NuclideTable rather than
    // an error.
    auto opened = openNuclideLibrary(programFolder.toStdString());
    ASSERT_TRUE(std::holds_alternative<NuclideTable>(opened));
    const NuclideTable& table = std::get<NuclideTable>(opened);
    for (const char* name : {"131-I", "137-Cs"}) {
        const std::vector<std::size_t> found = nuclidesNamed(table, name);
        ASSERT_EQ(found.size(), 1u) << name;
        const SheetFill fill = sheetFillFor(table, table.nuclides[found.front()], false);
        const DecayModel& whole = fill.whole.decay;
        // For each nuclide the library's whole decay holds more lines or branches than the sheet
        // shows.
        EXPECT_TRUE(whole.lines.size() > fill.lines.size() || whole.branches.size() > fill.branches.size())
            << name << ": more than the sheet holds";
        ASSERT_TRUE(real.fillSheet(fill)) << name;
        messages.shown.clear();  // the second fill asks before it replaces the first
        const QString result = path(QString(name) + ".csv");
        // Removing any old result makes the wait in computeAndShowNumbers wait for this run's
        // file.
        QFile::remove(result);
        computeAndShowNumbers(real, result);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(real.results() && real.results()->report()) << name;

        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        // The command line is run for the same nuclide with --summary and must exit with 0.
        ASSERT_EQ(runCommandLine({"kestrel", "--nuclide", name, "--summary"}, programFolder, outStream, errStream), 0)
            << err.toStdString();
        QString window;
        // The window's rows, one per line, must match the command line's output exactly.
        for (const NumberRow& row : decayNumberRows(*real.results()->report())) window += numberRowText(row) + '\n';
        EXPECT_EQ(window.toStdString(), out.toStdString()) << name;
        // The report covers the whole decay, not only what the sheet shows.
        EXPECT_EQ(real.results()->report()->decay.lines.size(), whole.lines.size()) << name;
        EXPECT_EQ(real.results()->report()->decay.branches.size(), whole.branches.size()) << name;
    }
}

// A decay without a β branch (125-I, electron capture) fills, computes and displays from what the
// library adds beyond the sheet; its box says what that is, and unticked leaves the sheet alone,
// which without a branch has nothing to compute.
TEST_F(Commands, ACaptureDecayComputesFromTheLibrarysPart)
{
    QtSolverLauncher realLauncher;
    const QString programFolder = QFileInfo(KESTREL_SOLVER_PATH).absolutePath();
    MainWindow real(state, Services{messages, pump, realLauncher, dir.path(), programFolder, [] {}});
    real.show();
    auto opened = openNuclideLibrary(programFolder.toStdString());
    ASSERT_TRUE(std::holds_alternative<NuclideTable>(opened));
    const NuclideTable& table = std::get<NuclideTable>(opened);
    const std::vector<std::size_t> found = nuclidesNamed(table, "125-I");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_TRUE(real.fillSheet(sheetFillFor(table, table.nuclides[found.front()], false)));
    // 125-I has no β branch, so the sheet's branch count is 0.
    EXPECT_EQ(real.findChild<QLineEdit*>("Text11")->text(), "0");
    QCheckBox* part = real.libraryPartChoice();
    // The checkbox is shown and ticked after this fill, labelled and tooltipped for the library's
    // extra data.
    ASSERT_TRUE(part->isVisible());
    EXPECT_TRUE(part->isChecked());
    EXPECT_TRUE(part->text().startsWith(QString::fromUtf8("表外 "))) << part->text().toStdString();
    EXPECT_TRUE(part->toolTip().contains(QString::fromUtf8("オージェ電子"))) << part->toolTip().toStdString();

    const QString result = path("125-I.csv");
    computeAndShowNumbers(real, result);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(real.results() && real.results()->report());
    EXPECT_GT(real.results()->report()->of(LineKind::Auger).perDecay, 4.0) << "about five Auger electrons a decay";
    EXPECT_TRUE(real.results()->heading()->text().contains(QString::fromUtf8("電子捕獲")));

    // Without the library's part the sheet holds no branch: nothing to compute.
    real.findChild<QPushButton*>("Command9")->click();
    ASSERT_TRUE(real.fillSheet(sheetFillFor(table, table.nuclides[found.front()], false)));
    messages.shown.clear();
    part->setChecked(false);
    real.findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(messages.lastText(), QString::fromUtf8("未入力項目があります"));
    // Another Z drops the part, and says so.
    QTest::keyClicks(real.findChild<QLineEdit*>("Text14"), "4");
    EXPECT_FALSE(part->isVisible());
    EXPECT_TRUE(real.statusText()->text().contains(QString::fromUtf8("外しました")));
}

// The calculation menu: the evaluation's shapes and no exchange effect reach the solver through
// B2F.dat, the result says how it was computed, the next start remembers the choice.
TEST_F(Commands, TheCalculationMenuChoosesThePhysicsAndTheNextStartRemembersIt)
{
    QtSolverLauncher realLauncher;
    const QString programFolder = QFileInfo(KESTREL_SOLVER_PATH).absolutePath();
    // Held in a unique_ptr so it can be destroyed before the next window is built.
    auto real = std::make_unique<MainWindow>(state, Services{messages, pump, realLauncher, dir.path(), programFolder, [] {}});
    real->show();
    QLabel* physics = real->findChild<QLabel*>("PhysicsStatus");
    ASSERT_NE(physics, nullptr);
    EXPECT_TRUE(real->action("actionShapesMeasured")->isChecked());
    EXPECT_TRUE(real->action("actionExchange")->isChecked());
    // With both defaults checked, the status label stays empty.
    EXPECT_EQ(physics->text(), "") << "the defaults go unnamed";

    real->action("actionShapesEvaluation")->trigger();
    // Triggering the checked exchange action unticks it.
    real->action("actionExchange")->trigger();
    EXPECT_FALSE(real->action("actionShapesMeasured")->isChecked());
    const QString named = QString::fromUtf8("計算の設定: シェイプは評価済みデータと同じ、原子の交換効果なし");
    EXPECT_EQ(physics->text(), named);

    // Text22 is 0, so this run has no conversion lines.
    const std::pair<const char*, const char*> entries[] = {
        {"Text12", "137-Cs"}, {"Text13", "137"}, {"Text14", "55"}, {"Text11", "2"}, {"Text1", "0.51403"},
        {"Text6", "94.7"},    {"Text2", "1.176"}, {"Text7", "5.3"}, {"Text22", "0"}};
    for (const auto& [name, value] : entries) real->findChild<QLineEdit*>(name)->setText(value);
    const QString result = path("137-Cs.csv");
    computeAndShowNumbers(*real, result);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(real->results() && real->results()->report());
    const DecayReport& report = *real->results()->report();
    // The choices recorded in the report are the evaluation shapes without exchange.
    EXPECT_EQ(report.decay.choices, (PhysicsChoices{ShapePolicy::Evaluation, false}));
    EXPECT_TRUE(real->results()->findChild<QLabel*>("ResultsNote")->text().startsWith(named));
    // As the evaluation computes it: ENSDF's 187.1 keV a decay, where the measured shape gives 178.3.
    EXPECT_NEAR(report.summary.betaEnergyKeVPerDecay, 187.1, 0.01 * 187.1);

    // The next start takes the choice; back to the defaults, nothing is named.
    real.reset();
    MainWindow next(state, Services{messages, pump, realLauncher, dir.path(), programFolder, [] {}});
    EXPECT_TRUE(next.action("actionShapesEvaluation")->isChecked());
    EXPECT_FALSE(next.action("actionExchange")->isChecked());
    next.action("actionShapesMeasured")->trigger();
    next.action("actionExchange")->trigger();
    // Back at both defaults, the label is empty again.
    EXPECT_EQ(next.findChild<QLabel*>("PhysicsStatus")->text(), "");
    EXPECT_TRUE(messages.shown.empty()) << messages.lastText().toStdString();
}

// The rows the solver will compute with a unique forbidden shape say so under the mouse, from
// the same data file and lookup the solver uses; a reset forgets it.
TEST_F(Commands, ComputeAndLoadTellWhichRowsHaveAUniqueShape)
{
    const QString unique = QString::fromUtf8("第1禁止ユニーク遷移 (1U) — 評価済みデータ");
    fillWorkedExample();
    // The geometry is recorded so the test can show that adding tooltips does not move the field.
    const QRect before = text("Text1")->geometry();
    command("Command1")->click();
    // After a compute, both text boxes of the first branch carry the unique-shape tooltip.
    EXPECT_EQ(text("Text1")->toolTip(), unique);
    EXPECT_EQ(text("Text6")->toolTip(), unique);
    // 1176 keV: second forbidden non-unique, with its measured shape factor.
    EXPECT_EQ(text("Text2")->toolTip(), QString::fromUtf8("実測シェイプファクター — Nucl. Phys. A 112, 156 (1968)"));
    EXPECT_EQ(text("Text1")->geometry(), before);

    messages.answers = {MessageAnswer::Ok};
    command("Command5")->click();
    // A reset confirmed with Ok clears the tooltips.
    EXPECT_EQ(text("Text1")->toolTip(), "");

    // Two branches at 0.546 and 2.2785 MeV for Z 38 to 39, A 90; the second one's tooltip adds a
    // note naming the daughter.
    write("9090.csv", resultFile("38\n39\n90\n2\n0.546,100\n2.2785,100\n0\n"));
    ASSERT_TRUE(form->loadResult("9090.csv"));
    EXPECT_EQ(text("Text1")->toolTip(), unique);
    EXPECT_EQ(text("Text2")->toolTip(), unique + QString::fromUtf8("（娘核種 90-Y の分岐として計算）"));
}
