// The windows in English, and the choice of language: every text translated and in its field, the
// choice remembered for the next start, the command line's choice for one run.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/bitmap_export_dialog.h"
#include "app/command_line.h"
#include "common/translated_text.h"
#include "data/data_notes.h"
#include "support/fake_seams.h"
#include "app/language.h"
#include "library/library_window.h"
#include "app/main_window.h"
#include "dialogs/notes_window.h"
#include "results/result_browser.h"
#include "dialogs/result_notice.h"
#include "results/results_panel.h"
#include "widgets/window_look.h"

using namespace kestrel;
using kestrel::testing::FakeEventPump;
using kestrel::testing::FakeFileChooser;
using kestrel::testing::FakeMessageBoxes;
using kestrel::testing::FakeSolverLauncher;

namespace {

// The translations an English start installs, for one test: the other tests of this program see
// the Japanese one.
class Translations {
public:
    // Deleting a QTranslator also removes it from the application, so the destructor leaves qApp
    // with no translator that is its direct child. The next test then starts without this
    // language.
    explicit Translations(Language language) { installTranslations(*qApp, language); }
    ~Translations() { qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)); }
};

// Kana, kanji, Japanese punctuation and full-width forms.
bool hasJapanese(const QString& text)
{
    // The pattern is static, so it is compiled only once. For example, "スペクトル" is katakana and
    // matches. The Greek "β" (U+03B2) lies outside every range, so the English "β mean" passes.
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(japanese);
}

// Every text a window shows or hovers, with where it is; a language is named in its own words.
std::vector<std::pair<QString, QString>> textsOf(QWidget* window)
{
    // The first entry is the window's title, labelled with the window's objectName plus " title".
    std::vector<std::pair<QString, QString>> texts{{window->objectName() + " title", window->windowTitle()}};
    // Each text is stored with its owner's objectName, so a failing check names the control that
    // holds the text.
    auto add = [&](QObject* where, const QString& text) { texts.push_back({where->objectName(), text}); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren searches the whole tree, so it also reaches dialogs parented to this
        // window; those are skipped here. A QMenu is a popup whose window() is the menu itself, so
        // it is let through and this window's menus are still checked.
        if (w->window() != window && !qobject_cast<QMenu*>(w)) continue;  // another window's, checked as such
        // Every widget's tooltip is recorded, empty or not; an empty text never matches, so it
        // cannot fail a test.
        add(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) add(w, label->text());
        // QAbstractButton covers push, radio, check and tool buttons alike.
        if (auto* button = qobject_cast<QAbstractButton*>(w)) add(w, button->text());
        if (auto* frame = qobject_cast<QGroupBox*>(w)) add(w, frame->title());
        if (auto* field = qobject_cast<QLineEdit*>(w)) add(w, field->placeholderText());
        if (auto* menu = qobject_cast<QMenu*>(w)) add(w, menu->title());
        // This takes every column's header and every cell that has an item; empty cells are
        // skipped.
        if (auto* table = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < table->columnCount(); ++c) {
                add(w, table->horizontalHeaderItem(c)->text());
                for (int r = 0; r < table->rowCount(); ++r)
                    if (table->item(r, c)) add(w, table->item(r, c)->text());
            }
    }
    // Actions are collected from the whole tree, including those held by menus. Only objectNames
    // beginning with "actionLanguage_", such as actionLanguage_en and actionLanguage_ja, are left
    // out.
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->objectName().startsWith("actionLanguage_")) add(a, a->text());
    return texts;
}

