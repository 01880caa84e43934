#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/export_data.h"
#include "files/atomic_file.h"
#include "translations/local_text.h"

// The export files: one table of formats, each row a format's names and its writer, a function
// from the spectrum and the options to the file. Everything that lists, names or writes a format
// (the command line's help and --export, the window's save dialog, --all's file names) reads this
// table; adding a format is one row here and its writer beside the others.
namespace kestrel {

// Which particles a file holds: the electrons (beta continuum, conversion and Auger lines), or
// also the photons (X-ray and gamma lines). CSV and JSON always list every line with its kind.
enum class ExportParticles { Electrons, All };

// A particle list is written to its file as it is drawn, so its size is bounded by the disk, not
// memory; this bound keeps one export within minutes and 280 MB.
inline constexpr std::uint64_t kMaxMcplParticles = 10'000'000;
// MCNP numbers its source distributions 1 to 999; a file uses at most five from the first.
inline constexpr int kMcnpDistributions = 5;
inline constexpr int kMaxMcnpDistribution = 999;
inline constexpr int kMaxMcnpFirst = kMaxMcnpDistribution - kMcnpDistributions + 1;

// Every format's options; each format reads the ones it uses (ExportFormat::uses).
struct ExportOptions {
    ExportParticles particles = ExportParticles::Electrons;
    std::uint64_t count = 1'000'000;  // a particle list's particles: 1 ... kMaxMcplParticles
    std::uint64_t seed = 1;  // the same seed gives the same particles on every machine
    bool gpsAppend = false;  // every GPS source added to the user's (/gps/source/add), none replaced
    int mcnpFirst = 1;  // the first MCNP distribution number: 1 ... kMaxMcnpFirst
};

// The options beyond the particles that a format reads, and whether the particles change it.
enum ExportOptionUse : unsigned {
    kUsesParticleList = 1u << 0,  // count and seed
    kUsesGpsAppend = 1u << 1,
    kUsesMcnpFirst = 1u << 2,
    kChoosesParticles = 1u << 3,  // electrons or all make two files (CSV and JSON list every line)
};

struct ExportResult {
    std::string bytes;
    LocalText error;  // why there are no bytes, for the user; empty on success
    bool ok() const { return error.empty(); }
};

// Where writing an export file stopped: the spectrum or the options refused (refusal), or the
// disk or the output did (write).
struct ExportFileResult {
    LocalText refusal;
    WriteResult write;
    bool ok() const { return refusal.empty() && write.ok(); }
};

using ExportBytesWriter = std::function<ExportResult(const ExportSpectrum&, const ExportOptions&)>;
// For a library that writes only to a named file: fills `file` (new and empty, its name ending in
// the format's fillEnding) and says how that went.
using ExportFileFiller =
    std::function<ExportFileResult(const ExportSpectrum&, const ExportOptions&, const std::filesystem::path& file)>;

struct ExportFormat {
    std::string name;  // as the command line takes it: "csv"
    std::string suffix;  // the file name's usual ending: ".csv"
    std::string title;  // for a save dialog's list of types; UTF-8, translated in the context "ExportFormats"
    ExportBytesWriter bytes;  // the writer: this one,
    ExportFileFiller fill;  // or this one
    std::string fillEnding;  // the ending the filler's library needs
    unsigned uses = 0;  // ExportOptionUse
    bool oneAtATime = false;  // its writer keeps state of the whole process: never two files at once
};

// Every format, in the order a user sees them: csv, gps, mcnp, mcpl, json, then any registered.
std::vector<const ExportFormat*> exportFormats();
const ExportFormat* exportFormatNamed(std::string_view name);
// Adds a format at the end of the table (a name already there is replaced in place); before any
// export runs, as at start or in a test.
const ExportFormat& registerExportFormat(ExportFormat format);
// Takes a registered format out of the table again (for tests); other rows stay where they are.
void unregisterExportFormat(std::string_view name);

// The names of the formats that use `option` (an ExportOptionUse), as a user types them: "mcpl".
std::vector<std::string> exportFormatsUsing(unsigned option);

// The writers. The text writers take a spectrum that passes exportSpectrumFault and refuse only
// what the options make empty (no particle in the file).
// CSV: a commented head, then one table of bins and lines (kind, low_keV, high_keV, energy_keV,
// per_decay, label): every bin, and every line with its kind.
ExportResult csvExport(const ExportSpectrum& spectrum, const ExportOptions& options);
// Geant4 / GATE General Particle Source macro: the continuum as a user energy histogram (upper
// bin edges in MeV, per-bin weights), each line a mono-energetic source (gamma for a photon), the
// sources' intensities their particles per decay. A Geant4 histogram holds at most
// kGpsHistogramPoints points, so a finer continuum is split into consecutive sources.
inline constexpr std::size_t kGpsHistogramPoints = 1024;
ExportResult gpsMacroExport(const ExportSpectrum& spectrum, const ExportOptions& options);
// MCNP SDEF cards: the continuum a histogram distribution (SI H / SP D), the electron lines and the
// photon lines each a discrete one (SI L / SP D), under a distribution of distributions or, with
// more than one particle, a particle distribution with the energy depending on it; ASCII within
// 80 columns.
ExportResult mcnpSdefExport(const ExportSpectrum& spectrum, const ExportOptions& options);
// JSON for scripts: nuclide, mode, branches, every line with its kind, the grid and its values, the totals.
ExportResult jsonExport(const ExportSpectrum& spectrum, const ExportOptions& options);
// MCPL particle list: options.count particles drawn from the spectrum (PDG 11 / -11 / 22, MeV,
// isotropic, at the origin, weight 1), written by libmcpl into `file` as they are drawn.
ExportFileResult mcplExport(const ExportSpectrum& spectrum, const ExportOptions& options,
                            const std::filesystem::path& file);

// The bytes of a format whose writer makes them, the spectrum checked first; a format that fills
// a named file is refused here (writeExportFile writes it).
ExportResult exportSpectrum(const ExportSpectrum& spectrum, const ExportFormat& format,
                            const ExportOptions& options = {});

// The file of that format at `path` through the program's one writer (files/atomic_file.h): the
// spectrum checked, the output opened (a link replaced, never written through; a read-only file
// kept; a device or pipe written to as a stream), then the writer's bytes written or its file
// filled, and the whole put in place. Nothing is computed for an output that cannot be opened.
ExportFileResult writeExportFile(const std::filesystem::path& path, const ExportSpectrum& spectrum,
                                 const ExportFormat& format, const ExportOptions& options = {});

}  // namespace kestrel
