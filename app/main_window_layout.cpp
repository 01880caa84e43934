// The main window's own controls, their places (twips, 15 to a pixel), captions, fonts and colours;
// the sheet's are the sheet editor's (sheet_editor.cpp, from the field table).
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/decoration.h"
#include "app/main_window.h"
#include "plot/plot_area.h"
#include "widgets/window_look.h"

namespace kestrel {

// Creates the window's controls on client. Order matters: the button loop must fill computeButton
// before SheetEditor receives it, and the readout fields must exist before onPlotMouseMoved writes
// to them.
void MainWindow::buildLayout()
{
    const QFont caption = meiryo(12);
    const QFont bigButton = meiryo(14.25);
    const QFont entry = serifFont(15.75);
    const QFont rowNumber = serifFont(14.25);

    // Between the conversion lines and the exit button: what the library adds beyond the sheet.
    libraryPartBox = new QCheckBox(client);
    libraryPartBox->setObjectName("LibraryPart");
    // At the 15 twips to a pixel that fromTwips is said to use, (360, 9885, 3855, 420) gives x 24,
    // y 659, width 257, height 28 pixels.
    libraryPartBox->setGeometry(fromTwips(360, 9885, 3855, 420));
    libraryPartBox->setFont(meiryo(8.25));
    // Hidden at start; onComputeClicked treats a hidden box as consent, so a library part is then
    // always sent.
    libraryPartBox->hide();

    // Title: a red "Kestrel" with a yellow one just over it, as a shadow.
    auto* shadow = makeCaption(client, "Label38", "Kestrel", fromTwips(690, 225, 3165, 615), serifFont(26.25, true),
                                  QColor(), Qt::AlignLeft | Qt::AlignVCenter);
    shadow->setStyleSheet("color: rgb(255,0,0); background: transparent;");
    // Created after the shadow, so it lies on top. It is offset 30 twips right and 15 down from
    // the shadow, which is 2 pixels and 1 pixel.
    auto* title = makeCaption(client, "Label1", "Kestrel", fromTwips(720, 240, 3165, 615), serifFont(26.25, true),
                                 QColor(), Qt::AlignLeft | Qt::AlignVCenter);
    title->setStyleSheet("color: rgb(255,255,0); background: transparent;");

    // Each row is one button. member points at the field that receives the button, big chooses the
    // larger font, and a null hint means no tooltip.
    struct ButtonLook {
        const char* name;
        QPushButton* MainWindow::*member;
        const char* caption;
        QRect rect;
        bool big;
        QColor face;
        const char* hint;
    };
    const ButtonLook buttonLooks[] = {
        {"Command3", &MainWindow::loadButton, QT_TR_NOOP("既存データ読込・表示"), fromTwips(600, 1080, 3375, 735), true, kLightYellow, nullptr},
        {"Command9", &MainWindow::newCalculationButton, QT_TR_NOOP("新規計算"), fromTwips(600, 2040, 3375, 615), true, kLightYellow, nullptr},
        {"Command4", &MainWindow::exitButton, QT_TR_NOOP("終了"), fromTwips(360, 10320, 1155, 735), false, kLightYellow, QT_TR_NOOP("  bye  ")},
        {"Command5", &MainWindow::resetButton, QT_TR_NOOP("リセット，初期化"), fromTwips(1800, 10320, 2415, 735), false, kLightYellow, nullptr},
        {"Command7", &MainWindow::notesButton, QT_TR_NOOP("データ入力に関する注意事項"), fromTwips(4680, 360, 3855, 615), false, kLightGreen, nullptr},
        {"Command1", &MainWindow::computeButton, QT_TR_NOOP("スペクトル計算"), fromTwips(4680, 9480, 3855, 615), true, kLightYellow, nullptr},
        {"Command2", &MainWindow::displayButton, QT_TR_NOOP("スペクトル表示"), fromTwips(4680, 10200, 3855, 615), true, kLightYellow, nullptr},
        {"Command6", &MainWindow::redrawButton, QT_TR_NOOP("再描画"), fromTwips(14520, 10080, 1695, 975), true, kLightYellow, nullptr},
        {"Command8", &MainWindow::saveImageButton, QT_TR_NOOP("グラフ画像保存"), fromTwips(16560, 10080, 2055, 975), false, kLightYellow, nullptr},
    };
    for (const auto& look : buttonLooks) {
        auto* b = makeColouredButton(client, look.name, tr(look.caption), look.rect,
                                     look.big ? bigButton : caption, look.face);
        if (look.hint) b->setToolTip(tr(look.hint));
        // Stores through the pointer to member, so loadButton, computeButton and the rest are null
        // until this loop has run.
        this->*look.member = b;
    }

    // The readout fields share one font and differ only in name and place.
    auto addReadout = [&](const QString& name, QRect rect) {
        auto* f = new QLineEdit(client);
        f->setObjectName(name);
        f->setGeometry(rect);
        f->setFont(entry);
        return f;
    };

    auto* picture3 = new DecorationImage(DecorationImage::Atom, client);
    picture3->setObjectName("Picture3");
    picture3->setGeometry(fromTwips(2040, 2760, 480, 480));

    // The editor takes computeButton, which the loop above has just created.
    editor = new SheetEditor(services.messages, computeButton, client);

    buildPlotSide();

    makeCaption(client, "Label37", tr("電子エネルギー"), fromTwips(11280, 9360, 2055, 495), caption, kLightCyan);
    energyReadout = addReadout("Text15", fromTwips(13320, 9360, 1215, 495));
    makeCaption(client, "Label41", "MeV", fromTwips(14520, 9360, 855, 495), rowNumber, kLightYellow);
    makeCaption(client, "Label40", tr("相対フルエンス"), fromTwips(15480, 9360, 2055, 495), caption, kLightCyan);
    fluenceReadout = addReadout("Text47", fromTwips(17520, 9360, 1095, 495));

    auto* frame2 = makeFrame(client, "Frame2", tr("縦軸スケール"), fromTwips(9720, 9840, 1695, 1215), caption);
    logScaleOption = makeOption(frame2, "Option3", tr("対 数"), fromTwips(240, 360, 840, 315), caption);
    // How many decades the logarithmic scale spans, beside its option.
    decadesCombo = new QComboBox(frame2);
    decadesCombo->setObjectName("DecadesCombo");
    // Adds one item per count from kDefaultLogDecades to kMaxLogDecades inclusive, with the count
    // itself as the item's data. If the default exceeds the maximum, the combo is left empty.
    for (int d = kDefaultLogDecades; d <= kMaxLogDecades; ++d) decadesCombo->addItem(QString::number(d), d);
    decadesCombo->setGeometry(fromTwips(1080, 330, 570, 360));
    decadesCombo->setFont(caption);
    decadesCombo->setToolTip(tr(" 対数目盛の桁数 "));
    logScaleOption->setToolTip(tr(" 片対数表示 "));
    linearScaleOption = makeOption(frame2, "Option4", tr("リニア"), fromTwips(240, 720, 1095, 315), caption);

    auto* picture2 = new DecorationImage(DecorationImage::Spectrum, client);
    picture2->setObjectName("Picture2");
    picture2->setGeometry(fromTwips(9000, 10440, 480, 480));

    makeCaption(client, "Label16", tr("横軸最大エネルギー"), fromTwips(11640, 10080, 2415, 495), caption, kLightCyan);
    axisMaximumCombo = new QComboBox(client);
    axisMaximumCombo->setObjectName("Combo1");
    // Editable with NoInsert: a typed maximum stays as the edit text that comboText reads, and is
    // never added as an item. showResult sets this text from each read.
    axisMaximumCombo->setEditable(true);
    axisMaximumCombo->setInsertPolicy(QComboBox::NoInsert);
    axisMaximumCombo->setGeometry(fromTwips(11640, 10560, 1335, 480));
    axisMaximumCombo->setFont(caption);
    makeCaption(client, "Label17", "MeV", fromTwips(12960, 10560, 1095, 495), rowNumber, kLightYellow);
}

void MainWindow::buildPlotSide()
{
    plot = new PlotArea(client);
    // Only the rectangle's top-left corner is used; the plot keeps whatever size PlotArea gives
    // itself.
    plot->move(fromTwips(9000, 120, 9615, 9255).topLeft());
}

}  // namespace kestrel
