#include "calc/compute_sheet.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

#include "limits/input_limits.h"
#include "formats/input_sheet.h"
#include "common/number_format.h"
#include "common/numeric_value.h"

namespace kestrel {
namespace {

const std::string kResultSuffix = ".csv";

SheetOutcome refuse(const LocalText& message) { return {message, {}}; }

// The name becomes line 1 of a line-based file and the result file's name, so it must be a
// bare name that fits one line and one directory entry.
bool isUsableNuclideName(const std::string& name)
{
    if (!isSafeBareFileName(name)) return false;
    if (name.find_first_of("\r\n") != std::string::npos) return false;
    return name.size() + kResultSuffix.size() <= kMaxFileNameBytes;
}

// A count above the table size or beyond the range of a double would address rows that do not
// exist (or loop without end).
bool isCountWithin(double count, bool (*tooMany)(double)) { return std::isfinite(count) && !tooMany(count); }

template <std::size_t N>
void copyRows(const std::array<RowTexts, N>& rows, std::array<TableRow, N>& table)
{
    for (std::size_t r = 0; r < N; ++r) table[r] = {numericValue(rows[r].energy), numericValue(rows[r].ratio)};
}

// The rows a count selects: rows 1, 2, ... while the row number does not exceed it (2.5 selects
// two rows, a negative count none).
std::span<const TableRow> usedRows(std::span<const TableRow> table, double count)
{
    std::size_t n = 0;
    while (n < table.size() && static_cast<double>(n + 1) <= count) ++n;
    return table.first(n);
}

bool anyEnergyAboveLimit(std::span<const TableRow> rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const TableRow& row) { return energyAboveLimit(row.energyMeV); });
}

bool allFinite(std::span<const TableRow> rows)
{
    return std::all_of(rows.begin(), rows.end(), [](const TableRow& row) {
        return std::isfinite(row.energyMeV) && std::isfinite(row.ratioPercent);
    });
}

// The ratios the solver takes; beyond them a spectrum point could overflow.
bool ratiosWithin(std::span<const TableRow> rows)
{
    return std::all_of(rows.begin(), rows.end(),
                       [](const TableRow& row) { return std::fabs(row.ratioPercent) <= kMaxRatioPercent; });
}

// The solver's own reader judges the nucleus in the bytes it will be given (lines 2 to 4: whole
// numbers the correction tables cover); otherwise it would refuse after the notice had already
// promised a result file. The checks above leave nothing else for it to refuse.
bool solverTakesNucleus(const std::string& fileBytes)
{
    constexpr int kLastNucleusLine = 4;
    const ParsedInput parsed = parseInputSheet(fileBytes);
    const auto* error = std::get_if<InputError>(&parsed);
    return error == nullptr || error->line > kLastNucleusLine;
}

// A β row with an end point and a ratio, or a conversion line with a ratio, puts something in the
// spectrum; without one the result would be all zeros, which nothing can draw.
bool givesSpectrum(std::span<const TableRow> betaRows, std::span<const TableRow> conversionLines)
{
    const auto beta = [](const TableRow& row) { return row.energyMeV > 0.0 && row.ratioPercent != 0.0; };
    const auto line = [](const TableRow& row) { return row.ratioPercent != 0.0; };
    return std::any_of(betaRows.begin(), betaRows.end(), beta) ||
           std::any_of(conversionLines.begin(), conversionLines.end(), line);
}

// The library's further rows: a β branch or an electron line that puts something in the spectrum.
bool givesSpectrum(const SheetExtension& extension)
{
    return std::any_of(extension.branches.begin(), extension.branches.end(),
                       [](const ExtraBranch& b) { return b.endpointMeV > 0.0 && b.ratioPercent != 0.0; }) ||
           std::any_of(extension.lines.begin(), extension.lines.end(),
                       [](const ExtraLine& l) { return emitsElectron(l.kind) && l.ratioPercent != 0.0; });
}

void appendLine(std::string& out, const std::string& text)
{
    out += text;
    out += "\r\n";
}

// Rows keep every digit they hold: the patterns only set the layout of what they can show.
void appendRows(std::string& out, std::span<const TableRow> rows, double count)
{
    appendLine(out, countLineText(count));
    for (const TableRow& row : rows) {
        appendLine(out, formatPatternKeepingDigits(row.energyMeV, "00.000"));
        appendLine(out, formatPatternKeepingDigits(row.ratioPercent, "000.00"));
    }
}

}  // namespace

SheetOutcome computeSheet(const Sheet& sheet, ProgramState& state, const SheetExtension* extension)
{
    const double countNB = numericValue(sheet.betaCount);
    const double massA = numericValue(sheet.massNumber);
    const double atomicZ = numericValue(sheet.atomicNumber);
    // The product alone would miss a zero beside an infinity (0 × inf is NaN). A decay the library
    // filled may have no β branch at all (electron capture, α): its electrons stand beyond the sheet.
    const bool libraryDecay = extension && extension->dataSet;
    if (massA * atomicZ == 0 || massA == 0 || atomicZ == 0 || sheet.name.empty() ||
        (!libraryDecay && (countNB * massA * atomicZ == 0 || countNB == 0)))
        return refuse(kMissingItemsMessage);

    // Checked before resultFileName is set, so no later command ever opens a file by that name.
    if (!isUsableNuclideName(sheet.name)) return refuse(kUnusableNameMessage);
    state.resultFileName = sheet.name + kResultSuffix;

    const double daughterZ = daughterZFor(atomicZ, sheet.betaMinus);

    copyRows(sheet.betaRows, state.betaTable);
    if (!isCountWithin(countNB, tooManyBetaBranches)) return refuse(kBetaCountLimitMessage);
    const auto betaUsed = usedRows(state.betaTable, countNB);
    if (anyEnergyAboveLimit(betaUsed)) return refuse(kBetaEnergyLimitMessage);

    const double countNC = numericValue(sheet.conversionCount);
    copyRows(sheet.conversionRows, state.conversionTable);
    if (!isCountWithin(countNC, tooManyConversionLines)) return refuse(kConversionCountLimitMessage);
    const auto conversionUsed = usedRows(state.conversionTable, countNC);
    if (anyEnergyAboveLimit(conversionUsed)) return refuse(kConversionEnergyLimitMessage);

    // An overflowing field reads as infinity, which has no place in a numeric line.
    if (!std::isfinite(atomicZ) || !std::isfinite(massA) || !allFinite(betaUsed) || !allFinite(conversionUsed))
        return refuse(kTooLargeValueMessage);
    if (!ratiosWithin(betaUsed) || !ratiosWithin(conversionUsed)) return refuse(kTooLargeValueMessage);
    if (!givesSpectrum(betaUsed, conversionUsed) && !(extension && givesSpectrum(*extension)))
        return refuse(kNoSpectrumMessage);

    SheetOutcome outcome;
    std::string& out = outcome.fileBytes;
    appendLine(out, state.resultFileName);
    appendLine(out, formatPattern(atomicZ, "000.0"));
    appendLine(out, formatPattern(daughterZ, "000.0"));
    appendLine(out, formatPattern(massA, "000.0"));
    appendRows(out, betaUsed, countNB);
    appendRows(out, conversionUsed, countNC);
    if (extension) out += formatSheetExtension(*extension, "\r\n");
    if (!solverTakesNucleus(out)) return refuse(kUncomputableNucleusMessage);
    return outcome;
}

}  // namespace kestrel
