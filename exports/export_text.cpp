#include "exports/export_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "exports/export_messages.h"
#include "solver/decimal_text.h"

namespace kestrel {
namespace {

constexpr LineKind kKinds[] = {LineKind::Conversion, LineKind::Auger, LineKind::XRay, LineKind::Gamma};

std::string energyText(double keV, EnergyUnit unit)
{
    return unit == EnergyUnit::KeV ? headNumber(keV) + " keV" : headNumber(mevOf(keV)) + " MeV";
}

// "conversion lines: energy, per decay, shell": the heading of a kind's lines.
std::string linesHeading(LineKind kind)
{
    switch (kind) {
    case LineKind::Conversion: return "conversion lines: energy, per decay, shell";
    case LineKind::Auger: return "Auger lines: energy, per decay, shell";
    case LineKind::XRay: return "X-ray lines: energy, per decay, line";
    case LineKind::Gamma: break;
    }
    return "gamma lines: energy, per decay";
}

std::string joined(const std::vector<std::string>& parts, std::string_view between)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? std::string(between) : std::string()) + parts[i];
    return out;
}

bool holdsLinesOf(const ExportSpectrum& s, LineKind kind)
{
    for (const ExportLine& line : s.lines)
        if (line.kind == kind) return true;
    return false;
}

std::string particlesOf(LineKind kind)
{
    const std::string particle = " (" + std::string(lineParticle(kind)) + ")";
    switch (kind) {
    case LineKind::Auger: return "Auger electrons" + particle;
    case LineKind::XRay: return "X-rays" + particle;
    case LineKind::Gamma: return "gamma rays" + particle;
    case LineKind::Conversion: break;
    }
    return "conversion electrons" + particle;
}

}  // namespace

std::string heldParticles(const ExportSpectrum& s, const ExportOptions& options)
{
    std::vector<std::string> held;
    if (s.totals.betaPerDecay > 0.0) held.push_back("beta continuum (" + std::string(betaParticle(s.mode)) + ")");
    for (LineKind kind : kKinds) {
        if (holdsLinesOf(s, kind) && holdsKind(options, kind)) held.push_back(particlesOf(kind));
    }
    return held.empty() ? std::string("none") : joined(held, ", ");
}

std::string numberText(double value)
{
    if (value == 0.0) return "0";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string headNumber(double value)
{
    if (value == 0.0) return "0";
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 8);
    return std::string(buffer.data(), result.ptr);
}

double mevOf(double keV) { return shiftedDecimal(keV, -3); }

std::string_view betaParticle(DecayMode mode) { return mode == DecayMode::BetaPlus ? "e+" : "e-"; }

std::string_view lineParticle(LineKind kind) { return emitsElectron(kind) ? "e-" : "gamma"; }

std::string_view lineKindWords(LineKind kind)
{
    switch (kind) {
    case LineKind::Auger: return "Auger";
    case LineKind::XRay: return "X-ray";
    case LineKind::Gamma: return "gamma";
    case LineKind::Conversion: break;
    }
    return "conversion";
}

bool holdsKind(const ExportOptions& options, LineKind kind)
{
    return emitsElectron(kind) || options.particles == ExportParticles::All;
}

std::vector<ExportLine> emittedLines(const ExportSpectrum& s, const ExportOptions& options)
{
    std::vector<ExportLine> lines;
    for (const ExportLine& line : s.lines) {
        if (line.perDecay > 0.0 && holdsKind(options, line.kind)) lines.push_back(line);
    }
    return lines;
}

double particlesPerDecayIn(const ExportSpectrum& s, const ExportOptions& options)
{
    return s.totals.electronsPerDecay + (options.particles == ExportParticles::All ? s.totals.photonsPerDecay : 0.0);
}

std::optional<LocalText> nothingToWrite(const ExportSpectrum& s, const ExportOptions& options)
{
    if (particlesPerDecayIn(s, options) > 0.0) return std::nullopt;
    return exportMessage(options.particles == ExportParticles::All ? ExportMessage::NoParticles
                                                                   : ExportMessage::NoElectrons);
}

ExportOptions everyParticle(ExportOptions options)
{
    options.particles = ExportParticles::All;
    return options;
}

