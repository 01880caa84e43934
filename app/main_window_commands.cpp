// The commands of the main window: each takes the sheet's texts, calls plain logic, and sets the
// buttons and windows as the users expect.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "calc/compute_run.h"
#include "app/main_window.h"

#include "calc/branch_shape_hints.h"
#include "data/branch_shapes.h"
#include "results/decay_numbers.h"
#include "results/decay_report.h"
#include "results/emission_summary.h"
#include "results/result_browser.h"
#include "dialogs/notes_window.h"
#include "dialogs/bitmap_export_dialog.h"
#include "dialogs/result_notice.h"
#include "common/numeric_value.h"
#include "plot/plot_area.h"
#include "plot/plot_routines.h"
#include "plot/plot_scales.h"
#include "plot/redraw.h"
#include "results/result_messages.h"
#include "results/result_reader.h"
#include "results/result_sheet.h"
#include "common/translated_text.h"

namespace kestrel {

// Reads the sheet, decides whether the library part goes with it, and adds the calculation menu's
// choices. Only when runCompute reports Started does it disable Compute, refresh the row hints and
// show the notice naming state.resultFileName. Any other outcome leaves the window as it was.
void MainWindow::onComputeClicked()
{
    const Sheet sheet = readSheet();
    // The library's part goes along unless its box says not to; the sheet alone is then computed as typed.
    const bool withPart = libraryPart && (libraryPartBox->isHidden() || libraryPartBox->isChecked());
    // With no library part, or its box unticked, the extension is left empty and runCompute
    // receives nullptr.
    std::optional<SheetExtension> extension =
        withPart ? std::optional(libraryExtension(*libraryPart, sheet)) : std::nullopt;
    // The calculation menu's choices, only where they are not the default: a typed sheet computed
    // with the defaults writes its file as it always has.
    if (!physics.isDefault()) {
        // A typed sheet with non-default physics gets an empty extension just to carry the
        // choices, and only the choices that differ from the default are written into it.
        if (!extension) extension.emplace();
        if (physics.shapes != ShapePolicy::Measured) extension->shapePolicy = physics.shapes;
        if (!physics.exchange) extension->exchange = false;
    }
    if (runCompute(sheet, extension ? &*extension : nullptr, state, services.workingFolder, services.programFolder,
                   services.messages, services.pump, services.launcher) != ComputeOutcome::Started)
        return;
    // Compute stays disabled after a start; fillSheet is what enables it again for a new sheet.
    computeButton->setEnabled(false);
    showBranchShapeHints();
    // The notice window is created once, parented to the main window, and reused on every later
    // compute.
    if (!resultNotice) resultNotice = new ResultNotice(this);
    resultNotice->showNotice(QString::fromStdString(state.resultFileName));
}

// The hint list starts empty and is filled only when fromSheet is true, the sheet's atomic and
// mass numbers give a transition, and the program folder holds table or measured shapes for it. In
// every other case the editor receives an empty list, which clears the hints; fillSheet passes
// false for exactly that.
void MainWindow::showBranchShapeHints(bool fromSheet)
{
    std::vector<LocalText> hints;
    const Sheet sheet = readSheet();
    const auto nucleus =
        sheetTransition(numericValue(sheet.atomicNumber), numericValue(sheet.massNumber), sheet.betaMinus);
    if (fromSheet && nucleus) {
        const SheetNuclideData data = nuclideDataFor(services.programFolder.toStdString(), *nucleus);
        if (data.table || data.measured) {
            const double count = numericValue(sheet.betaCount);
            std::vector<double> endpointsMeV;
            // A row is taken while its 1-based index is at most the beta count, and never past the
            // rows present. A count of 2.5 with five rows takes rows 1 and 2, because 3 > 2.5.
            for (std::size_t r = 0; r < sheet.betaRows.size() && static_cast<double>(r + 1) <= count; ++r)
                endpointsMeV.push_back(numericValue(sheet.betaRows[r].energy));
            // Whichever source the nuclide lacks is passed as nullptr.
            hints = branchShapeHints(data.table ? &*data.table : nullptr, data.measured ? &*data.measured : nullptr,
                                     *nucleus, endpointsMeV);
        }
    }
    std::vector<QString> texts;
    for (const LocalText& hint : hints) texts.push_back(translated(hint));
    editor->setBetaRowHints(texts);
}

// Returns the axis maximum as typed. The plot receives this through a callback, so it reads the
// text when it draws rather than when the callback is made.
std::string MainWindow::comboText() const { return axisMaximumCombo->currentText().toStdString(); }

PlotStatus MainWindow::drawWithScale()
{
    return plot->drawSpectrum(state, services.pump, [this] { return comboText(); }, fineSpectrum(), sigmaBand());
}

FineSpectrumGetter MainWindow::fineSpectrum()
{
    // The lambda reads shownFine each time it is called. A getter handed out earlier therefore
    // sees whatever showResult stored later.
    return [this] { return shownFine.get(); };
}

SigmaBandGetter MainWindow::sigmaBand()
{
    return [this] { return shownBand.get(); };
}

// Reads the result file, applies it to state, and on success fills the combo, the sheet (Load
// only), the title and the report, then draws. A read failure or any non-Ok draw status becomes a
// warning and returns false, and shownResultFile then keeps its previous name.
bool MainWindow::showResult(const QString& bareName, ResultUse use)
{
    ResultRead read = readResultIn(services.workingFolder, bareName);
    // This runs before ok() is checked, so state takes the read even when it failed.
    applyToState(read, state);
    // Whatever the drawing meets from now on is this read's spectrum: never a fine curve of another.
    shownFine = {};
    shownBand = {};
    std::optional<LocalText> reason;
    if (!read.ok()) reason = readFailureReason(read.failure);
    const QString name = nuclideNameFromFileName(bareName);
    // This empty text is never shown: if the read fails, a reason is set and the function returns
    // before reaching the report.
    std::variant<DecayReport, LocalText> reported = LocalText{};
    if (read.ok()) {
        axisMaximumCombo->setEditText(combo1Text(read));
        // Display leaves the sheet as typed, because the sheet's own name chose the file.
        if (use == ResultUse::Load) editor->writeSheet(loadedSheet(read, bareName));
        state.graphTitle = name.toStdString();
        reported = reportResult(name.toStdString(), read, services.programFolder.toStdString());
        // The decay behind the points, for a curve finer than they are over a short axis.
        if (const auto* report = std::get_if<DecayReport>(&reported)) {
            // The fine curve and the band exist only when the decay could be reported; otherwise
            // they stay cleared from above, and drawing uses the points alone.
            shownFine = FineSpectrumSource(electronScheme(report->decay), read.spectrumValues);
            shownBand = PointBandSource(report->decay, read.spectrumValues);
        }
        services.pump.processPendingEvents();
        // The drawing runs even when the report is only a text; each failing status maps to its
        // own reason.
        switch (drawWithScale()) {
        case PlotStatus::Ok: break;
        case PlotStatus::NoPositiveValue: reason = kNothingToDrawText; break;
        case PlotStatus::InfiniteValue: reason = kInfiniteValueText; break;
        case PlotStatus::ZeroAxisMaximum: reason = kBadAxisMaximumText; break;
        }
    }
    if (reason) {
        // The heading depends on how the result was reached, and the reason goes on the second
        // line.
        const LocalText& failure = use == ResultUse::Load ? kLoadFailedText : kDisplayFailedText;
        services.messages.show(translated(failure) + "\n" + translated(*reason), MessageStyle::Warning);
        return false;
    }
    // Set only on success; exportSpectrumFile uses it to guard the solver's file and to name the
    // source.
    shownResultFile = bareName;
    if (auto* report = std::get_if<DecayReport>(&reported); report && decayNumbersFault(*report))
        reported = *decayNumbersFault(*report);  // a negative ratio draws, but gives no numbers per decay
    if (auto* report = std::get_if<DecayReport>(&reported)) {
        showReport(std::move(*report));
        // Read back from shownReport, because showReport has just stored the report there.
        statusLabel->setText(withStatusNote(decayStatusText(*shownReport), betaSumNote(read, name)));
    } else {
        showReport(std::nullopt, translated(std::get<LocalText>(reported)));
        statusLabel->setText(spectrumStatusText(read, name));
    }
    return true;
}

// The report and the problem are stored even while the panel does not exist yet, so openResults
// can show them when it first creates the panel.
void MainWindow::showReport(const std::optional<DecayReport>& report, const QString& problem)
{
    shownReport = report;
    shownReportProblem = problem;
    if (!resultsPanel) return;
    if (report)
        resultsPanel->showReport(*report);
    else
        resultsPanel->clearReport(problem);
}

void MainWindow::onDisplayClicked()
{
    // The file name is the sheet's name plus ".csv", stored in state before reading. For a name of
    // 137-Cs, the file is 137-Cs.csv.
    state.resultFileName = readSheet().name + ".csv";
    if (!showResult(QString::fromStdString(state.resultFileName), ResultUse::Display)) {
        // On failure the focus goes to the name field, where the wrong name would be typed.
        editor->nameField()->setFocus();
        return;
    }
    // After a display the graph can be redrawn and saved, while Display itself stays off until
    // re-enabled.
    redrawButton->setEnabled(true);
    saveImageButton->setEnabled(true);
    displayButton->setEnabled(false);
}

bool MainWindow::loadResult(const QString& bareName)
{
    // An empty name, meaning nothing was selected in the browser, warns and returns false to the
    // browser.
    if (bareName.isEmpty()) {
        services.messages.show(translated(kSelectFileText), MessageStyle::Warning);
        return false;
    }
    if (!showResult(bareName, ResultUse::Load)) return false;
    libraryPart.reset();  // the sheet now holds the loaded result
    showLibraryPart();
    showBranchShapeHints();
    // A loaded result cannot be computed or displayed again from the sheet; only redraw and image
    // saving stay available.
    for (QPushButton* b : {computeButton, displayButton, newCalculationButton}) b->setEnabled(false);
    for (QPushButton* b : {redrawButton, saveImageButton}) b->setEnabled(true);
    return true;
}

void MainWindow::onLoadClicked()
{
    // Created once; the browser calls loadResult and receives its bool.
    if (!resultBrowser)
        resultBrowser = new ResultBrowser(
            services.workingFolder, services.messages, [this](const QString& bareName) { return loadResult(bareName); },
            this);
    resultBrowser->openBrowser();
}

void MainWindow::onRedrawClicked()
{
    // Focus moves to Reset only when the redraw reports success.
    if (plot->redraw(state, services.messages, [this] { return comboText(); }, fineSpectrum(), sigmaBand()))
        resetButton->setFocus();
}

void MainWindow::onNotesClicked()
{
    if (!notesWindow) notesWindow = new NotesWindow(this);
    notesWindow->openNotes();
}

void MainWindow::onSaveImageClicked()
{
    // Created once. Its lambdas take the canvas image and the name field's text at the moment of
    // export, not at creation.
    if (!bitmapExport)
        bitmapExport = new BitmapExportDialog(
            services.workingFolder, services.messages, [this] { return plot->canvas().image(); },
            [this] { return editor->nameField()->text(); }, this);
    bitmapExport->openExport();
}

void MainWindow::onPlotMouseMoved(float x, float y)
{
    // The readout is worked out from state and the plot's view at x, y, then applied to the plot
    // before the two fields are updated.
    const CursorReadout readout = cursorReadoutAt(state, plot->view(), x, y);
    plot->applyReadout(readout);
    // Most of a readout event is the fields relaying out their text; a text that stays (the fluence
    // over one 2 keV slot, both outside the graph) costs nothing.
    const auto show = [](QLineEdit* field, std::string_view text) {
        // The text is wrapped as Latin-1 without building a QString, and setText runs only when
        // the shown text differs.
        const QLatin1StringView latin1(text.data(), static_cast<qsizetype>(text.size()));
        if (field->text() != latin1) field->setText(latin1);
    };
    show(energyReadout, readout.energyText.view());
    show(fluenceReadout, readout.fluenceText.view());
}

}  // namespace kestrel