// A caption, button or option placed at a fixed size holds its whole text.
void expectTextsFit(QWidget* window)
{
    // Only controls that belong to this window and would be visible with it are measured; hidden
    // controls never fail.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        // Metrics come from each widget's own font, so a font set on a single control is what gets
        // measured.
        const QFontMetrics metrics(w->font());
        const auto widest = [&](const QString& text) {
            int width = 0;
            // For multi-line text, the widest line counts rather than the sum. For
            // "Compute\nspectrum", needed is the larger of the two line widths.
            for (const QString& line : text.split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
            return width;
        };
        int needed = 0;
        int room = w->width();
        // Only labels that do not wrap are measured. A wrapping label falls through to the final
        // else and is not checked.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            needed = widest(label->text());
            // The room is the contents rectangle, minus the label's margin on both sides.
            room = label->contentsRect().width() - 2 * label->margin();
        } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            // Beside the indicator, where the style draws the text.
            QStyleOptionButton option;
            // initFrom copies the widget's rect, font, state and direction into the option.
            // subElementRect then returns the same text area the style uses when painting.
            option.initFrom(w);
            option.text = static_cast<QAbstractButton*>(w)->text();
            needed = widest(option.text);
            // The contents element excludes the indicator, so only the width beside the box or
            // circle counts as room.
            room = w->style()
                       ->subElementRect(qobject_cast<QRadioButton*>(w) ? QStyle::SE_RadioButtonContents
                                                                       : QStyle::SE_CheckBoxContents,
                                        &option, w)
                       .width();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // A push button's room stays its full width. A 100-pixel button therefore holds text
            // up to 92 pixels wide.
            needed = widest(button->text()) + 8;  // the frame and a little air either side
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            // For example, a 200-pixel group box with a 190-pixel title needs 202 and fails.
            needed = widest(frame->title()) + 12;  // the title sits 6 pixels in, with padding
        } else {
            // Line edits, tables and every other kind of widget are not measured.
            continue;
        }
        EXPECT_LE(needed, room) << window->objectName().toStdString() << " " << w->objectName().toStdString();
    }
}

// The fixture first builds one window under the default translations and records its size and
// client-area geometry. It then installs English and builds the window under test, so that tests
// can compare the two layouts.
class EnglishWindows : public ::testing::Test {
protected:
    // The program's fonts: the English must fit the fields in the faces the user sees.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        installFontStandIns();
        // This first window is destroyed when SetUp returns; only its size and control rectangles
        // are kept.
        const auto japanese = start();
        japaneseSize = japanese->size();
        for (QWidget* w : japanese->clientArea()->findChildren<QWidget*>()) japanesePlaces.push_back(w->geometry());
        // English is installed only after the first window was measured. Because form is declared
        // after english, the window is destroyed before the translators are removed.
        english.emplace(Language::English);
        form = start();
        form->show();
    }
    void TearDown() override
    {
        // This undoes, face by face, the substitutions that SetUp installed, so later tests see
        // the system's fonts.
        for (const FontStandIn& s : fontStandIns()) QFont::removeSubstitutions(QString::fromUtf8(s.face));
    }
    // The build puts the nuclide data beside the solver, as the installation does beside the program.
    std::unique_ptr<MainWindow> start()
    {
        // Both windows share one ProgramState and one set of fakes. The nuclide data folder is the
        // solver's directory.
        return std::make_unique<MainWindow>(state,
                                            Services{messages, pump, launcher, dir.path(),
                                                     QFileInfo(KESTREL_SOLVER_PATH).absolutePath(), [] {}, &files});
    }
    // findChild returns null for an unknown name, and the callers dereference the result directly.
    QLineEdit* text(const char* name) { return form->findChild<QLineEdit*>(name); }

    QTemporaryDir dir;
    ProgramState state;
    FakeMessageBoxes messages;
    FakeEventPump pump;
    FakeSolverLauncher launcher;
    FakeFileChooser files;
    QSize japaneseSize;
    std::vector<QRect> japanesePlaces;  // of every control in the client area
    std::optional<Translations> english;
    std::unique_ptr<MainWindow> form;
};

}  // namespace

