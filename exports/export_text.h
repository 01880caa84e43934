#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/export_data.h"
#include "exports/export_formats.h"

// The pieces every export shares, so each file states the same facts in the same words.
namespace kestrel {

// The shortest text that reads back as the same double, with a period for the decimal mark
// whatever the locale ("0.6617", "1e-05"); -0 is written as 0. Finite values only. For the data.
std::string numberText(double value);

// A number for a file's head, which a person reads: at most eight significant digits, so a sum
// that lost its last bit reads 1, not 0.999999999999999 ("1.0000058", "173.07123", "5.8e-06").
std::string headNumber(double value);

// keV to MeV, for the codes that take MeV: the decimal point of keV's shortest text moved by
// three places, so 1175.63 keV gives 1.17563 MeV (keV / 1000 would give 1.1756300000000002).
double mevOf(double keV);

enum class EnergyUnit { KeV, MeV };

// Whether a file with these options holds lines of that kind (photons only with all particles).
bool holdsKind(const ExportOptions& options, LineKind kind);
// The lines a source file draws from: those of the kinds it holds, with particles to draw.
std::vector<ExportLine> emittedLines(const ExportSpectrum& spectrum, const ExportOptions& options);
// The particles per decay a file holds: what a result per source particle is multiplied by to be
// one per decay.
double particlesPerDecayIn(const ExportSpectrum& spectrum, const ExportOptions& options);
// Why a source file of these options would be empty (no electrons, or no particles at all), if it would.
std::optional<LocalText> nothingToWrite(const ExportSpectrum& spectrum, const ExportOptions& options);
// An option set that holds every line, as CSV and JSON do.
ExportOptions everyParticle(ExportOptions options);

// "beta continuum (e-), conversion electrons (e-), X-rays (gamma)": what a file of these options
// holds of the spectrum, each with its particle.
std::string heldParticles(const ExportSpectrum& spectrum, const ExportOptions& options);

// The head of every file, one fact a line and without comment signs: program and version,
// nuclide, data source, the particles the file holds (and those it leaves out), units, particles
// and energy per decay of each kind, the branches and the lines. Energies in `unit`; numbers as
// headNumber writes them.
std::vector<std::string> describeSpectrum(const ExportSpectrum& spectrum, EnergyUnit unit,
                                          const ExportOptions& options);

// "e-" or "e+": the particle of the beta continuum.
std::string_view betaParticle(DecayMode mode);
// "e-" or "gamma": the particle of a line, as Geant4 names it.
std::string_view lineParticle(LineKind kind);
// "conversion", "Auger", "X-ray", "gamma": a line's kind in a head's words.
std::string_view lineKindWords(LineKind kind);

// Each character outside ASCII as one '?', for formats that must stay ASCII.
std::string asciiOnly(std::string_view text);

}  // namespace kestrel
