#include "app/main_window.h"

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

void MainWindow::dropLibraryPart()
{
    if (!libraryPart) return;
    libraryPart.reset();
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
