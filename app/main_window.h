#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <memory>

#include "results/result_browser.h"
#include "results/results_panel.h"
#include "dialogs/notes_window.h"
#include "dialogs/bitmap_export_dialog.h"
#include "app/language.h"
#include "app/sheet_editor.h"
#include "dialogs/result_notice.h"
#include "library/library_window.h"
#include "library/nuclide_library.h"
#include "plot/plot_area.h"
#include "plot/fine_curve.h"
#include "decay/decay_uncertainty.h"
#include "plot/plot_routines.h"
#include "common/program_state.h"
#include "common/seams.h"
#include "exports/export_formats.h"
#include "common/sheet.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrel {

// What the main window needs from the world outside it; tests pass fakes.
struct Services {
    MessageBoxes& messages;
    EventPump& pump;
    SolverLauncher& launcher;
    QString workingFolder;  // the folder current at program start
    QString programFolder;  // where the program's own executable lies
    std::function<void()> quit;  // ends the program
    FileChooser* files = nullptr;  // where the graph export writes; none: the export does nothing
};

// The main window: the input sheet on the left (SheetEditor), the spectrum plot on the right, a
// menu bar above and a status line below them. The window keeps the commands, their buttons and
// the graph; the sheet's fields, their Enter chain and the typed Sheet are the editor's.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramState& state, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Empties the sheet and sets the defaults; runs at creation and on a confirmed reset.
    void startupSequence();
    // Hover texts on the beta rows whose branch the solver computes with a unique forbidden shape
    // or as the daughter's; empty clears them.
    void showBranchShapeHints(bool fromSheet = true);

    // Reads a saved result by its bare name into the state, the sheet and the graph.
    bool loadResult(const QString& bareName);

    // Writes a nuclide of the library into the sheet, after asking when the sheet holds data;
    // false when the user keeps the sheet. Nothing is computed.
    bool fillSheet(const SheetFill& fill);

    // A field of the sheet, or one of the two readouts (Text15, Text47).
    QLineEdit* field(const QString& name) const;
    SheetEditor* sheetEditor() const { return editor; }
    QPushButton* button(const QString& name) const;
    QAction* action(const QString& name) const;
    QWidget* clientArea() const { return client; }
    QLabel* statusText() const { return statusLabel; }
    QCheckBox* libraryPartChoice() const { return libraryPartBox; }
    LibraryWindow* library() const { return libraryWindow; }
    PlotArea* plotArea() const { return plot; }
    ResultBrowser* browser() const { return resultBrowser; }
    NotesWindow* notes() const { return notesWindow; }
    BitmapExportDialog* exporter() const { return bitmapExport; }
    ResultNotice* notice() const { return resultNotice; }
    ResultsPanel* results() const { return resultsPanel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onComputeClicked();  // Command1
    void onDisplayClicked();  // Command2
    void onLoadClicked();  // Command3: the saved-result browser
    void onExitClicked();  // Command4
    void onResetClicked();  // Command5
    void onRedrawClicked();  // Command6
    void onNotesClicked();  // Command7
    void onSaveImageClicked();  // Command8
    void onNewCalculationClicked();  // Command9
    void onPlotMouseMoved(float x, float y);
    void openLibrary();
    void copyGraph();
    void copyNumbers();
    void openResults();
    void exportGraph();
    void exportSpectrumFile();
    void showAbout();
    void toggleSigmaBand();
    void chooseMeasuredShapes();
    void chooseEvaluationShapes();
    void toggleExchange();

private:
    void buildLayout();
    void buildPlotSide();
    void buildMenus();
    void buildLanguageMenu();
    void chooseLanguage(Language language);
    void buildStatusBar();
    // Empties the graph, its readouts and the status line: nothing on screen may describe another
    // nuclide than the one the sheet will compute.
    void clearGraph();
    // The numbers of the spectrum shown (none: no spectrum, or `problem` says why it has none).
    void showReport(const std::optional<DecayReport>& report, const QString& problem = QString());
    void deleteSolverInput();
    PlotStatus drawWithScale();
    FineSpectrumGetter fineSpectrum();
    SigmaBandGetter sigmaBand();
    Sheet readSheet() const { return editor->readSheet(); }
    enum class ResultUse { Display, Load };
    // Reads a saved result into the state and draws it; Load also puts it into the sheet. Warns
    // with the use's own text and returns false when nothing was drawn.
    bool showResult(const QString& bareName, ResultUse use);
    std::string comboText() const;

    ProgramState& state;
    Services services;
    bool ending = false;

    QWidget* client = nullptr;  // everything but the menu and status bars, at its own fixed size
    QLabel* statusLabel = nullptr;
    std::map<QString, QAction*> actions;
    SheetEditor* editor = nullptr;
    QLineEdit* energyReadout = nullptr;
    QLineEdit* fluenceReadout = nullptr;

    QPushButton* computeButton = nullptr;
    QPushButton* displayButton = nullptr;
    QPushButton* loadButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* redrawButton = nullptr;
    QPushButton* notesButton = nullptr;
    QPushButton* saveImageButton = nullptr;
    QPushButton* newCalculationButton = nullptr;
    QRadioButton* logScaleOption = nullptr;
    QRadioButton* linearScaleOption = nullptr;
    QComboBox* axisMaximumCombo = nullptr;
    QComboBox* decadesCombo = nullptr;
    PlotArea* plot = nullptr;

    QPointer<ResultBrowser> resultBrowser;
    QPointer<NotesWindow> notesWindow;
    QPointer<BitmapExportDialog> bitmapExport;
    QPointer<ResultNotice> resultNotice;
    QPointer<ResultsPanel> resultsPanel;
    // The numbers of the spectrum shown, for the panel and the copy; empty with the graph.
    std::optional<DecayReport> shownReport;
    QString shownReportProblem;  // why a spectrum shown has no numbers
    QString shownResultFile;  // the result file the spectrum shown was read from
    FineSpectrumSource shownFine;  // its decay, for a curve finer than its points (plot/fine_curve.h)
    PointBandSource shownBand;  // its points' 1σ, for the band (decay/decay_uncertainty.h)
    std::string spectrumExportFormat = "csv";  // the name of the last format chosen, shown first next time
    qsizetype graphExportType = 0;  // the graph export's type last chosen (PNG, larger PNGs, SVG)
    QPointer<LibraryWindow> libraryWindow;
    std::unique_ptr<NuclideTable> nuclides;  // read on the library's first opening
    // The library's fill of the sheet, kept for the rows it adds beyond the sheet's fields (weaker
    // branches, further lines) and the data set they come from, which compute hands to the solver
    // with the sheet. Dropped when the sheet stops being that nuclide: another fill, a load, a
    // reset, or a new Z, A or decay mode typed.
    std::optional<SheetFill> libraryPart;
    void dropLibraryPart();
    // The box under the conversion lines that says what the library's part holds, with the choice
    // to compute it (on when filled).
    QCheckBox* libraryPartBox = nullptr;
    void showLibraryPart();
    // The physics the next compute asks for (the calculation menu, remembered in the settings),
    // named beside the status line when it is not the default.
    PhysicsChoices physics;
    QLabel* physicsLabel = nullptr;
    void buildCalculationMenu();
    void choosePhysics(PhysicsChoices chosen);
};

}  // namespace kestrel
