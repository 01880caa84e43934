// The program's start, exactly as main() runs it, that tells its parent when the main window has
// first been painted: one byte on standard output, then a quiet exit. app_bench times it from
// outside, so the figure holds loading the libraries, Qt's start and the window's first paint.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QTimer>

#include <unistd.h>

#include "form1.h"
#include "qt_seams.h"
#include "qt_solver_launcher.h"

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            // Zero delay: the backing store reaches the screen before the queued call runs.
            QTimer::singleShot(0, [] {
                const char painted = '1';
                (void)!write(STDOUT_FILENO, &painted, 1);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Kestrel");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    for (const char* face : {"メイリオ", "Meiryo", "ＭＳ Ｐゴシック", "MS PGothic", "HG丸ｺﾞｼｯｸM-PRO"})
        QFont::insertSubstitution(QString::fromUtf8(face), "Noto Sans CJK JP");

    kestrel::ProgramState state;
    kestrel::QtMessageBoxes messages;
    kestrel::QtEventPump pump;
    kestrel::QtSolverLauncher launcher;
    kestrel::Form1 form1(state, {messages, pump, launcher, QDir::currentPath(), QCoreApplication::applicationDirPath(),
                                 [] { QCoreApplication::quit(); }});
    FirstPaint firstPaint;
    form1.installEventFilter(&firstPaint);
    form1.show();
    return app.exec();
}
