// The uncertainties of a whole decay of the library, as the window computes them when it shows the
// decay: the numbers of the panel (decaySigmas) and the graph's band (pointSigmas); and the export
// files' bins. 137-Cs (3 branches), and 87-Br, the data set with the most β branches (136 up to
// 6 MeV, on one nucleus).
#include <benchmark/benchmark.h>

#include <variant>

#include "decay/decay_uncertainty.h"
#include "library/library_export.h"
#include "library/nuclide_library.h"
#include "solver/binned_emission.h"

namespace kestrel {
namespace {

const NuclideTable& library()
{
    static const NuclideTable table = std::get<NuclideTable>(loadNuclideLibrary(KESTREL_PROGRAM_FOLDER));
    return table;
}

const MeasuredShapeTable* measured()
{
    static const std::optional<MeasuredShapeTable> table =
        std::get<std::optional<MeasuredShapeTable>>(measuredShapesBeside(KESTREL_PROGRAM_FOLDER));
    return table ? &*table : nullptr;
}

DecayModel decayNamed(const char* name)
{
    const EvaluatedNuclide& n = library().nuclides[nuclidesNamed(library(), name).front()];
    return recognisedDecay(library(), measured(), libraryDecayFor(library(), n, false));
}

// What the window computes for a decay it shows: the panel's numbers and the band.
void BM_DecayUncertainty(benchmark::State& state, const char* name)
{
    const DecayModel decay = decayNamed(name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(decaySigmas(decay));
        benchmark::DoNotOptimize(pointSigmas(decay));
    }
}

// An export file's σ per bin, on binnedSpectrum's grid.
void BM_DecayBinSigmas(benchmark::State& state, const char* name)
{
    const DecayModel decay = decayNamed(name);
    const std::vector<double> edges = binnedSpectrum(electronScheme(decay)).edgesKeV;
    for (auto _ : state) benchmark::DoNotOptimize(binSigmas(decay, edges));
}

// The names are the benchmarks' labels, not expressions.
// clang-format off
BENCHMARK_CAPTURE(BM_DecayUncertainty, 137-Cs, "137-Cs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecayUncertainty, 87-Br, "87-Br")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecayBinSigmas, 137-Cs, "137-Cs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecayBinSigmas, 87-Br, "87-Br")->Unit(benchmark::kMillisecond);
// clang-format on

}  // namespace
}  // namespace kestrel
