#include "calc/compute_run.h"

#include <QCoreApplication>
#include <QDir>

#include "common/file_writing.h"
#include "calc/solver_locator.h"
#include "common/translated_text.h"

namespace kestrel {
namespace {

// The compute command's own warnings, in the program's language.
struct ComputeRun {
    Q_DECLARE_TR_FUNCTIONS(ComputeRun)
};

QString writeFailedText(const QString& workingFolder, const QString& reason)
{
    return ComputeRun::tr("%1 を書き込めませんでした。\n%2\n%3")
        .arg(QString::fromLatin1(kInputFileName), QDir::toNativeSeparators(workingFolder), reason);
}

QString solverNotFoundText(const QStringList& placesLooked)
{
    return ComputeRun::tr("計算プログラム %1 が見つからないため、計算を開始できませんでした。\n探した場所:\n%2")
        .arg(QString::fromLatin1(kSolverName), placesLooked.join(QLatin1Char('\n')));
}

QString solverNotStartedText(const QString& program)
{
    return ComputeRun::tr("計算プログラム %1 を起動できませんでした。\n%2")
        .arg(QString::fromLatin1(kSolverName), QDir::toNativeSeparators(program));
}

QString solverFailedText(const SolverWait& waited)
{
    const QString reason =
        waited.message.isEmpty() ? ComputeRun::tr("終了コード %1").arg(waited.exitCode) : waited.message;
    return ComputeRun::tr("計算プログラム %1 が計算結果を保存できませんでした。\n%2")
        .arg(QString::fromLatin1(kSolverName), reason);
}

}  // namespace

ComputeOutcome runCompute(const Sheet& sheet, const SheetExtension* extension, ProgramState& state,
                          const QString& workingFolder, const QString& appDir, MessageBoxes& boxes, EventPump& pump,
                          SolverLauncher& launcher)
{
    const SheetOutcome outcome = computeSheet(sheet, state, extension);
    if (outcome.refused()) {
        boxes.show(translated(outcome.refusal), MessageStyle::Warning);
        return ComputeOutcome::Refused;
    }

    const WriteResult written =
        writeFileAtomically(QDir(workingFolder).filePath(QString::fromLatin1(kInputFileName)),
                            QByteArray::fromStdString(outcome.fileBytes));
    if (!written.ok()) {
        boxes.show(writeFailedText(workingFolder, writeFailureText(written)), MessageStyle::Warning);
        return ComputeOutcome::WriteFailed;
    }

    pump.processPendingEvents();
    const SolverLocation solver = locateSolver(appDir, workingFolder);
    if (solver.program.isEmpty()) {
        boxes.show(solverNotFoundText(solver.placesLooked), MessageStyle::Warning);
        return ComputeOutcome::SolverNotStarted;
    }
    if (!launcher.startDetached(solver.program, workingFolder)) {
        boxes.show(solverNotStartedText(solver.program), MessageStyle::Warning);
        return ComputeOutcome::SolverNotStarted;
    }
    pump.processPendingEvents();
    const SolverWait waited = launcher.waitBriefly(kSolverWaitMs, pump);
    if (waited.state == SolverWait::State::Finished && waited.exitCode != 0) {
        boxes.show(solverFailedText(waited), MessageStyle::Warning);
        return ComputeOutcome::SolverFailed;
    }
    return ComputeOutcome::Started;
}

}  // namespace kestrel
