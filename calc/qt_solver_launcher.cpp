#include "qt_solver_launcher.h"

#include <QProcess>

namespace kestrel {

bool QtSolverLauncher::startDetached(const QString& program, const QString& workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace kestrel
