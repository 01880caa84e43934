#include <cmath>

#include "exports/export_formats.h"
#include "exports/export_text.h"

namespace kestrel {
namespace {

// RFC 4180: a field with a comma, quote or line break goes in quotes, its quotes doubled.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

// One table, so a script reads the file in one call (pandas.read_csv(name, comment="#")): the
// bins with their edges, the lines with their energy, each row naming its kind.
ExportResult csvExport(const ExportSpectrum& s, const ExportOptions& options)
{
    std::string out;
    for (const std::string& line : describeSpectrum(s, EnergyUnit::KeV, everyParticle(options))) out += "# " + line + "\n";
    out += "# one row a bin or a line: kind beta or positron, a bin [low_keV, high_keV) with its particles per decay\n";
    out += "# (the integral over the bin, not a density); kind ce, auger, xray or gamma, a line at energy_keV\n";
    out += "# sigma_per_decay: a bin's 1 sigma, empty where the data give none (and on the lines)\n";
    if (!s.binSigmaNote.empty()) out += "# " + s.binSigmaNote + "\n";
    out += "kind,low_keV,high_keV,energy_keV,per_decay,label,sigma_per_decay\n";
    const std::string bin = s.mode == DecayMode::BetaPlus ? "positron," : "beta,";
    for (std::size_t i = 0; i < s.binPerDecay.size(); ++i) {
        const bool sigma = i < s.binSigma.size() && !std::isnan(s.binSigma[i]);
        out += bin + numberText(s.edgesKeV[i]) + ',' + numberText(s.edgesKeV[i + 1]) + ",," +
            numberText(s.binPerDecay[i]) + ",," + (sigma ? numberText(s.binSigma[i]) : std::string()) + "\n";
    }
    for (const ExportLine& line : s.lines)
        out += std::string(lineKindCode(line.kind)) + ",,," + numberText(line.energyKeV) + ',' +
            numberText(line.perDecay) + ',' + csvField(line.label) + ",\n";
    return {out, {}};
}

}  // namespace kestrel