TEST_F(EnglishWindows, EveryWindowSpeaksEnglishInItsOwnFields)
{
    // A refusal made of the sheet's limit, then the sheet computes and shows a spectrum.
    const std::pair<const char*, const char*> sheet[] = {{"Text12", "137-Cs"}, {"Text13", "137"},  {"Text14", "55"},
                                                         {"Text11", "16"},     {"Text1", "0.514"}, {"Text6", "94.4"},
                                                         {"Text2", "1.176"},   {"Text7", "5.6"},   {"Text22", "1"},
                                                         {"Text16", "0.624"},  {"Text17", "7.8"}};
    // Text11 is set to 16, one over the limit of 15, so the first click must be refused with one
    // message.
    for (const auto& [name, value] : sheet) text(name)->setText(value);
    form->button("Command1")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.lastText().toStdString(), "At most 15 beta rays can be entered.");
    // Two matches the two beta rows the sheet holds: 0.514/94.4 and 1.176/5.6.
    text("Text11")->setText("2");
    // With the launcher reporting StillRunning, the click must leave a notice open instead of
    // finishing.
    launcher.wait = {SolverWait::State::StillRunning, 0, {}};
    form->button("Command1")->click();
    ASSERT_NE(form->notice(), nullptr) << messages.lastText().toStdString();
    // The test writes the solver's CSV itself, in the working folder, under the nuclide name given
    // in Text12.
    QFile result(QDir(dir.path()).filePath("137-Cs.csv"));
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.write("55\n56\n137\n2\n0.514,94.4\n1.176,5.6\n1\n0.624,7.8\n");
    // There are 3000 points at 0.002 spacing. For example, k=1 gives "0.002,1", k=199 gives
    // "0.398,1", and from k=200 ("0.4,0") on the value is 0.
    for (int k = 1; k <= 3000; ++k) result.write(QByteArray::number(0.002 * k) + (k < 200 ? ",1\n" : ",0\n"));
    result.close();
    // Reading the written file must show a graph; the last message explains it if not.
    form->button("Command2")->click();
    ASSERT_TRUE(form->plotArea()->view().graphShown) << messages.lastText().toStdString();
    EXPECT_TRUE(form->statusText()->text().startsWith("β mean ")) << form->statusText()->text().toStdString();

    // These clicks and triggers open or fill the further windows, so that each entry of the list
    // below is non-null. They also put the search and daughter-option states into the texts
    // checked.
    form->action("actionResults")->trigger();
    form->button("Command7")->click();
    form->button("Command8")->click();
    form->button("Command3")->click();
    form->action("actionLibrary")->trigger();
    ASSERT_NE(form->library(), nullptr) << messages.lastText().toStdString();
    form->library()->searchField()->setText("Sr-90");
    form->library()->daughterOption()->setChecked(true);

    // The notice's title keeps its two leading spaces, and the comparison is exact.
    const std::pair<QWidget*, const char*> windows[] = {
        {form.get(), "Kestrel"},
        {form->library(), "Kestrel - Nuclide library"},
        {form->results(), "Kestrel - Result numbers"},
        {form->notes(), "Kestrel"},
        {form->exporter(), "Kestrel"},
        {form->browser(), "Kestrel"},
        {form->notice(), "  Kestrel"},
    };
    for (const auto& [window, title] : windows) {
        ASSERT_NE(window, nullptr) << title;
        // A title that is wrong but not Japanese still fails here.
        EXPECT_EQ(window->windowTitle(), title) << window->objectName().toStdString();
        for (const auto& [where, shown] : textsOf(window))
            EXPECT_FALSE(hasJapanese(shown)) << where.toStdString() << ": " << shown.toStdString();
    }
    // The windows placed by twips keep their places: the English has to fit them.
    for (QWidget* window : {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->notes()),
                            static_cast<QWidget*>(form->exporter()), static_cast<QWidget*>(form->browser())})
        expectTextsFit(window);
    // The window must keep the size it had in Japanese; longer English text that made the layout
    // grow would fail this.
    EXPECT_EQ(form->size(), japaneseSize);
    std::vector<QRect> places;
    for (QWidget* w : form->clientArea()->findChildren<QWidget*>()) places.push_back(w->geometry());
    // Both lists come from findChildren on windows built the same way, so they compare control by
    // control in the same order.
    EXPECT_EQ(places, japanesePlaces);
}

