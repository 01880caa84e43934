#include "app/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTextStream>

#include <cstdio>

#include "app/command_line.h"
#include "app/language.h"
#include "app/main_window.h"
#include "app/qt_seams.h"
#include "calc/qt_solver_launcher.h"
#include "common/version.h"
#include "widgets/window_look.h"

namespace kestrel {

namespace {

// The command line needs no window and no display: a core application only, so that nothing
// loads a platform plugin.
int runWithoutWindow(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName("Kestrel");
    app.setApplicationVersion(QString::fromLatin1(kKestrelVersion));
    installTranslations(app, languageFromArguments(argc, argv).value_or(savedLanguage()));
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const auto problem = settingsFileProblem()) err << "kestrel: " << *problem << Qt::endl;
    return runCommandLine(QCoreApplication::arguments(), QCoreApplication::applicationDirPath(), out, err);
}

}  // namespace

int runKestrel(int argc, char** argv, const std::function<void(MainWindow&)>& beforeShow)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!argumentsStartWindow(arguments)) return runWithoutWindow(argc, argv);

    QApplication app(argc, argv);
    app.setApplicationName("Kestrel");
    app.setApplicationVersion(QString::fromLatin1(kKestrelVersion));

    // The windows' language, and Qt's own texts (the file dialog, Yes and No) in it.
    installTranslations(app, languageFromArguments(argc, argv).value_or(savedLanguage()));

    installFontStandIns();

    ProgramState state;
    QtMessageBoxes messages;
    QtEventPump pump;
    QtSolverLauncher launcher;
    QtFileChooser files;
    MainWindow mainWindow(state,
                {messages, pump, launcher, QDir::currentPath(), QCoreApplication::applicationDirPath(),
                 [] { QCoreApplication::quit(); }, &files});
    if (beforeShow) beforeShow(mainWindow);
    if (const auto problem = settingsFileProblem()) mainWindow.statusText()->setText(*problem);
    mainWindow.show();
    return app.exec();
}

}  // namespace kestrel
