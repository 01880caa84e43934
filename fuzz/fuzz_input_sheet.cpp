// The solver's input "B2F.dat" as any bytes: the reader either refuses with a line and a reason
// or gives a sheet within the limits; a sheet is computed, written as a result file and read
// back by the result reader, which must get exactly what the solver wrote.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "formats/input_sheet.h"
#include "formats/result_file.h"
#include "results/result_reader.h"
#include "solver/beta_emission.h"

namespace {

using kestrel::fuzz::require;

// A branch costs about a millisecond; branches are independent, so two exercise the sum while
// the fuzzer keeps a useful pace. Conversion lines are cheap and all kept.
constexpr std::size_t kComputedBranches = 2;

int rowsFor(double count) { return count >= 1.0 ? static_cast<int>(std::floor(count)) : 0; }

// The result reader takes a subnormal text as 0; both are "nothing" on any plot.
bool sameValue(double written, double read)
{
    return written == read || (std::fabs(written) < DBL_MIN && std::fabs(read) < DBL_MIN);
}

void checkSheet(const kestrel::InputSheet& sheet)
{
    const auto& branches = sheet.scheme.branches;
    const auto& lines = sheet.scheme.lines;
    require(kestrel::isPlainFileName(sheet.resultFileName), "unsafe result file name accepted");
    require(branches.size() <= kestrel::kMaxBetaBranches && lines.size() <= kestrel::kMaxConversionLines,
            "more rows than the tables hold");
    require(static_cast<int>(branches.size()) == rowsFor(sheet.branchCount) &&
                static_cast<int>(lines.size()) == rowsFor(sheet.lineCount),
            "row count differs from the count line");
    for (const auto& b : branches)
        require(
            std::isfinite(b.endpointMeV) && std::isfinite(b.ratioPercent) && b.endpointMeV <= kestrel::kMaxEnergyMeV,
            "beta row outside the limits");
    for (const auto& l : lines)
        require(std::isfinite(l.energyMeV) && std::isfinite(l.ratioPercent) && l.energyMeV <= kestrel::kMaxEnergyMeV,
                "conversion row outside the limits");
}

kestrel::SpectrumPoints computeSome(const kestrel::InputSheet& sheet)
{
    kestrel::DecayScheme scheme = sheet.scheme;
    if (scheme.branches.size() > kComputedBranches) scheme.branches.resize(kComputedBranches);
    return kestrel::computeSpectrum(scheme);
}

void checkRoundTrip(const kestrel::InputSheet& sheet, const kestrel::SpectrumPoints& points)
{
    std::istringstream file(kestrel::formatResult(sheet, points));
    const kestrel::ResultRead read = kestrel::readResult(file);
    require(read.ok(), "the result reader refuses a file the solver wrote:", kestrel::describe(read.failure));
    const std::vector<double> written = {sheet.parentZ, sheet.daughterZ, sheet.massNumber, sheet.branchCount,
                                         sheet.lineCount};
    const std::vector<double> header = {read.atomicNumber, read.daughterAtomicNumber, read.massNumber, read.betaCount,
                                        read.conversionCount};
    require(header == written, "header read back differently");
    require(read.betaValues.size() == 2 * sheet.scheme.branches.size() &&
                read.conversionValues.size() == 2 * sheet.scheme.lines.size(),
            "table rows read back differently");
    for (std::size_t i = 0; i < sheet.scheme.branches.size(); ++i)
        require(sameValue(sheet.scheme.branches[i].endpointMeV, read.betaValues[2 * i]) &&
                    sameValue(sheet.scheme.branches[i].ratioPercent, read.betaValues[2 * i + 1]),
                "beta row read back differently");
    for (std::size_t i = 0; i < sheet.scheme.lines.size(); ++i)
        require(sameValue(sheet.scheme.lines[i].energyMeV, read.conversionValues[2 * i]) &&
                    sameValue(sheet.scheme.lines[i].ratioPercent, read.conversionValues[2 * i + 1]),
                "conversion row read back differently");
    for (int k = 0; k < kestrel::kPointCount; ++k)
        require(sameValue(points[k], read.spectrumValues[k]), "spectrum point read back differently");
    // The extension after the points reads back as the sheet had it.
    kestrel::LineReader rest(read.extensionText);
    const auto extension = kestrel::parseSheetExtension(rest, sheet.scheme.branches.size(), sheet.scheme.lines.size());
    require(std::holds_alternative<kestrel::SheetExtension>(extension), "the result's extension is refused");
    require(kestrel::formatSheetExtension(std::get<kestrel::SheetExtension>(extension), "\n") ==
                kestrel::formatSheetExtension(sheet.extension, "\n"),
            "the extension read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kestrel::ParsedInput parsed = kestrel::parseInputSheet(bytes);
    if (const auto* error = std::get_if<kestrel::InputError>(&parsed)) {
        const auto lineCount = std::count(bytes.begin(), bytes.end(), '\n') + 1;
        require(error->line >= 1 && error->line <= lineCount + 1, "refusal names a line that is not there",
                error->reason.japanese().c_str());
        require(!error->reason.empty(), "refusal without a reason");
        return 0;
    }
    const auto& sheet = std::get<kestrel::InputSheet>(parsed);
    checkSheet(sheet);
    const kestrel::SpectrumPoints points = computeSome(sheet);
    for (double p : points) require(std::isfinite(p), "non-finite spectrum point");
    checkRoundTrip(sheet, points);
    return 0;
}
