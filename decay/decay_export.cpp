#include "decay/decay_export.h"

#include "decay/evaluation.h"

#include <algorithm>
#include <cmath>

#include "decay/decay_uncertainty.h"
#include "solver/binned_emission.h"
#include "data/branch_shapes.h"
#include "solver/beta_emission.h"
#include "solver/decimal_text.h"
#include "common/version.h"

namespace kestrel {

ExportSpectrum exportSpectrumOf(const DecayModel& decay, const std::string& dataSource)
{
    ExportSpectrum s;
    s.nuclide = decay.name;
    s.z = decay.transition.parentZ;
    s.a = decay.transition.massNumber;
    s.dataSource = dataSource;
    s.kestrelVersion = kKestrelVersion;
    s.mode = decay.mode;
    s.shapePolicy = shapePolicyCode(decay.choices.shapes);
    s.exchange = decay.choices.exchange;
    if (const std::string coverage = coverageNote(decay); !coverage.empty()) s.notes.push_back(coverage);

    const DecayScheme scheme = electronScheme(decay);
    const BinnedSpectrum binned = binnedSpectrum(scheme);
    ExportTotals& t = s.totals;
    double evaluated = 0.0;
    bool everyEvaluated = true;
    for (std::size_t i = 0; i < decay.branches.size(); ++i) {
        const BinnedBranch& bins = binned.branches[i];
        if (bins.perDecay.empty()) continue;  // no spectrum
        const DecayBranch& b = decay.branches[i];
        ExportBranch e{shiftedDecimal(b.endpointMeV, 3), shiftedDecimal(b.ratioPercent, -2), shapeCode(b.shape.shape),
                       shapeSourceWords(b.shape), bins.meanKeV};
        e.evaluatedMeanKeV = b.shape.evaluatedMeanKeV;
        if (std::isfinite(e.evaluatedMeanKeV)) {
            evaluated += e.perDecay * e.evaluatedMeanKeV;
            std::vector<std::string> why;
            for (Difference reason : differencesOf(decay, b)) why.push_back(differenceNote(reason, &b));
            for (std::size_t k = 0; k < why.size(); ++k) e.difference += (k ? "; " : "") + why[k];
        } else {
            everyEvaluated = false;
        }
        s.branches.push_back(std::move(e));
        t.betaEnergyKeVPerDecay += s.branches.back().perDecay * bins.meanKeV;
    }
    if (everyEvaluated && evaluated > 0.0) s.evaluatedBetaEnergyKeVPerDecay = roundedDecimal(evaluated, 15);
    s.edgesKeV = binned.edgesKeV;
    s.binPerDecay = binned.perDecay;
    for (const DecayLine& line : decay.lines) {
        if (line.ratioPercent == 0.0) continue;
        const ExportLine l{shiftedDecimal(line.energyMeV, 3), shiftedDecimal(line.ratioPercent, -2), line.name(), line.kind};
        s.lines.push_back(l);
        const auto add = [&](double& count, double& energy) {
            count += l.perDecay;
            energy += l.perDecay * l.energyKeV;
        };
        switch (line.kind) {
        case LineKind::Conversion: add(t.conversionPerDecay, t.conversionEnergyKeVPerDecay); break;
        case LineKind::Auger: add(t.augerPerDecay, t.augerEnergyKeVPerDecay); break;
        case LineKind::XRay: add(t.xRayPerDecay, t.xRayEnergyKeVPerDecay); break;
        case LineKind::Gamma: add(t.gammaPerDecay, t.gammaEnergyKeVPerDecay); break;
        }
    }
    if (s.edgesKeV.empty()) {
        // Lines alone: one empty bin up to the highest line, so every file has its grid.
        double top = 0.0;
        for (const ExportLine& line : s.lines) top = std::max(top, line.energyKeV);
        s.edgesKeV = {0.0, top > 0.0 ? top : 1.0};
        s.binPerDecay = {0.0};
    }
    s.binSigma = binSigmas(decay, s.edgesKeV);
    s.binSigmaNote = binSigmaNote(decay);
    // The data's own decimals (0.947 + 0.053), not the sum of the bins, which agree with them to
    // about 1e-10 but would read 0.999999999999999.
    for (const ExportBranch& b : s.branches) t.betaPerDecay += b.perDecay;
    t.electronsPerDecay = t.betaPerDecay + t.conversionPerDecay + t.augerPerDecay;
    t.electronEnergyKeVPerDecay = t.betaEnergyKeVPerDecay + t.conversionEnergyKeVPerDecay + t.augerEnergyKeVPerDecay;
    t.photonsPerDecay = t.xRayPerDecay + t.gammaPerDecay;
    t.photonEnergyKeVPerDecay = t.xRayEnergyKeVPerDecay + t.gammaEnergyKeVPerDecay;
    // Sums of the data's decimal values, to 15 digits: they read 1.0000058, not 1.0000057999999998.
    for (double* total : {&t.betaPerDecay, &t.betaEnergyKeVPerDecay, &t.conversionPerDecay,
                          &t.conversionEnergyKeVPerDecay, &t.augerPerDecay, &t.augerEnergyKeVPerDecay,
                          &t.electronsPerDecay, &t.electronEnergyKeVPerDecay, &t.xRayPerDecay, &t.xRayEnergyKeVPerDecay,
                          &t.gammaPerDecay, &t.gammaEnergyKeVPerDecay, &t.photonsPerDecay, &t.photonEnergyKeVPerDecay})
        *total = roundedDecimal(*total, 15);
    return s;
}

std::string shapeSourceWords(const RecognisedBranch& shape)
{
    if (shape.measured) return "measured-shape table: " + shape.measured->reference;
    switch (shape.source) {
    case ShapeSource::Table: return "evaluated type: ENSDF " + shape.nuclideName;
    case ShapeSource::File: return "sheet";
    case ShapeSource::Default: break;
    }
    return "default";
}

std::variant<ExportSpectrum, LocalText> checkedExportSpectrum(const DecayModel& decay, const std::string& dataSource)
{
    if (auto fault = decayFault(decay)) return *fault;
    ExportSpectrum s = exportSpectrumOf(decay, dataSource);
    bool finite = true;
    for (double value : s.binPerDecay) finite = finite && std::isfinite(value);
    for (const ExportBranch& b : s.branches) finite = finite && std::isfinite(b.meanKeV);
    const ExportTotals& t = s.totals;
    for (double value : {t.betaPerDecay, t.betaEnergyKeVPerDecay, t.electronsPerDecay, t.electronEnergyKeVPerDecay,
                         t.photonsPerDecay, t.photonEnergyKeVPerDecay})
        finite = finite && std::isfinite(value);
    if (!finite) return nonFiniteResultText();
    return s;
}

SpectrumFileResult writeSpectrumFile(const std::filesystem::path& path, const ExportSpectrum& spectrum,
                                     const ExportFormat& format, const ExportOptions& options)
{
    removeStaleTemporaries(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return writeExportFile(path, spectrum, format, options);
}

}  // namespace kestrel
