// Cost of the spectrum: one branch, a full input sheet and the whole sub_Kestrel process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "input_sheet.h"
#include "spectrum.h"

namespace {

using namespace kestrel;

void oneBranch(benchmark::State& state) {
    const NuclearConstants nc = makeNuclearConstants({55, 56, 137});
    for (auto _ : state) benchmark::DoNotOptimize(branchContribution(nc, {1.176, 100.0}));
}
BENCHMARK(oneBranch)->Unit(benchmark::kMicrosecond);

DecayScheme fullSheet() {
    DecayScheme scheme{{55, 56, 137}, {}, {}};
    for (int i = 1; i <= 15; ++i) scheme.branches.push_back({0.4 * i, 100.0 / 15});
    for (int j = 1; j <= 5; ++j) scheme.lines.push_back({0.1 * j, 1.0});
    return scheme;
}

void fullSheetSpectrum(benchmark::State& state) {
    const DecayScheme scheme = fullSheet();
    for (auto _ : state) benchmark::DoNotOptimize(computeSpectrum(scheme));
}
BENCHMARK(fullSheetSpectrum)->Unit(benchmark::kMicrosecond);

void wholeProcess(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "kestrel-solver-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "B2F.dat", std::ios::binary)
        << "137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n005.60\r\n"
           " 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n";
    const std::string command = "cd '" + folder.string() + "' && '" SUB_KESTREL_PATH "'";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("sub_Kestrel failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(wholeProcess)->Unit(benchmark::kMillisecond);

}  // namespace
