/*
 * Tests the three steps behind the compute command: locating the solver executable, runCompute
 * writing the solver input B2F.dat and starting the solver, and the Qt launcher that really starts
 * a process and waits briefly for it. The locator and runCompute tests work in temporary folders
 * holding tiny shell scripts. runCompute gets fake message boxes, event pump and launcher, so a
 * test sets the fake's outcome and then reads the boxes shown and the launch requests recorded.
 * The launcher tests run real POSIX shell scripts that leave evidence files in their working
 * folder.
 */
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "calc/compute_run.h"
#include "support/fake_seams.h"
#include "support/file_faults.h"
#include "calc/qt_solver_launcher.h"
#include "calc/solver_locator.h"

namespace kestrel {
namespace {

// Returns empty bytes when the file cannot be opened, so a missing file differs from any expected
// content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT here returns only from this helper, not from the calling test; executable adds the
// owner's execute bits.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (executable) file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// Lists hidden entries too, so a leftover dot-file cannot slip past an emptiness or exact-list
// check.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// ---- solver location ----

class SolverLocatorTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString appDir, pathDir, working, other;

    // Four sibling folders: the program's own, one standing for a PATH entry, the working folder
    // and an unrelated one.
    void SetUp() override
    {
        QDir dir(root.path());
        for (const char* name : {"app", "onpath", "work", "other"}) ASSERT_TRUE(dir.mkdir(name));
        appDir = root.filePath("app");
        pathDir = root.filePath("onpath");
        working = root.filePath("work");
        other = root.filePath("other");
    }
    // A bare shebang script with execute bits is enough for the locator to take it as the solver.
    void placeSolver(const QString& folder) { writeFile(folder + "/sub_Kestrel", "#!/bin/sh\n", true); }
    QString solverIn(const QString& folder) const { return QDir(folder).absoluteFilePath("sub_Kestrel"); }
};

TEST_F(SolverLocatorTest, BesideTheProgramComesBeforePath)
{
    placeSolver(appDir);
    placeSolver(pathDir);
    // The third argument is a colon-separated list in PATH form.
    EXPECT_EQ(locateSolver(appDir, working, pathDir).program, solverIn(appDir));

    QFile::remove(solverIn(appDir));
    // placesLooked lists the program's folder first, then each PATH entry searched, in order.
    SolverLocation onPath = locateSolver(appDir, working, other + ":" + pathDir);
    EXPECT_EQ(onPath.program, solverIn(pathDir));
    EXPECT_EQ(onPath.placesLooked, (QStringList{appDir, other, pathDir}));
}

TEST_F(SolverLocatorTest, NeverRunsASolverFoundOnlyInTheWorkingFolder)
{
    placeSolver(working);
    const QString previous = QDir::currentPath();
    // The current folder is switched to the working folder so that relative entries resolve there,
    // and it is restored before any check can fail.
    QDir::setCurrent(working);
    const QString viaDotDot = other + "/../work";
    // Every entry except other names the working folder: '.', the empty entry between the two
    // colons, the relative 'work', './', its absolute path and a path through '..'. None of them
    // is searched or listed.
    SolverLocation location = locateSolver(appDir, working, ".::work:./:" + working + ":" + viaDotDot + ":" + other);
    QDir::setCurrent(previous);

    EXPECT_TRUE(location.program.isEmpty()) << location.program.toStdString();
    EXPECT_EQ(location.placesLooked, (QStringList{appDir, other}));
}

TEST_F(SolverLocatorTest, SkipsFilesThatCannotRun)
{
    // A non-executable file in the program folder and a directory with the solver's name on PATH
    // are both passed over, leaving no program.
    writeFile(appDir + "/sub_Kestrel", "not a program");
    ASSERT_TRUE(QDir(pathDir).mkdir("sub_Kestrel"));
    EXPECT_TRUE(locateSolver(appDir, working, pathDir).program.isEmpty());
}

// ---- the compute command ----

class RunComputeTest : public ::testing::Test {
protected:
    QTemporaryDir appDir, working;
    ProgramState state;
    testing::FakeMessageBoxes boxes;
    testing::FakeEventPump pump;
    testing::FakeSolverLauncher launcher;