// Every note of the evaluated data reads in English by its code, numbers kept.
TEST_F(EnglishWindows, EveryNoteOfTheDataFileReadsInEnglish)
{
    // The library is opened from the solver's directory. The result holds either a NuclideTable or
    // the reason it could not be read.
    auto opened = openNuclideLibrary(QFileInfo(KESTREL_SOLVER_PATH).absolutePath().toStdString());
    ASSERT_TRUE(std::holds_alternative<NuclideTable>(opened));
    int notes = 0;
    for (const EvaluatedNuclide& n : std::get<NuclideTable>(opened).nuclides) {
        for (const DataNote& note : n.notes) {
            // The fixture has installed English, so translated gives the English wording of each
            // note code with its arguments.
            const QString english = translated(dataNoteText(n.name, note));
            EXPECT_FALSE(hasJapanese(english)) << n.name << ": " << english.toStdString();
            ++notes;
        }
        EXPECT_FALSE(hasJapanese(translated(halfLifeLabel(n.halfLifeText)))) << n.name;
    }
    // This count guards against a file that yields no notes, which would pass the loop vacuously.
    EXPECT_GT(notes, 2000);
    // The arguments are formatted as they are put into the text: "4.8,5.1" becomes "4.8, 5.1".
    // "0,646,700,800" with "3" becomes "0, 646, 700, 800 keV and 3 more".
    EXPECT_EQ(translated(dataNoteText("137-Cs", {"weak-ce", {"3", "0.0012"}})).toStdString(),
              "137-Cs: 3 weak conversion lines left out (0.0012 % in all)");
    EXPECT_EQ(translated(dataNoteText("60-V", {"ce-below-binding", {"L", "4.8,5.1"}})).toStdString(),
              "60-V: L-shell conversion electrons below the binding energy left out (γ 4.8, 5.1 keV)");
    EXPECT_EQ(translated(dataNoteText("60-V", {"branch-no-intensity", {"0,646,700,800", "3"}})).toStdString(),
              "60-V: Branches without intensity left out (levels 0, 646, 700, 800 keV and 3 more)");
    // An empty half-life becomes "unknown", while a given one is passed through unchanged.
    EXPECT_EQ(translated(halfLifeLabel("")).toStdString(), "unknown");
    EXPECT_EQ(translated(halfLifeLabel("30.08 y")).toStdString(), "30.08 y");
}

// Something else than a file where the settings belong is never read (a pipe would hang every
// start), the defaults hold and the program says so; a choice that cannot be saved says so too, and
// the menu keeps showing what the next start will take.
TEST(Language, SettingsThatAreNoFileAreNotReadAndAFailedSaveSaysSo)
{
    // The test works on the real settings path and removes whatever file is there first.
    const QString path = settingsFilePath();
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // Opening a named pipe for reading blocks until a writer appears, so the problem has to be
    // seen without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_TRUE(settingsFileProblem().has_value());
    // When the settings cannot be read, the language falls back to Japanese.
    EXPECT_EQ(savedLanguage(), Language::Japanese);
    // A value in the result means the save failed; the pipe takes no write either.
    EXPECT_TRUE(saveLanguage(Language::English).has_value());
    ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);

    // A folder at the settings path is the second kind of non-file tested.
    ASSERT_TRUE(QDir().mkdir(path));  // a folder of that name
    EXPECT_TRUE(settingsFileProblem().has_value());
    QTemporaryDir dir;
    ProgramState state;
    FakeMessageBoxes messages;
    FakeEventPump pump;
    FakeSolverLauncher launcher;
    // This window is built without a file chooser, with six arguments instead of seven.
    MainWindow window(state, Services{messages, pump, launcher, dir.path(), dir.path(), [] {}});
    // The failed save must raise exactly one Warning and leave Japanese checked, since Japanese is
    // still what the next start would read.
    window.action("actionLanguage_en")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].style, MessageStyle::Warning);
    EXPECT_TRUE(window.action("actionLanguage_ja")->isChecked());
    EXPECT_EQ(savedLanguage(), Language::Japanese);
    // Once the folder is removed, an absent file counts as no problem.
    ASSERT_TRUE(QDir().rmdir(path));
    EXPECT_FALSE(settingsFileProblem().has_value());
}

