#include <cmath>
#include <cstdio>

#include "exports/export_formats.h"
#include "exports/export_text.h"

namespace kestrel {
namespace {

// A JSON string: quotes and backslashes escaped, control characters as escapes, everything
// else (UTF-8 included) as it is.
std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string numberArray(const std::vector<double>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ", ";
        out += std::isnan(values[i]) ? std::string("null") : numberText(values[i]);
    }
    return out + "]";
}

}  // namespace

ExportResult jsonExport(const ExportSpectrum& s, const ExportOptions& options)
{
    const ExportTotals& t = s.totals;
    std::string out = "{\n";
    out += "  \"generator\": \"Kestrel\",\n";
    out += "  \"kestrelVersion\": " + jsonString(s.kestrelVersion) + ",\n";
    out += "  \"nuclide\": " + jsonString(s.nuclide) + ",\n";
    out += "  \"Z\": " + std::to_string(s.z) + ",\n";
    out += "  \"A\": " + std::to_string(s.a) + ",\n";
    out += "  \"mode\": " + jsonString(decayModeCode(s.mode)) + ",\n";
    out += "  \"betaParticle\": " + jsonString(betaParticle(s.mode)) + ",\n";
    out += "  \"particles\": " + jsonString(heldParticles(s, everyParticle(options))) + ",\n";
    out += "  \"dataSource\": " + jsonString(s.dataSource) + ",\n";
    out += "  \"physics\": {\"shapes\": " + jsonString(s.shapePolicy) +
        ", \"atomicExchange\": " + (s.exchange ? "true" : "false") + "},\n";
    out += "  \"notes\": [";
    for (std::size_t i = 0; i < s.notes.size(); ++i) out += (i == 0 ? "" : ", ") + jsonString(s.notes[i]);
    out += "],\n";
    out += "  \"units\": {\"energy\": \"keV\", \"intensity\": \"particles per decay\"},\n";

    out += "  \"branches\": [";
    for (std::size_t i = 0; i < s.branches.size(); ++i) {
        const ExportBranch& b = s.branches[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"endpointKeV\": " + numberText(b.endpointKeV) + ", \"perDecay\": " + numberText(b.perDecay) +
            ", \"shape\": " + jsonString(b.shape) + ", \"shapeSource\": " + jsonString(b.shapeSource) +
            ", \"meanKeV\": " + numberText(b.meanKeV) + ", \"evaluatedMeanKeV\": " +
            (std::isfinite(b.evaluatedMeanKeV) ? numberText(b.evaluatedMeanKeV) : std::string("null")) +
            ", \"difference\": " + jsonString(b.difference) + "}";
    }
    out += s.branches.empty() ? "],\n" : "\n  ],\n";

    // Every line with its kind ("ce", "auger", "xray", "gamma"), whatever the particles asked for.
    out += "  \"lines\": [";
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const ExportLine& l = s.lines[i];
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"kind\": " + jsonString(lineKindCode(l.kind)) + ", \"energyKeV\": " + numberText(l.energyKeV) +
            ", \"perDecay\": " + numberText(l.perDecay) + ", \"label\": " + jsonString(l.label) + "}";
    }
    out += s.lines.empty() ? "],\n" : "\n  ],\n";

    out += "  \"continuum\": {\n";
    out += "    \"about\": \"binPerDecay[i]: particles per decay with an energy in [edgesKeV[i], edgesKeV[i+1])\",\n";
    out += "    \"edgesKeV\": " + numberArray(s.edgesKeV) + ",\n";
    out += "    \"binPerDecay\": " + numberArray(s.binPerDecay) + ",\n";
    // A bin's 1σ, null where the data give none; null for every bin when the spectrum has none.
    std::vector<double> sigma = s.binSigma;
    sigma.resize(s.binPerDecay.size(), std::nan(""));
    out += "    \"binSigma\": " + numberArray(sigma) + ",\n";
    out += "    \"sigmaAbout\": " + jsonString(s.binSigmaNote.empty() ? "no uncertainty given" : s.binSigmaNote) + "\n  },\n";

    // The totals are for a person to read, as a file's head: eight significant digits.
    const std::pair<const char*, double> totals[] = {
        {"betaPerDecay", t.betaPerDecay},
        {"betaEnergyKeVPerDecay", t.betaEnergyKeVPerDecay},
        {"conversionPerDecay", t.conversionPerDecay},
        {"conversionEnergyKeVPerDecay", t.conversionEnergyKeVPerDecay},
        {"augerPerDecay", t.augerPerDecay},
        {"augerEnergyKeVPerDecay", t.augerEnergyKeVPerDecay},
        {"electronsPerDecay", t.electronsPerDecay},
        {"electronEnergyKeVPerDecay", t.electronEnergyKeVPerDecay},
        {"xRayPerDecay", t.xRayPerDecay},
        {"xRayEnergyKeVPerDecay", t.xRayEnergyKeVPerDecay},
        {"gammaPerDecay", t.gammaPerDecay},
        {"gammaEnergyKeVPerDecay", t.gammaEnergyKeVPerDecay},
        {"photonsPerDecay", t.photonsPerDecay},
        {"photonEnergyKeVPerDecay", t.photonEnergyKeVPerDecay},
    };
    out += "  \"totals\": {\n";
    for (const auto& [name, value] : totals) out += std::string("    \"") + name + "\": " + headNumber(value) + ",\n";
    // The evaluation's, beside the computed one; null where the data gives none.
    out += "    \"evaluatedBetaEnergyKeVPerDecay\": " +
        (std::isfinite(s.evaluatedBetaEnergyKeVPerDecay) ? headNumber(s.evaluatedBetaEnergyKeVPerDecay) : std::string("null")) +
        "\n  }\n";
    out += "}\n";
    return {out, {}};
}

}  // namespace kestrel