    // Each test starts with an executable solver script in the program folder.
    void SetUp() override { writeFile(appDir.filePath("sub_Kestrel"), "#!/bin/sh\n", true); }

    // A one-branch sheet with no conversion rows that runCompute accepts.
    static Sheet sheet()
    {
        Sheet s;
        s.name = "90-Sr";
        s.massNumber = "90";
        s.atomicNumber = "38";
        s.betaCount = "1";
        s.betaRows[0] = {"0.546", "100"};
        s.conversionCount = "0";
        return s;
    }
    ComputeOutcome run(const Sheet& s, const QString& folder)
    {
        return runCompute(s, nullptr, state, folder, appDir.path(), boxes, pump, launcher);
    }
    ComputeOutcome run(const Sheet& s) { return run(s, working.path()); }
};

TEST_F(RunComputeTest, WritesTheFileAndStartsTheSolverOnceInTheWorkingFolder)
{
    EXPECT_EQ(run(sheet()), ComputeOutcome::Started);
    // CRLF-terminated lines: the result name built from the sheet name, Z 38 as 038.0, then 039.0,
    // A 90 as 090.0, the branch count, the row's 0.546 as 00.546 and its 100 as 100.00, then the
    // conversion count 0.
    EXPECT_EQ(readAll(working.filePath("B2F.dat")),
              QByteArray("90-Sr.csv\r\n038.0\r\n039.0\r\n090.0\r\n 1 \r\n00.546\r\n100.00\r\n 0 \r\n"));
    ASSERT_EQ(launcher.requests.size(), 1u);
    EXPECT_EQ(launcher.requests[0].program, QDir(appDir.path()).absoluteFilePath("sub_Kestrel"));
    EXPECT_EQ(launcher.requests[0].workingFolder, working.path());
    EXPECT_EQ(pump.calls, 2);
    EXPECT_TRUE(boxes.shown.empty()) << "the notice is the caller's";
    // The result file name written into the input is also stored in the program state.
    EXPECT_EQ(state.resultFileName, "90-Sr.csv");
}

TEST_F(RunComputeTest, RefusalWarnsAndWritesNothing)
{
    Sheet s = sheet();
    // 6.5 MeV exceeds the 6.0 MeV limit the warning names, so runCompute refuses before touching
    // the folder.
    s.betaRows[0].energy = "6.5";
    EXPECT_EQ(run(s), ComputeOutcome::Refused);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString("β線エネルギーは 6.0 MeV 以下に制限されています。"));
    EXPECT_EQ(boxes.shown[0].style, MessageStyle::Warning);
    // Nothing is written, no solver is started and the pump is never called.
    EXPECT_TRUE(entries(working.path()).isEmpty());
    EXPECT_TRUE(launcher.requests.empty());
    EXPECT_EQ(pump.calls, 0);
}

