#include "exports/export_data.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "exports/export_messages.h"

namespace kestrel {
namespace {

bool finiteNonNegative(double value) { return std::isfinite(value) && value >= 0.0; }

// Totals are sums the caller made of the same numbers, so only rounding may part them.
bool agrees(double total, double sum)
{
    const double scale = std::max({std::fabs(total), std::fabs(sum), 1e-300});
    return std::fabs(total - sum) <= 1e-6 * scale;
}

// Valid UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) without C0, DEL
// or C1 control characters.
bool isPlainText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        if (point >= 0x80 && point <= 0x9F) return false;
        i += length;
    }
    return true;
}

// Rows are counted from 1, as the user counts them.
LocalText numbered(ExportMessage message, std::size_t index)
{
    return exportMessage(message, {std::to_string(index + 1)});
}

bool knownKind(LineKind kind)
{
    switch (kind) {
    case LineKind::Conversion:
    case LineKind::Auger:
    case LineKind::XRay:
    case LineKind::Gamma: return true;
    }
    return false;
}

struct KindSums {
    double count = 0.0;
    double energy = 0.0;
};

}  // namespace

std::optional<LocalText> exportSpectrumFault(const ExportSpectrum& s)
{
    if (s.nuclide.empty()) return exportMessage(ExportMessage::NoNuclide);
    bool plainNotes = isPlainText(s.shapePolicy);
    for (const std::string& note : s.notes) plainNotes = plainNotes && isPlainText(note);
    if (!isPlainText(s.nuclide) || !isPlainText(s.dataSource) || !isPlainText(s.kestrelVersion) || !plainNotes)
        return exportMessage(ExportMessage::UnusableText);
    if (s.z < 1 || s.a < 1) return exportMessage(ExportMessage::NoNucleus);

    if (s.edgesKeV.size() < 2 || s.binPerDecay.size() + 1 != s.edgesKeV.size())
        return exportMessage(ExportMessage::EdgeCount);
    if (!finiteNonNegative(s.edgesKeV.front())) return exportMessage(ExportMessage::FirstEdge);
    for (std::size_t i = 1; i < s.edgesKeV.size(); ++i) {
        if (!std::isfinite(s.edgesKeV[i]) || !(s.edgesKeV[i] > s.edgesKeV[i - 1]))
            return numbered(ExportMessage::EdgesNotIncreasing, i - 1);
    }
    double binSum = 0.0;
    for (std::size_t i = 0; i < s.binPerDecay.size(); ++i) {
        if (!finiteNonNegative(s.binPerDecay[i]))
            return numbered(ExportMessage::BadBin, i);
        binSum += s.binPerDecay[i];
    }

    if (!s.binSigma.empty() && s.binSigma.size() != s.binPerDecay.size())
        return exportMessage(ExportMessage::BinSigmaCount);
    for (std::size_t i = 0; i < s.binSigma.size(); ++i) {
        // NaN stands for "no uncertainty given"; anything else must be a 1σ.
        if (!std::isnan(s.binSigma[i]) && !finiteNonNegative(s.binSigma[i]))
            return numbered(ExportMessage::BadBinSigma, i);
    }
    if (!isPlainText(s.binSigmaNote)) return exportMessage(ExportMessage::UnusableText);

    const double top = s.edgesKeV.back();
    KindSums sums[4];
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        const ExportLine& line = s.lines[i];
        const bool conversion = line.kind == LineKind::Conversion;
        if (!knownKind(line.kind) || !std::isfinite(line.energyKeV) || !(line.energyKeV > 0.0) ||
            !finiteNonNegative(line.perDecay))
            return numbered(conversion ? ExportMessage::BadLine : ExportMessage::BadEmissionLine, i);
        if (!isPlainText(line.label))
            return numbered(conversion ? ExportMessage::UnusableShell : ExportMessage::UnusableLineLabel, i);
        KindSums& sum = sums[static_cast<std::size_t>(line.kind)];
        sum.count += line.perDecay;
        sum.energy += line.perDecay * line.energyKeV;
    }

    double branchSum = 0.0;
    double branchEnergy = 0.0;
    for (std::size_t i = 0; i < s.branches.size(); ++i) {
        const ExportBranch& b = s.branches[i];
        if (!std::isfinite(b.endpointKeV) || !(b.endpointKeV > 0.0) || b.endpointKeV > top * (1.0 + 1e-12) ||
            !finiteNonNegative(b.perDecay) || !finiteNonNegative(b.meanKeV) || b.meanKeV > b.endpointKeV)
            return numbered(ExportMessage::BadBranch, i);
        if (!isPlainText(b.shape) || !isPlainText(b.shapeSource))
            return numbered(ExportMessage::UnusableShape, i);
        branchSum += b.perDecay;
        branchEnergy += b.perDecay * b.meanKeV;
    }

    const ExportTotals& t = s.totals;
    for (double value : {t.betaPerDecay, t.betaEnergyKeVPerDecay, t.conversionPerDecay, t.conversionEnergyKeVPerDecay,
                         t.augerPerDecay, t.augerEnergyKeVPerDecay, t.electronsPerDecay, t.electronEnergyKeVPerDecay,
                         t.xRayPerDecay, t.xRayEnergyKeVPerDecay, t.gammaPerDecay, t.gammaEnergyKeVPerDecay,
                         t.photonsPerDecay, t.photonEnergyKeVPerDecay}) {
        if (!finiteNonNegative(value)) return exportMessage(ExportMessage::BadTotal);
    }
    if (!agrees(t.betaPerDecay, binSum)) return exportMessage(ExportMessage::BetaSumDisagrees);
    if (!s.branches.empty() && (!agrees(t.betaPerDecay, branchSum) || !agrees(t.betaEnergyKeVPerDecay, branchEnergy)))
        return exportMessage(ExportMessage::BranchSumDisagrees);
    const auto kindAgrees = [&](LineKind kind, double count, double energy) {
        const KindSums& sum = sums[static_cast<std::size_t>(kind)];
        return agrees(count, sum.count) && agrees(energy, sum.energy);
    };
    if (!kindAgrees(LineKind::Conversion, t.conversionPerDecay, t.conversionEnergyKeVPerDecay))
        return exportMessage(ExportMessage::LineSumDisagrees);
    if (!kindAgrees(LineKind::Auger, t.augerPerDecay, t.augerEnergyKeVPerDecay) ||
        !kindAgrees(LineKind::XRay, t.xRayPerDecay, t.xRayEnergyKeVPerDecay) ||
        !kindAgrees(LineKind::Gamma, t.gammaPerDecay, t.gammaEnergyKeVPerDecay))
        return exportMessage(ExportMessage::OtherLineSumDisagrees);
    if (!agrees(t.electronsPerDecay, t.betaPerDecay + t.conversionPerDecay + t.augerPerDecay) ||
        !agrees(t.electronEnergyKeVPerDecay,
                t.betaEnergyKeVPerDecay + t.conversionEnergyKeVPerDecay + t.augerEnergyKeVPerDecay))
        return exportMessage(ExportMessage::ElectronSumDisagrees);
    if (!agrees(t.photonsPerDecay, t.xRayPerDecay + t.gammaPerDecay) ||
        !agrees(t.photonEnergyKeVPerDecay, t.xRayEnergyKeVPerDecay + t.gammaEnergyKeVPerDecay))
        return exportMessage(ExportMessage::PhotonSumDisagrees);
    if (!(t.electronsPerDecay + t.photonsPerDecay > 0.0)) return exportMessage(ExportMessage::NoParticles);
    return std::nullopt;
}

}  // namespace kestrel
