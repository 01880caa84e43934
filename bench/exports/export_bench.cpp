// The export files: one nuclide from the library's data to a file's bytes, the whole library as
// `kestrel --all` writes it, and against that the old road of one solver process per nuclide.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>

#include "library/library_export.h"
#include "library/nuclide_library.h"
#include "exports/export_formats.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

fs::path freshFolder(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// One nuclide's computing: its rows, the shapes recognised, the binned continuum, the bytes of a
// file. 137-Cs (3 branches, 4 lines); 90-Sr with 90-Y (two nuclei); 87-Br, the data set with the
// most branches (136 up to 6 MeV, on a grid of 595 bins).
void BM_ExportOneNuclide(benchmark::State& state, const char* name, bool withDaughter, const char* format)
{
    const EvaluatedNuclide& n = library().nuclides[nuclidesNamed(library(), name).front()];
    const ExportFormat& writer = *exportFormatNamed(format);
    for (auto _ : state) {
        const LibraryDecay decay = libraryDecayFor(library(), n, withDaughter);
        benchmark::DoNotOptimize(exportSpectrum(librarySpectrum(library(), measured(), decay), writer));
    }
}
// The names are the benchmarks' labels, not expressions.
// clang-format off
BENCHMARK_CAPTURE(BM_ExportOneNuclide, 137-Cs/csv, "137-Cs", false, "csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportOneNuclide, 137-Cs/gps, "137-Cs", false, "gps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportOneNuclide, 90-Sr+90-Y/mcnp, "90-Sr", true, "mcnp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExportOneNuclide, 87-Br/json, "87-Br", false, "json")->Unit(benchmark::kMillisecond);
// clang-format on

// A particle list of the window's default size: the drawing and libmcpl's file (streamed to its
// temporary and renamed), not the spectrum.
void BM_McplMillionParticles(benchmark::State& state)
{
    const LibraryDecay decay =
        libraryDecayFor(library(), library().nuclides[nuclidesNamed(library(), "137-Cs").front()], false);
    const ExportSpectrum spectrum = librarySpectrum(library(), measured(), decay);
    const fs::path folder = freshFolder("kestrel-mcpl-bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(writeExportFile(folder / "cs137.mcpl", spectrum, *exportFormatNamed("mcpl")));
    fs::remove_all(folder);
}
BENCHMARK(BM_McplMillionParticles)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every fillable data set into its CSV file, on all cores, the library already read.
void BM_ExportLibrary(benchmark::State& state)
{
    const fs::path folder = freshFolder("kestrel-export-bench");
    for (auto _ : state)
        benchmark::DoNotOptimize(exportLibrary(library(), measured(), folder, *exportFormatNamed("csv"), {}, {}, Daughters::None,
                                               std::thread::hardware_concurrency()));
    fs::remove_all(folder);
}
BENCHMARK(BM_ExportLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

double runTimed(const std::string& command)
{
    const auto began = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return status == 0 ? seconds : -1.0;
}

// The whole program: `kestrel --all --export csv -o DIR`, with no display.
void BM_ProgramAll(benchmark::State& state)
{
    const fs::path folder = freshFolder("kestrel-all-bench");
    const std::string command = "cd '" + folder.string() +
        "' && env -u DISPLAY -u QT_QPA_PLATFORM '" KESTREL_PATH "' --all --export csv -o spectra >/dev/null";
    for (auto _ : state) {
        const double seconds = runTimed(command);
        if (seconds < 0) state.SkipWithError("kestrel --all failed");
        state.SetIterationTime(seconds);
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_ProgramAll)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The road before: one sub_Kestrel process per fillable data set, on its sheet as the library
// fills it (15 branches and 5 lines at most), one after the other.
void BM_SolverProcessPerNuclide(benchmark::State& state)
{
    const fs::path folder = freshFolder("kestrel-solver-per-nuclide");
    std::vector<std::string> sheets;
    for (const EvaluatedNuclide& n : library().nuclides) {
        const SheetFill fill = sheetFillFor(library(), n, false);
        if (!fill.refusal.empty()) continue;
        std::string b2f = "n.csv\r\n" + std::to_string(fill.atomicNumber) + "\r\n" +
            std::to_string(fill.betaMinus ? fill.atomicNumber + 1 : fill.atomicNumber - 1) + "\r\n" +
            std::to_string(fill.massNumber) + "\r\n" + std::to_string(fill.branches.size()) + "\r\n";
        for (const FillRow& r : fill.branches)
            b2f += megaElectronVoltText(r.energyKeV) + "\r\n" + percentText(r.percentPerDecay) + "\r\n";
        b2f += std::to_string(fill.lines.size()) + "\r\n";
        for (const FillRow& r : fill.lines)
            b2f += megaElectronVoltText(r.energyKeV) + "\r\n" + percentText(r.percentPerDecay) + "\r\n";
        sheets.push_back(b2f);
    }
    const std::string command = "cd '" + folder.string() + "' && '" SUB_KESTREL_PATH "'";
    for (auto _ : state) {
        double total = 0.0;
        for (const std::string& sheet : sheets) {
            std::ofstream(folder / "B2F.dat", std::ios::binary) << sheet;
            const double seconds = runTimed(command);
            if (seconds < 0) {
                state.SkipWithError("sub_Kestrel failed");
                break;
            }
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    state.counters["processes"] = static_cast<double>(sheets.size());
    fs::remove_all(folder);
}
BENCHMARK(BM_SolverProcessPerNuclide)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel
