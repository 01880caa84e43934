// The nuclide data file as any bytes: the reader refuses with a line inside the text or gives
// data sets within the format's promises; the filtered reading and the solver's start-up path on
// the same bytes as a file agree with the whole one (sealed by a checksum line or not: inputs
// ending in a valid one are rare, so each input is also tried sealed), and a branch lookup on
// whatever was read stays within the table.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

#include "fuzz/fuzz_check.h"
#include "limits/input_limits.h"
#include "data/nuclide_data.h"
#include "data/branch_recognition.h"

namespace {

using kestrel::fuzz::require;

std::vector<std::string> namesOf(const kestrel::NuclideTable& table)
{
    std::vector<std::string> names;
    for (const auto& n : table.nuclides) names.push_back(n.name);
    return names;
}

// The start-up path reads a file; it must refuse as the whole read does or agree with it.
void checkStartUpPath(std::string_view text, const std::array<std::pair<int, int>, 2>& pairs,
                      const std::variant<kestrel::NuclideTable, kestrel::NuclideTableError>& whole,
                      const std::vector<std::string>& expected)
{
    // In memory where the system offers it: a file on disk per input would slow the search tenfold.
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        return (folder / ("kestrel-fuzz-nuclides-" + std::to_string(::getpid()))).string();
    }();
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    const auto read = kestrel::readNuclideTableFor(path, pairs);
    std::remove(path.c_str());
    if (const auto* error = std::get_if<kestrel::NuclideTableError>(&read)) {
        const auto* wholeError = std::get_if<kestrel::NuclideTableError>(&whole);
        require(wholeError && wholeError->line == error->line && wholeError->reason == error->reason,
                "start-up path refuses unlike the whole read");
        return;
    }
    if (std::holds_alternative<kestrel::NuclideTable>(whole))
        require(namesOf(std::get<kestrel::NuclideTable>(read)) == expected, "start-up path differs from the whole");
}

// Unknown (NaN) or a finite number from 0.
bool sigmaOk(double sigma) { return std::isnan(sigma) || (std::isfinite(sigma) && sigma >= 0.0); }

void checkTable(const kestrel::NuclideTable& table)
{
    for (const kestrel::EvaluatedNuclide& n : table.nuclides) {
        const bool alpha = n.mode == kestrel::DecayMode::Alpha;
        require(alpha ? n.daughterZ == n.z - 2 && n.branches.empty()
                      : n.daughterZ == kestrel::daughterZFor(n.z, n.mode == kestrel::DecayMode::BetaMinus),
                "daughter Z");
        require(n.modeBranchingPercent >= 0.0 && n.modeBranchingPercent <= 100.0, "branching");
        require(sigmaOk(n.halfLifeSigmaSeconds) && sigmaOk(n.normalisation.branchesSigma) &&
                    sigmaOk(n.normalisation.linesSigma) && sigmaOk(n.normalisation.modeBranchingSigma),
                "data set uncertainties");
        require(!n.branches.empty() || !n.lines.empty() || !n.notes.empty(), "an empty data set");
        double sum = 0.0;
        for (const kestrel::EvaluatedBranch& b : n.branches) {
            require(std::isfinite(b.endpointKeV) && b.endpointKeV > 0.0, "end point");
            require(std::isfinite(b.percentPerDecay) && b.percentPerDecay >= 0.0, "intensity");
            require(b.shape == kestrel::shapeOfType(b.type), "shape of type");
            require(sigmaOk(b.endpointSigmaKeV) && sigmaOk(b.percentSigma) && sigmaOk(b.meanSigmaKeV), "uncertainties");
            sum += b.percentPerDecay;
        }
        require(sum <= n.modeBranchingPercent * 1.01 * (1 + 1e-12), "branches beyond the data set's decays");
        for (const kestrel::EvaluatedLine& l : n.lines) {
            require(std::isfinite(l.energyKeV) && l.energyKeV > 0.0 && std::isfinite(l.percentPerDecay) &&
                        l.percentPerDecay >= 0.0,
                    "line");
            require(sigmaOk(l.percentSigma) && sigmaOk(l.coefficientSigma), "line uncertainties");
            require(l.kind == kestrel::LineKind::Conversion || l.coefficientSigma == 0.0, "a coefficient of no conversion");
        }
        for (const kestrel::DataNote& note : n.notes) {
            require(kestrel::isKnownDataNote(note.code, note.values.size()), "an unknown note");
            require(!kestrel::dataNoteText(n.name, note).japanese().empty(), "a note without text");
        }
    }
}

}  // namespace

// Whether the whole read accepts the text, after checking every reading of it.
bool checkText(std::string_view text);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Sealed as the generator seals its output, an accepted text must read the same: the start-up
    // path then trusts what it does not parse. (A damaged text sealed on purpose is the one case
    // the two readers may judge apart; the generator's output is checked whole by the tests.)
    if (checkText(text) && !text.empty() && text.back() == '\n')
        checkText(std::string(text) + "# checksum " + kestrel::nuclideDataChecksum(text) + "\n");
    return 0;
}

bool checkText(std::string_view text)
{
    const auto whole = kestrel::parseNuclideTable(text);
    if (const auto* error = std::get_if<kestrel::NuclideTableError>(&whole)) {
        require(error->line >= 1 && !error->reason.empty(), "error without a line");
        checkStartUpPath(text, kestrel::nuclidesToRecognise({55, 56, 137}), whole, {});
        return false;
    }
    const auto& table = std::get<kestrel::NuclideTable>(whole);
    checkTable(table);

    // A sheet is a beta decay: an alpha data set first stands for none.
    const kestrel::Transition sheet = table.nuclides.empty() || table.nuclides[0].mode == kestrel::DecayMode::Alpha
        ? kestrel::Transition{55, 56, 137}
        : kestrel::Transition{table.nuclides[0].z, table.nuclides[0].daughterZ, table.nuclides[0].a};
    const auto pairs = kestrel::nuclidesToRecognise(sheet);
    const auto some = kestrel::parseNuclideTableFor(text, pairs);
    require(std::holds_alternative<kestrel::NuclideTable>(some), "filtered reading refuses what the whole accepts");
    std::vector<std::string> expected, got;
    for (const auto& n : table.nuclides)
        if (std::pair{n.z, n.a} == pairs[0] || std::pair{n.z, n.a} == pairs[1]) expected.push_back(n.name);
    for (const auto& n : std::get<kestrel::NuclideTable>(some).nuclides) got.push_back(n.name);
    require(expected == got, "filtered reading differs from the whole");
    checkStartUpPath(text, pairs, whole, expected);

    for (const auto& n : table.nuclides)
        for (const auto& b : n.branches) {
            const kestrel::RecognisedBranch r = kestrel::recogniseBranch(table, sheet, b.endpointKeV);
            require(r.source != kestrel::ShapeSource::Default || r.shape == kestrel::BetaShape::Allowed,
                    "a shape without a source");
        }
    return true;
}
