#include "dialogs/notes_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>

#include "widgets/shape_box.h"

namespace kestrel {
namespace {

TEST(NotesWindow, TextsPlacesAndLook)
{
    NotesWindow f;
    EXPECT_EQ(f.windowTitle(), "Kestrel");
    EXPECT_EQ(f.size(), QSize(620, 375));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    const struct {
        const char* name;
        const char* text;
        QRect rect;
    } labels[] = {
        {"Label1", "データ入力に関する注意事項", QRect(176, 24, 247, 28)},
        {"Label2", "β線について", QRect(16, 80, 96, 16)},
        {"Label3", "15本を超えるβ線を放出する核種に対しては", QRect(32, 107, 360, 16)},
        {"Label4", "放出割合が大きいβ線エネルギーを選択して入力して下さい。", QRect(56, 128, 448, 16)},
        {"Label5", "内部転換電子について", QRect(16, 184, 160, 16)},
        {"Label6", "5本を超える内部転換電子を放出する核種に対しては", QRect(32, 211, 400, 16)},
        {"Label7", "放出割合が大きい内部転換電子のエネルギーを選択して入力して下さい。", QRect(56, 232, 544, 16)},
        {"Label8", "放出割合は、当該γ線の放出割合に内部転換割合を乗じた値を入力して下さい。", QRect(32, 272, 576, 16)},
    };
    for (const auto& l : labels) {
        auto* label = f.findChild<QLabel*>(l.name);
        ASSERT_NE(label, nullptr) << l.name;
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text)) << l.name;
        // Rows may be taller than placed, so that no glyph is cut off, but they grow about their centre:
        // the centred text stands where it was placed.
        const QRect g = label->geometry();
        EXPECT_EQ(g.left(), l.rect.left()) << l.name;
        EXPECT_EQ(g.width(), l.rect.width()) << l.name;
        EXPECT_EQ(g.top() + g.bottom(), l.rect.top() + l.rect.bottom()) << l.name;
        EXPECT_GE(g.height(), std::max(l.rect.height(), label->fontMetrics().height())) << l.name;
    }
    const QColor blue(0, 0, 255);
    EXPECT_EQ(f.findChild<QLabel*>("Label2")->palette().color(QPalette::WindowText), blue);
    EXPECT_NE(f.findChild<QLabel*>("Label3")->palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(f.findChild<QLabel*>("Label9")->palette().color(QPalette::Window), QColor(255, 255, 192));

    auto* shape1 = f.findChild<ShapeBox*>("Shape1");
    ASSERT_NE(shape1, nullptr);
    EXPECT_EQ(shape1->geometry(), f.findChild<QLabel*>("Label9")->geometry());
    EXPECT_EQ(shape1->borderWidth(), 2);
    EXPECT_FALSE(shape1->fillColour().isValid());
    auto* shape3 = f.findChild<ShapeBox*>("Shape3");
    ASSERT_NE(shape3, nullptr);
    EXPECT_EQ(shape3->geometry(), QRect(8, 176, 601, 129));
    EXPECT_EQ(shape3->fillColour(), QColor(255, 255, 192));

    // The notes are drawn over the boxes: the box's pixels show through around the text.
    const QImage shot = f.grab().toImage();
    EXPECT_EQ(shot.pixelColor(300, 300), QColor(255, 255, 192));
    EXPECT_EQ(shot.pixelColor(8, 176), QColor(255, 0, 0));

    auto* command1 = f.findChild<QPushButton*>("Command1");
    EXPECT_EQ(command1->text(), "閉じる");
    EXPECT_EQ(command1->geometry(), QRect(272, 328, 81, 33));
    EXPECT_EQ(f.focusWidget(), command1) << "the only control that takes the focus";
}

TEST(NotesWindow, OpenTwiceShowsOneWindowAndCloseHides)
{
    NotesWindow f;
    f.openNotes();
    f.openNotes();
    EXPECT_TRUE(f.isVisible());
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "Form3" && w->isVisible()) ++shown;
    EXPECT_EQ(shown, 1);
    QTest::mouseClick(f.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    f.openNotes();
    EXPECT_TRUE(f.isVisible());
    f.close();
    EXPECT_FALSE(f.isVisible()) << "the title bar's close box only hides";
    f.openNotes();
    EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace kestrel