TEST_F(RunComputeTest, WriteFailureWarnsWithTheReasonKeepsTheOldInputAndStartsNothing)
{
    // Each case makes writing B2F.dat fail a different way, and the warning must carry the folder
    // in native form and the reason for that way.
    const struct {
        const char* what;
        std::function<void(const QString& folder)> arrange;
        const char* reason;
        bool fullDisk = false;
    } cases[] = {
        {"a vanished working folder", [](const QString& folder) { QDir(folder).removeRecursively(); },
         "フォルダが見つかりません。"},
        {"a folder named B2F.dat", [](const QString& folder) { QDir(folder).mkpath("B2F.dat"); },
         "同じ名前のフォルダがあります。"},
        {"a read-only B2F.dat",
         [](const QString& folder) {
             writeFile(folder + "/B2F.dat", "old input");
             QFile::setPermissions(folder + "/B2F.dat", QFileDevice::ReadOwner | QFileDevice::ReadOther);
         },
         "同じ名前の読み取り専用ファイルがあります。"},
        {"a full disk", [](const QString& folder) { writeFile(folder + "/B2F.dat", "old input"); },
         "ディスクの空きが足りません。", true},
    };
    for (const auto& c : cases) {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath("work");
        ASSERT_TRUE(QDir().mkpath(folder));
        c.arrange(folder);
        boxes.shown.clear();
        {
            // The FullDisk sits in an optional inside its own block, so when a case uses it, it
            // ends before the checks that read files.
            std::optional<testing::FullDisk> disk;
            if (c.fullDisk) disk.emplace(0);
            EXPECT_EQ(run(sheet(), folder), ComputeOutcome::WriteFailed) << c.what;
        }
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown[0].text,
                  QStringLiteral("B2F.dat を書き込めませんでした。\n%1\n%2")
                      .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(c.reason)))
            << c.what;
        EXPECT_EQ(boxes.shown[0].style, MessageStyle::Warning) << c.what;
        // An old B2F.dat keeps its content and the folder holds nothing else, so a failed write
        // leaves no partial or temporary file; a vanished folder skips both checks.
        if (QFileInfo(folder + "/B2F.dat").isFile()) EXPECT_EQ(readAll(folder + "/B2F.dat"), "old input") << c.what;
        if (QFileInfo::exists(folder)) EXPECT_EQ(entries(folder), QStringList{"B2F.dat"}) << c.what;
    }
    // No solver is started in any of the cases.
    EXPECT_TRUE(launcher.requests.empty());
}

TEST_F(RunComputeTest, LauncherFailureWarnsInsteadOfTheNotice)
{
    // The fake launcher reports a failed start; B2F.dat was written before the launch and stays.
    launcher.succeed = false;
    EXPECT_EQ(run(sheet()), ComputeOutcome::SolverNotStarted);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("起動できませんでした")) << boxes.lastText().toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QDir::toNativeSeparators(appDir.path())));
    EXPECT_EQ(boxes.shown[0].style, MessageStyle::Warning);
    EXPECT_TRUE(QFileInfo::exists(working.filePath("B2F.dat")));
}

TEST_F(RunComputeTest, ASolverThatFailsAtOnceIsReportedInsteadOfTheNotice)
{
    // Each case sets the state, exit code and standard-error text the fake returns from its brief
    // wait. A failure without a message shows the exit code, 139 here, instead.
    const struct {
        const char* what;
        SolverWait wait;
        ComputeOutcome outcome;
        const char* shown;  // empty: no box (the caller shows the notice)
    } cases[] = {
        {"finished well", {SolverWait::State::Finished, 0, {}}, ComputeOutcome::Started, ""},
        {"still running at the bound", {SolverWait::State::StillRunning, 0, {}}, ComputeOutcome::Started, ""},
        {"failed with its reason",
         {SolverWait::State::Finished, 2, "sub_Kestrel: 90-Sr.csv: cannot replace the result file: Is a directory"},
         ComputeOutcome::SolverFailed,
         "計算プログラム sub_Kestrel が計算結果を保存できませんでした。\n"
         "sub_Kestrel: 90-Sr.csv: cannot replace the result file: Is a directory"},
        {"failed without a word",
         {SolverWait::State::Finished, 139, {}},
         ComputeOutcome::SolverFailed,
         "計算プログラム sub_Kestrel が計算結果を保存できませんでした。\n終了コード 139"},
    };
    for (const auto& c : cases) {
        boxes.shown.clear();
        launcher.waitBounds.clear();
        launcher.wait = c.wait;
        EXPECT_EQ(run(sheet()), c.outcome) << c.what;
        // Each run waits exactly once, bounded by kSolverWaitMs.
        EXPECT_EQ(launcher.waitBounds, std::vector<int>{kSolverWaitMs}) << c.what;
        // An empty expected text means no box; a solver still running at the bound counts as
        // started.
        if (*c.shown) {
            ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
            EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.shown)) << c.what;
            EXPECT_EQ(boxes.shown[0].style, MessageStyle::Warning) << c.what;
        } else {
            EXPECT_TRUE(boxes.shown.empty()) << c.what;
        }
    }
}

