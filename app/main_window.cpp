#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "data/branch_shapes.h"
#include "decay/decay_build.h"
#include "decay/decay_report.h"
#include "plot/plot_area.h"

namespace kestrel {

MainWindow::MainWindow(ProgramState& s, Services svc, QWidget* parent) : QMainWindow(parent), state(s), services(std::move(svc))
{
    setObjectName("Form1");
    setWindowTitle("Kestrel");
    client = new QWidget(this);
    client->setObjectName("ClientArea");
    client->setFixedSize(qRound(18840 / 15.0), qRound(11310 / 15.0));
    setCentralWidget(client);
    buildLayout();
    buildMenus();
    buildCalculationMenu();
    buildLanguageMenu();
    buildStatusBar();
    // The bars add to the window; every place in the client area stays as it was.
    menuBar()->setFixedHeight(menuBar()->sizeHint().height());
    statusBar()->setFixedHeight(statusBar()->sizeHint().height());
    setFixedSize(client->width(), menuBar()->height() + client->height() + statusBar()->height());

    const std::pair<QPushButton* MainWindow::*, void (MainWindow::*)()> commands[] = {
        {&MainWindow::computeButton, &MainWindow::onComputeClicked},
        {&MainWindow::displayButton, &MainWindow::onDisplayClicked},
        {&MainWindow::loadButton, &MainWindow::onLoadClicked},
        {&MainWindow::exitButton, &MainWindow::onExitClicked},
        {&MainWindow::resetButton, &MainWindow::onResetClicked},
        {&MainWindow::redrawButton, &MainWindow::onRedrawClicked},
        {&MainWindow::notesButton, &MainWindow::onNotesClicked},
        {&MainWindow::saveImageButton, &MainWindow::onSaveImageClicked},
        {&MainWindow::newCalculationButton, &MainWindow::onNewCalculationClicked},
    };
    for (const auto& [button, slot] : commands) connect(this->*button, &QPushButton::clicked, this, slot);
    connect(logScaleOption, &QRadioButton::clicked, this, [this] { plot->setScale(PlotScale::Logarithmic); });
    connect(linearScaleOption, &QRadioButton::clicked, this, [this] { plot->setScale(PlotScale::Linear); });
    connect(decadesCombo, &QComboBox::currentIndexChanged, this,
            [this] { plot->setLogDecades(decadesCombo->currentData().toInt()); });
    connect(plot, &PlotArea::mouseMoved, this, &MainWindow::onPlotMouseMoved);

    startupSequence();
    editor->firstEnergyField()->setFocus();
    // The library's rows beyond the sheet belong to the nuclide it filled in, and to no other.
    connect(editor, &SheetEditor::nuclideEdited, this, &MainWindow::dropLibraryPart);
}

void MainWindow::showLibraryPart()
{
    if (!libraryPart) {
        libraryPartBox->hide();
        return;
    }
    const LibraryDecay& whole = libraryPart->whole;
    const DecayModel& decay = whole.decay;
    // The part's own decay: its rows alone, with the shapes the solver will give them.
    DecayModel part = decay;
    part.branches.erase(part.branches.begin(), part.branches.begin() + static_cast<std::ptrdiff_t>(whole.sheetBranches));
    part.lines.erase(part.lines.begin(), part.lines.begin() + static_cast<std::ptrdiff_t>(whole.sheetLines));
    InputSheet asRead;
    asRead.scheme.transition = decay.transition;
    asRead.extension = extensionOf(decay, whole.sheetBranches, whole.sheetLines);
    const SheetNuclideData data = nuclideDataFor(services.programFolder.toStdString(), nuclidesToRecognise(asRead));
    recogniseShapes(part, data.table ? &*data.table : nullptr, data.measured ? &*data.measured : nullptr);
    const DecayReport report = reportOf(part);
    const std::size_t rows = part.branches.size() + part.lines.size();
    libraryPartBox->setText(tr("表外 %1 行: 電子 %2 /崩壊, %3 keV/崩壊")
                                .arg(rows)
                                .arg(report.electronsPerDecay(), 0, 'g', 3)
                                .arg(report.electronEnergyKeVPerDecay(), 0, 'g', 3));
    std::size_t counts[4] = {};
    for (const DecayLine& l : part.lines) ++counts[static_cast<std::size_t>(l.kind)];
    libraryPartBox->setToolTip(
        tr("核種ライブラリ (%1) がシートの外に加える行: β線 %2 本、内部転換電子 %3 本、オージェ電子 %4 本、X線 %5 本、γ線 %6 本。"
           "光子は電子スペクトルに入らず、書き出しに使われます。チェックを外すとシートの行だけを計算します。")
            .arg(QString::fromStdString(decay.dataSet))
            .arg(part.branches.size())
            .arg(counts[0])
            .arg(counts[1])
            .arg(counts[2])
            .arg(counts[3]));
    libraryPartBox->setChecked(true);
    libraryPartBox->setVisible(rows > 0);
}

void MainWindow::dropLibraryPart()
{
    if (!libraryPart) return;
    libraryPart.reset();
    showLibraryPart();
    statusLabel->setText(tr("Z、A または崩壊形式が変わったため、核種ライブラリがシートの外に加えた行を外しました"));
}

MainWindow::~MainWindow()
{
    // The library window reads the nuclide table, which goes with this object's members, before
    // Qt deletes the child windows.
    delete libraryWindow.data();
}

QLineEdit* MainWindow::field(const QString& name) const
{
    for (QLineEdit* readout : {energyReadout, fluenceReadout})
        if (readout->objectName() == name) return readout;
    return editor->field(name);
}

QPushButton* MainWindow::button(const QString& name) const { return findChild<QPushButton*>(name); }

void MainWindow::startupSequence()
{
    libraryPart.reset();
    showLibraryPart();
    showBranchShapeHints(false);
    editor->clear();
    clearGraph();
    axisMaximumCombo->clear();
    axisMaximumCombo->addItems({"1", "2", "3", "4", "5", "6"});
    axisMaximumCombo->setEditText("2");
    for (QPushButton* b : {computeButton, displayButton, loadButton, newCalculationButton}) b->setEnabled(true);
    logScaleOption->setChecked(true);
    plot->setScale(PlotScale::Logarithmic);
    decadesCombo->setCurrentIndex(decadesCombo->findData(kDefaultLogDecades));
    plot->setLogDecades(kDefaultLogDecades);
}

void MainWindow::clearGraph()
{
    plot->clearGraph();
    energyReadout->clear();
    fluenceReadout->clear();
    statusLabel->clear();
    showReport(std::nullopt);
    shownFine = {};
    shownBand = {};
    state.graphTitle.clear();
    state.spectrum.fill(0.0);
    for (QPushButton* b : {redrawButton, saveImageButton}) b->setEnabled(false);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == statusLabel && event->type() == QEvent::MouseButtonRelease) openResults();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::deleteSolverInput()
{
    // Failures (no file, no permission) are ignored: the program ends all the same.
    QFile::remove(QDir(services.workingFolder).filePath(QString::fromLatin1(kInputFileName)));
}

void MainWindow::onExitClicked()
{
    deleteSolverInput();
    ending = true;
    services.quit();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!ending) {
        deleteSolverInput();
        ending = true;
        services.quit();
    }
    event->accept();
}

void MainWindow::onResetClicked()
{
    if (services.messages.show(tr(" リセット，初期化してもいいですか？"), MessageStyle::OkCancel) != MessageAnswer::Ok)
        return;
    startupSequence();
}

void MainWindow::onNewCalculationClicked()
{
    // A new calculation leaves nothing of the last one on screen to be taken for it.
    clearGraph();
    loadButton->setEnabled(false);
    editor->nameField()->setFocus();
}

}  // namespace kestrel
