// Kestrel: electron spectra of β-emitting nuclides.
#include <QApplication>
#include <QDir>
#include <QFont>

#include "form1.h"
#include "qt_seams.h"
#include "qt_solver_launcher.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Kestrel");

    // The window faces the layout was drawn for, and their metric-close stand-ins here.
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    for (const char* face : {"メイリオ", "Meiryo", "ＭＳ Ｐゴシック", "MS PGothic", "HG丸ｺﾞｼｯｸM-PRO"})
        QFont::insertSubstitution(QString::fromUtf8(face), "Noto Sans CJK JP");

    kestrel::ProgramState state;
    kestrel::QtMessageBoxes messages;
    kestrel::QtEventPump pump;
    kestrel::QtSolverLauncher launcher;
    kestrel::Form1 form1(state, {messages, pump, launcher, QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                 [] { QCoreApplication::quit(); }});
    form1.show();
    return app.exec();
}
