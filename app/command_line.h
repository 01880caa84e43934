#pragma once
#include <QString>
#include <QStringList>

class QTextStream;

// The program's command line: the nuclide library listed, one decay's numbers printed, spectra
// exported, with no window and no display. One parser takes every option (a language option would
// join the table in command_line.cpp); the work itself is the plain functions of library/ and
// results/, the same the window uses.
namespace kestrel {

enum CommandLineStatus : int {
    kCommandLineDone = 0,
    kCommandLineFailed = 1,  // the work failed: one line on standard error
    kCommandLineMisused = 2,  // the arguments are wrong: one line and the usage line on standard error
};

// Whether arguments (the program first, as QCoreApplication::arguments() gives them) start the
// window: nothing but Qt's own window options (-platform offscreen, -style fusion …) and a language,
// wherever they stand; any other option runs the command line.
bool argumentsStartWindow(const QStringList& arguments);

// The arguments without Qt's own window options and their values, which the command line ignores.
QStringList withoutWindowOptions(const QStringList& arguments);

// Runs the command line. The nuclide data is looked for beside `programFolder` as the window looks
// for it; results go to `out`, notes and failures to `err`. Returns the exit status.
int runCommandLine(const QStringList& arguments, const QString& programFolder, QTextStream& out, QTextStream& err);

}  // namespace kestrel
