#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "exports/export_data.h"
#include "exports/export_formats.h"

// Small readers of each export format's own grammar, so a test reads a file as the program that
// takes it would: CSV with quoted fields, the GPS commands with their source list, MCNP cards
// with continuation lines and 80 columns, JSON by a strict minimal parser, MCPL through libmcpl.
namespace kestrel::test {

struct ReadBack {
    std::string head;  // the comments (or for JSON its describing fields), one fact a line
    bool mev = false;  // energies below in MeV, else keV
    std::vector<double> edges;
    std::vector<double> binPerDecay;
    // CSV and JSON: each bin's 1σ as the file gives it, NaN where it gives none (an empty field, null).
    std::vector<double> binSigma;
    std::vector<ExportLine> lines;  // kind and label only where the format carries them
    std::vector<std::string> lineParticles;  // each line's particle ("e-", "gamma") where the format names it
    std::string betaParticle;  // "e-" or "e+", as the format names the continuum's particle
    bool appends = false;  // GPS: every source added, the first one of a new GPS left as it was
    std::vector<int> distributions;  // MCNP: the numbers of the distributions, as the SI cards give them
    // MCPL only: the particles as stored.
    struct Particle {
        int pdg;
        float energyMeV;
    };
    std::vector<Particle> particles;
};

ReadBack readCsv(const std::string& bytes);
ReadBack readGpsMacro(const std::string& bytes);
ReadBack readMcnpCards(const std::string& bytes);
ReadBack readJson(const std::string& bytes);
ReadBack readMcpl(const std::string& bytes, const std::string& scratchFile);
// A file of any format of the export table by its reader (the readers above, by the format's
// name); a format without a reader fails the test.
ReadBack readExportFile(const ExportFormat& format, const std::filesystem::path& file);
// The particles of an MCPL file as the mcpltool program lists them (its listing keeps five digits of
// the energy); fails the test and returns what it read where the tool fails or lists no columns.
std::vector<ReadBack::Particle> listMcplWithTool(const std::string& file);

// A strict JSON value, for the escaping test.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    // Initialised here: otherwise clang with libstdc++ asks whether Json, still incomplete here, is
    // default constructible, and refuses the member.
    std::vector<std::pair<std::string, Json>> members{};
    const Json& operator[](const std::string& key) const;
};
// Fails the test (and returns null) on anything RFC 8259 does not allow.
Json parseJson(const std::string& text);

}  // namespace kestrel::test
