#include "dialogs/notes_window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "limits/input_limits.h"
#include "widgets/shape_box.h"
#include "widgets/window_look.h"

namespace kestrel {

NotesWindow::NotesWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Kestrel"));
    setFixedSize(fromTwips(0, 0, 9300, 5625).size());

    const QColor red(255, 0, 0);
    // Created back to front: the boxes first, so the texts are drawn over them.
    auto* shape2 = new ShapeBox(red, 1, kLightYellow, this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setGeometry(fromTwips(120, 1080, 9015, 1335));
    auto* shape3 = new ShapeBox(red, 1, kLightYellow, this);
    shape3->setObjectName(QStringLiteral("Shape3"));
    shape3->setGeometry(fromTwips(120, 2640, 9015, 1935));

    auto* label9 = new QLabel(this);
    label9->setObjectName(QStringLiteral("Label9"));
    label9->setGeometry(fromTwips(2280, 240, 4455, 615));
    label9->setAutoFillBackground(true);
    QPalette yellow = label9->palette();
    yellow.setColor(QPalette::Window, kLightYellow);
    label9->setPalette(yellow);
    auto* shape1 = new ShapeBox(red, 2, QColor(), this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setGeometry(label9->geometry());

    makeLabel(this, QStringLiteral("Label1"), tr("データ入力に関する注意事項"),
              fromTwips(2640, 360, 3705, 420), meiryo(14.25), kTextBlue);

    const QFont notes = fontOf(QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"), 12);
    const struct {
        const char* name;
        QString text;
        QRect rect;
        bool heading;
    } texts[] = {
        {"Label2", tr("β線について"), fromTwips(240, 1200, 1440, 240), true},
        {"Label3", tr("%1本を超えるβ線を放出する核種に対しては").arg(kMaxBetaBranches),
         fromTwips(480, 1605, 5400, 240), false},
        {"Label4", tr("放出割合が大きいβ線エネルギーを選択して入力して下さい。"), fromTwips(840, 1920, 6720, 240), false},
        {"Label5", tr("内部転換電子について"), fromTwips(240, 2760, 2400, 240), true},
        {"Label6", tr("%1本を超える内部転換電子を放出する核種に対しては").arg(kMaxConversionLines),
         fromTwips(480, 3165, 6000, 240), false},
        {"Label7", tr("放出割合が大きい内部転換電子のエネルギーを選択して入力して下さい。"), fromTwips(840, 3480, 8160, 240),
         false},
        {"Label8", tr("放出割合は、当該γ線の放出割合に内部転換割合を乗じた値を入力して下さい。"),
         fromTwips(480, 4080, 8640, 240), false},
    };
    // The rows are placed 16 pixels high, less than the face's line: the glyphs would lose their
    // lowest pixel rows (the English descenders most). Each row grows about its centre to a full
    // line, which leaves the vertically centred text exactly where it was placed.
    const int line = QFontMetrics(notes).height();
    for (const auto& t : texts) {
        const int grow = std::max(0, (line - t.rect.height() + 1) / 2);
        makeLabel(this, QString::fromLatin1(t.name), t.text, t.rect.adjusted(0, -grow, 0, grow), notes,
                  t.heading ? kTextBlue : QColor());
    }

    auto* command1 = makeYellowButton(this, QStringLiteral("Command1"), tr("閉じる"),
                                      fromTwips(4080, 4920, 1215, 495), meiryo(12));
    command1->setFocus();
    connect(command1, &QPushButton::clicked, this, &QWidget::hide);
}

void NotesWindow::openNotes()
{
    show();
    raise();
    activateWindow();
}

}  // namespace kestrel