TEST_F(RunComputeTest, MissingSolverNamesThePlacesLooked)
{
    // The solver is removed from the program folder and placed only in the working folder, which
    // the locator skips.
    QFile::remove(appDir.filePath("sub_Kestrel"));
    writeFile(working.filePath("sub_Kestrel"), "#!/bin/sh\n", true);
    EXPECT_EQ(run(sheet()), ComputeOutcome::SolverNotStarted);
    EXPECT_TRUE(launcher.requests.empty()) << "a solver in the working folder is never run";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains("sub_Kestrel")) << boxes.lastText().toStdString();
    // The warning names the solver file and the program folder that was searched.
    EXPECT_TRUE(boxes.shown[0].text.contains(QDir::toNativeSeparators(appDir.path())));
}

// ---- the real launcher ----

TEST(QtSolverLauncher, StartsInTheFolderWithoutArgumentsOrInput)
{
    QTemporaryDir bin, working;
    const QString script = bin.filePath("probe");
    // The probe records its standard input, argument count and physical working folder. Writing
    // where.tmp and renaming it means where.txt appears only when complete, so waiting for it
    // waits for the whole script.
    writeFile(script,
              "#!/bin/sh\ncat > stdin.txt\necho \"$#\" > args.txt\npwd -P > where.tmp\nmv where.tmp where.txt\n", true);
    QtSolverLauncher launcher;
    ASSERT_TRUE(launcher.startDetached(script, working.path()));
    const QString where = working.filePath("where.txt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(where); }, 10000));
    // pwd -P resolves symbolic links, so the expected folder is canonicalised the same way.
    EXPECT_EQ(readAll(where).trimmed(), QFileInfo(working.path()).canonicalFilePath().toUtf8());
    EXPECT_EQ(readAll(working.filePath("args.txt")).trimmed(), QByteArray("0"));
    // An empty stdin.txt shows the solver is given no input.
    EXPECT_TRUE(readAll(working.filePath("stdin.txt")).isEmpty());

    // A program that does not exist makes startDetached return false.
    EXPECT_FALSE(launcher.startDetached(bin.filePath("missing"), working.path()));
}

TEST(QtSolverLauncher, AShortWaitGivesTheExitCodeAndTheLineOnStandardError)
{
    QTemporaryDir bin, working;
    const struct {
        const char* what;
        const char* script;
        int boundMs;
        SolverWait::State state;
        int exitCode;
        const char* message;
    } cases[] = {
        {"success", "#!/bin/sh\nexit 0\n", 60000, SolverWait::State::Finished, 0, ""},
        {"failure with a reason", "#!/bin/sh\necho 'sub_Kestrel: x.csv: cannot write' >&2\necho more >&2\nexit 2\n",
         60000, SolverWait::State::Finished, 2, "sub_Kestrel: x.csv: cannot write"},
        // Waits until the test lets it go, so it is surely running when the short bound ends.
        {"still running", "#!/bin/sh\ni=0\nwhile [ ! -e go ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n", 50,
         SolverWait::State::StillRunning, 0, ""},
    };
    for (const auto& c : cases) {
        const QString script = bin.filePath("probe");
        // The script path is rewritten for each case and the go file removed, so no case starts
        // already released.
        QFile::remove(script);
        QFile::remove(working.filePath("go"));
        writeFile(script, c.script, true);
        QtSolverLauncher launcher;
        testing::FakeEventPump pump;
        ASSERT_TRUE(launcher.startDetached(script, working.path())) << c.what;
        const SolverWait waited = launcher.waitBriefly(c.boundMs, pump);
        // Written after the wait so that the still-running script, which polls for it every 0.05 s
        // up to 1200 times (about 60 s), can end; the other scripts have already exited.
        writeFile(working.filePath("go"), "");
        EXPECT_EQ(waited.state, c.state) << c.what;
        EXPECT_EQ(waited.exitCode, c.exitCode) << c.what;
        // Only the first line on standard error is kept: the failing script writes two, and the
        // message is the first.
        EXPECT_EQ(waited.message, QString::fromUtf8(c.message)) << c.what;
    }
}

}  // namespace
}  // namespace kestrel