// The menu's choice is what the next start reads; the command line overrides it for one run;
// without either the windows are Japanese, whatever the system's locale.
TEST(Language, TheChoiceSurvivesARestartAndTheCommandLineChoosesForOneRun)
{
    // Removing the key makes the default apply.
    QSettings(settingsFilePath(), QSettings::IniFormat).remove("language");
    const QLocale systemLocale;
    // Even with the default locale set to US English, the saved language stays Japanese. The
    // locale is restored right after.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(savedLanguage(), Language::Japanese);
    QLocale::setDefault(systemLocale);

    QTemporaryDir dir;
    ProgramState state;
    FakeMessageBoxes messages;
    FakeEventPump pump;
    FakeSolverLauncher launcher;
    const auto start = [&] {
        return std::make_unique<MainWindow>(state, Services{messages, pump, launcher, dir.path(), dir.path(), [] {}});
    };
    auto first = start();
    EXPECT_TRUE(first->action("actionLanguage_ja")->isChecked());
    // The running window is still Japanese, so the notice that English takes effect from the next
    // start is itself in Japanese.
    first->action("actionLanguage_en")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].style, MessageStyle::Notice);
    EXPECT_TRUE(messages.lastText().contains("次回の起動から English")) << messages.lastText().toStdString();
    // The first window is destroyed before the second is built, so the two never coexist.
    first.reset();

    EXPECT_EQ(savedLanguage(), Language::English);
    auto second = start();
    EXPECT_TRUE(second->action("actionLanguage_en")->isChecked());
    EXPECT_FALSE(second->action("actionLanguage_ja")->isChecked());
    // Switching back is saved at once, with no restart needed.
    second->action("actionLanguage_ja")->trigger();
    EXPECT_EQ(savedLanguage(), Language::Japanese);

    // An unknown value such as "xx" is treated like no setting.
    QSettings(settingsFilePath(), QSettings::IniFormat).setValue("language", "xx");
    EXPECT_EQ(savedLanguage(), Language::Japanese) << "a setting from elsewhere is no language";
    QSettings(settingsFilePath(), QSettings::IniFormat).remove("language");

    // The last --lang wins. An unsupported value, a missing value and the long spelling --language
    // all give no choice.
    const struct {
        std::vector<const char*> arguments;
        std::optional<Language> language;
    } cases[] = {
        {{"kestrel"}, std::nullopt},
        {{"kestrel", "--lang", "en"}, Language::English},
        {{"kestrel", "--lang=ja"}, Language::Japanese},
        {{"kestrel", "--lang", "en", "--lang", "ja"}, Language::Japanese},
        {{"kestrel", "--lang", "de"}, std::nullopt},
        {{"kestrel", "--lang"}, std::nullopt},
        {{"kestrel", "--language", "en"}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.arguments) argv.push_back(const_cast<char*>(a));
        // argv is built as main receives it. A failure is reported with the case's last argument.
        EXPECT_EQ(languageFromArguments(static_cast<int>(argv.size()), argv.data()), c.language) << c.arguments.back();
    }
}

