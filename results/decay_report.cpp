#include "results/decay_report.h"

#include <cmath>
#include <utility>

#include "data/branch_shapes.h"
#include "decay/decay_build.h"
#include "formats/sheet_extension.h"

namespace kestrel {
namespace {

std::optional<int> wholeNumber(double value)
{
    if (!(std::abs(value) <= 1000.0) || value != std::floor(value)) return std::nullopt;
    return static_cast<int>(value);
}

LocalText reportText(const char* source, std::vector<std::string> values = {}, std::vector<LocalText> nested = {})
{
    return {"DecayReport", source, std::move(values), std::move(nested)};
}

}  // namespace

std::optional<DecayScheme> schemeOfResult(const ResultRead& read)
{
    const auto z = wholeNumber(read.atomicNumber);
    const auto zd = wholeNumber(read.daughterAtomicNumber);
    const auto a = wholeNumber(read.massNumber);
    if (!z || !zd || !a) return std::nullopt;
    DecayScheme scheme;
    scheme.transition = Transition{*z, *zd, *a};
    if (!isComputable(scheme.transition)) return std::nullopt;
    for (int row = 0; row < read.betaRowsRead(); ++row)
        scheme.branches.push_back({read.betaValues[2 * row], read.betaValues[2 * row + 1]});
    for (int row = 0; row < read.conversionRowsRead(); ++row)
        scheme.lines.push_back({read.conversionValues[2 * row], read.conversionValues[2 * row + 1]});
    return scheme;
}

std::variant<DecayReport, LocalText> reportResult(const std::string& name, const ResultRead& read,
                                                  const std::string& programFolder)
{
    const auto scheme = schemeOfResult(read);
    if (!scheme)
        return reportText(QT_TRANSLATE_NOOP("DecayReport", "この結果ファイルの核種は計算できないため、数値を出せません。"));
    if (read.extensionText.size() > kMaxResultExtensionBytes)
        return reportText(QT_TRANSLATE_NOOP("DecayReport", "結果ファイルの点の後が長すぎるため、数値を出せません。"));
    // The lines after the points are numbered as the file numbers them.
    const int firstLine = 6 + read.betaRowsRead() + read.conversionRowsRead() + kPointCount;
    LineReader lines(read.extensionText, firstLine);
    auto extension = parseSheetExtension(lines, scheme->branches.size(), scheme->lines.size());
    if (const auto* fault = std::get_if<LineFault>(&extension))
        return reportText(QT_TRANSLATE_NOOP("DecayReport", "結果ファイルの %1 行目が読めないため、数値を出せません: %2"),
                          {std::to_string(fault->line)}, {fault->reason});
    InputSheet sheet;
    sheet.scheme = *scheme;
    sheet.extension = std::get<SheetExtension>(std::move(extension));
    const SheetNuclideData data = nuclideDataFor(programFolder, nuclidesToRecognise(sheet));
    const NuclideTable* table = data.table ? &*data.table : nullptr;
    const MeasuredShapeTable* measured = data.measured ? &*data.measured : nullptr;
    auto built = decayOfSheet(name, sheet.scheme, sheet.extension, table, measured);
    if (const auto* refused = std::get_if<ShapeRefusal>(&built))
        return reportText(QT_TRANSLATE_NOOP("DecayReport", "結果ファイルの %1 行目が読めないため、数値を出せません: %2"),
                          {std::to_string(refused->line)}, {refused->reason});
    DecayReport report = reportOf(std::get<DecayModel>(std::move(built)));
    if (data.fault) report.dataFault = *data.fault;
    return report;
}

}  // namespace kestrel