std::vector<std::string> describeSpectrum(const ExportSpectrum& s, EnergyUnit unit, const ExportOptions& options)
{
    const bool plus = s.mode == DecayMode::BetaPlus;
    const bool photons = options.particles == ExportParticles::All &&
        (holdsLinesOf(s, LineKind::XRay) || holdsLinesOf(s, LineKind::Gamma));
    const ExportTotals& t = s.totals;
    const std::string unitName = unit == EnergyUnit::KeV ? "keV" : "MeV";
    const auto present = [&](LineKind kind) { return holdsLinesOf(s, kind); };
    std::vector<std::string> leftOut;
    for (LineKind kind : kKinds) {
        if (present(kind) && !holdsKind(options, kind)) leftOut.push_back(particlesOf(kind));
    }

    std::vector<std::string> lines{
        "Kestrel " + s.kestrelVersion + ": " + (s.mode == DecayMode::Alpha ? "alpha" : "beta") + "-decay " +
            (photons ? "electron and photon" : "electron") + " spectrum of " + s.nuclide + " (Z = " +
            std::to_string(s.z) + ", A = " + std::to_string(s.a) + "), " + decayModeCode(s.mode) + " decay",
        "data: " + s.dataSource,
        "physics: " + std::string(s.shapePolicy == "evaluation" ? "shapes as the evaluation gives their types"
                                                                : "shapes measured where published") +
            ", atomic exchange " + (s.exchange ? "on" : "off"),
        "particles: " + heldParticles(s, options),
    };
    for (const std::string& note : s.notes) lines.push_back("note: " + note);
    if (!leftOut.empty())
        lines.push_back("left out (electrons only): " + joined(leftOut, ", ") + ", " + headNumber(t.photonsPerDecay) +
                        " photons per decay");
    lines.push_back("units: energies in " + unitName + ", intensities in particles per decay");

    std::string electrons = std::string(plus ? "electrons and positrons per decay: " : "electrons per decay: ") +
        headNumber(t.electronsPerDecay) + " (beta " + headNumber(t.betaPerDecay) + ", conversion " +
        headNumber(t.conversionPerDecay);
    std::string energy = "energy per decay: " + energyText(t.electronEnergyKeVPerDecay, unit) + " (beta " +
        energyText(t.betaEnergyKeVPerDecay, unit) + ", conversion " + energyText(t.conversionEnergyKeVPerDecay, unit);
    if (t.augerPerDecay > 0.0) {
        electrons += ", Auger " + headNumber(t.augerPerDecay);
        energy += ", Auger " + energyText(t.augerEnergyKeVPerDecay, unit);
    }
    lines.push_back(electrons + ")");
    lines.push_back(energy + ")");
    if (t.photonsPerDecay > 0.0) {
        lines.push_back("photons per decay: " + headNumber(t.photonsPerDecay) + " (X-ray " + headNumber(t.xRayPerDecay) +
                        ", gamma " + headNumber(t.gammaPerDecay) + ")");
        lines.push_back("photon energy per decay: " + energyText(t.photonEnergyKeVPerDecay, unit) + " (X-ray " +
                        energyText(t.xRayEnergyKeVPerDecay, unit) + ", gamma " +
                        energyText(t.gammaEnergyKeVPerDecay, unit) + ")");
    }
    if (std::isfinite(s.evaluatedBetaEnergyKeVPerDecay))
        lines.push_back("beta energy per decay, evaluated (ENSDF): " + energyText(s.evaluatedBetaEnergyKeVPerDecay, unit) +
                        " (computed " + energyText(t.betaEnergyKeVPerDecay, unit) + ")");
    if (!s.branches.empty()) {
        lines.push_back("beta branches: end point, per decay, shape (source), mean computed, mean evaluated (ENSDF): "
                        "why they differ");
        for (const ExportBranch& b : s.branches) {
            std::string line = "  " + energyText(b.endpointKeV, unit) + ", " + headNumber(b.perDecay) + ", " + b.shape +
                " (" + b.shapeSource + "), " + energyText(b.meanKeV, unit) + ", " +
                (std::isfinite(b.evaluatedMeanKeV) ? energyText(b.evaluatedMeanKeV, unit) : std::string("none"));
            if (!b.difference.empty()) line += ": " + b.difference;
            lines.push_back(line);
        }
    }
    for (LineKind kind : kKinds) {
        if (!present(kind) || !holdsKind(options, kind)) continue;
        lines.push_back(linesHeading(kind));
        for (const ExportLine& l : s.lines) {
            if (l.kind != kind) continue;
            lines.push_back("  " + energyText(l.energyKeV, unit) + ", " + headNumber(l.perDecay) +
                            (l.label.empty() ? std::string() : ", " + l.label));
        }
    }
    return lines;
}

std::string asciiOnly(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else if ((byte & 0xC0) != 0x80)
            out += '?';  // a lead byte: one '?' per character
    }
    return out;
}

}  // namespace kestrel