// --lang chooses for the window alone as for the command line, whose words follow it; a language
// the program does not speak is the parser's to refuse.
TEST(Language, TheCommandLineTakesTheLanguageToo)
{
    // --lang alone, or with Qt's -platform option, still opens the window. With --nuclide and
    // --summary the run stays on the command line, and an unsupported "de" opens nothing.
    const struct {
        QStringList arguments;
        bool window;
    } cases[] = {
        {{"kestrel", "--lang", "en"}, true},
        {{"kestrel", "--lang=ja", "-platform", "offscreen"}, true},
        {{"kestrel", "--lang", "en", "--nuclide", "137-Cs", "--summary"}, false},
        {{"kestrel", "--lang", "de"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(argumentsStartWindow(c.arguments), c.window) << c.arguments.join(' ').toStdString();

    // The program's output and error streams are captured into QStrings through QTextStreams.
    const auto run = [](const QStringList& arguments, QString& out, QString& err) {
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return runCommandLine(arguments, QFileInfo(KESTREL_SOLVER_PATH).absolutePath(), outStream, errStream);
    };
    QString out, err;
    // No English translation is installed yet, so the refusal is worded in Japanese.
    EXPECT_EQ(run({"kestrel", "--lang", "de", "--nuclide", "137-Cs", "--summary"}, out, err), kCommandLineMisused);
    EXPECT_TRUE(err.startsWith(QString::fromUtf8("kestrel: --lang は ja か en にして下さい。"))) << err.toStdString();
    // English stays installed until the test ends.
    Translations english(Language::English);
    out.clear();
    err.clear();
    EXPECT_EQ(run({"kestrel", "--lang", "en", "--nuclide", "137-Cs", "--summary"}, out, err), kCommandLineDone);
    EXPECT_TRUE(out.startsWith("Nuclide\t137-Cs\nBeta energy / decay (keV, computed)\t")) << out.toStdString();
    // out and err are not cleared before this run, so endsWith checks only the newest error.
    EXPECT_EQ(run({"kestrel", "--lang", "en", "--nuclide", "XX-1", "--summary"}, out, err), kCommandLineFailed);
    EXPECT_TRUE(err.endsWith("The library has no nuclide \u201cXX-1\u201d (kestrel --list XX-1 searches for it).\n"))
        << err.toStdString();

    // A data file's fault reaches the user in the language too, the reader's reason with it.
    QTemporaryDir folder;
    // Both files are put in the folder that runCommandLine is told to read from, under the names
    // the program looks for there.
    const QString data = folder.filePath("nuclides.txt");
    const QString table = folder.filePath("measured_shapes.txt");
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // runIn clears only err; out keeps growing, and nothing checks it.
    const auto runIn = [&](const QStringList& arguments) {
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return runCommandLine(arguments, folder.path(), outStream, errStream);
    };
    write(data, "Kestrel nuclide data\n");
    EXPECT_EQ(runIn({"kestrel", "--lang", "en", "--list", "Cs"}), kCommandLineFailed);
    EXPECT_EQ(err, "kestrel: The nuclide data file is damaged (line 1: unknown record). " + data + "\n");
    QFile::remove(data);
    // Copying the real data makes the measured-shapes table the only thing that can fail the next
    // run.
    ASSERT_TRUE(QFile::copy(QFileInfo(KESTREL_SOLVER_PATH).absolutePath() + "/nuclides.txt", data));
    write(table, "# measured shapes\n99-Tc | 43 | 99\n");
    EXPECT_EQ(runIn({"kestrel", "--lang", "en", "--nuclide", "137-Cs", "--summary"}), kCommandLineFailed);
    EXPECT_EQ(err, "kestrel: " + table + " line 2: a row needs 14 fields separated by '|'\n");
}

// Qt's own texts (Yes, No, the file dialog) follow the language: Debian's Qt translation for
// Japanese, none for English.
TEST(Language, QtsOwnTextsFollowTheLanguage)
{
    // QPlatformTheme is the context of Qt's standard button texts.
    const char* context = "QPlatformTheme";
    {
        // Inside this scope English is installed. Qt's own text stays as its source, while the
        // program's Japanese source comes out in English.
        Translations english(Language::English);
        EXPECT_EQ(QCoreApplication::translate(context, "&Yes"), "&Yes");
        EXPECT_EQ(QCoreApplication::translate("kestrel::MainWindow", "スペクトル計算"), "Compute spectrum");
    }
    // The English translators were removed at the end of the scope above, so only the Japanese
    // ones remain.
    Translations japanese(Language::Japanese);
    EXPECT_EQ(QCoreApplication::translate("kestrel::MainWindow", "スペクトル計算"), "スペクトル計算");
    // Without Qt's Japanese file, Qt's texts cannot follow the language, so the last check is
    // skipped.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
        GTEST_SKIP() << "Qt's Japanese translation is not installed (Debian: qt6-translations-l10n)";
    EXPECT_TRUE(hasJapanese(QCoreApplication::translate(context, "&Yes")));
}
