#include "library/library_export.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "decay/decay_build.h"

namespace kestrel {

DecayModel recognisedDecay(const NuclideTable& table, const MeasuredShapeTable* measured, const LibraryDecay& decay)
{
    DecayModel model = decay.decay;
    recogniseShapes(model, &table, measured);
    return model;
}

ExportSpectrum librarySpectrum(const NuclideTable& table, const MeasuredShapeTable* measured, const LibraryDecay& decay)
{
    return exportSpectrumOf(recognisedDecay(table, measured, decay), table.source);
}

std::string libraryExportFileName(const NuclideTable& table, std::size_t index, Daughters daughters,
                                  const ExportFormat& format)
{
    const EvaluatedNuclide& n = table.nuclides[index];
    std::string name = n.name;
    if (const EvaluatedNuclide* daughter = daughters == Daughters::Secular ? secularDaughter(table, n) : nullptr)
        name += "+" + daughter->name;
    if (daughters == Daughters::Chain && decayChain(table, n).size() > 1) name += "+daughters";
    const bool bothModes = std::count_if(table.nuclides.begin(), table.nuclides.end(),
                                         [&](const EvaluatedNuclide& other) { return other.name == n.name; }) > 1;
    if (bothModes) name += std::string(".") + decayModeCode(n.mode);
    return name + format.suffix;
}

bool stopsEveryFile(const WriteResult& result)
{
    switch (result.error) {
    case WriteError::DiskFull:
    case WriteError::ReadOnlyDrive:
    case WriteError::FolderMissing:
    case WriteError::FolderNotWritable: return true;
    default: return false;
    }
}

LibraryExportOutcome exportLibrary(const NuclideTable& table, const MeasuredShapeTable* measured,
                                   const std::filesystem::path& folder, const ExportFormat& format,
                                   const ExportOptions& options, const PhysicsChoices& choices, Daughters daughters,
                                   unsigned threads)
{
    enum class Done { NotBegun, Written, NotFillable, Failed };
    removeStaleTemporaries(folder);
    const std::size_t count = table.nuclides.size();
    std::vector<Done> done(count, Done::NotBegun);
    std::vector<LibraryExportFailure> failures(count);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    // Each thread takes the next data set whole: its spectrum, its bytes and its file.
    const auto work = [&] {
        for (std::size_t i; !stop.load() && (i = next.fetch_add(1)) < count;) {
            const LibraryDecay decay = libraryDecayFor(table, table.nuclides[i], daughters);
            if (!decay.refusal.empty()) {
                done[i] = Done::NotFillable;
                continue;
            }
            const std::string file = libraryExportFileName(table, i, daughters, format);
            LibraryDecay chosen = decay;
            chosen.decay.choices = choices;
            auto spectrum = checkedExportSpectrum(recognisedDecay(table, measured, chosen), table.source);
            if (const auto* fault = std::get_if<LocalText>(&spectrum)) {
                done[i] = Done::Failed;
                failures[i] = {file, ExportFileResult{*fault, {}}};
                continue;
            }
            const ExportFileResult result =
                writeExportFile(folder / file, std::get<ExportSpectrum>(spectrum), format, options);
            if (result.ok()) {
                done[i] = Done::Written;
                continue;
            }
            done[i] = Done::Failed;
            failures[i] = {file, result};
            if (stopsEveryFile(result.write)) stop = true;
        }
    };
    if (format.oneAtATime) threads = 1;
    std::vector<std::thread> pool;
    const unsigned helpers =
        std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(count, 1))) - 1;
    for (unsigned t = 0; t < helpers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    LibraryExportOutcome outcome;
    outcome.stopped = stop.load();
    for (std::size_t i = 0; i < count; ++i) {
        switch (done[i]) {
        case Done::Written: ++outcome.written; break;
        case Done::NotFillable: ++outcome.notFillable; break;
        case Done::Failed: outcome.failures.push_back(std::move(failures[i])); break;
        case Done::NotBegun: break;
        }
    }
    return outcome;
}

}  // namespace kestrel
