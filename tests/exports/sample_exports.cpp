#include "exports/sample_exports.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrel::test {
namespace {

constexpr double kElectronMassKeV = 510.99895;

double shape(double e, double e0)
{
    if (e <= 0.0 || e >= e0) return 0.0;
    const double w = e + kElectronMassKeV;
    return std::sqrt(w * w - kElectronMassKeV * kElectronMassKeV) * w * (e0 - e) * (e0 - e);
}

// Simpson's rule over [a, b] cut at the end point, so the kink does not spoil it.
double integral(double a, double b, double e0)
{
    b = std::min(b, e0);
    if (b <= a) return 0.0;
    const int n = 16;
    const double h = (b - a) / n;
    double sum = shape(a, e0) + shape(b, e0);
    for (int i = 1; i < n; ++i) sum += shape(a + i * h, e0) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

}  // namespace

ExportSpectrum makeSpectrum(std::string nuclide, int z, int a, DecayMode mode, const std::vector<BranchSpec>& branches,
                            std::vector<ExportLine> lines, double binKeV, double topKeV)
{
    ExportSpectrum s;
    s.nuclide = std::move(nuclide);
    s.z = z;
    s.a = a;
    s.mode = mode;
    s.dataSource = "hand-made test data";
    s.kestrelVersion = "1.0";
    for (const BranchSpec& b : branches) topKeV = std::max(topKeV, b.endpointKeV);
    for (double edge = 0.0; edge < topKeV; edge += binKeV) s.edgesKeV.push_back(edge);
    s.edgesKeV.push_back(topKeV);
    s.binPerDecay.assign(s.edgesKeV.size() - 1, 0.0);

    for (const BranchSpec& b : branches) {
        std::vector<double> part(s.binPerDecay.size());
        double norm = 0.0;
        for (std::size_t i = 0; i < part.size(); ++i)
            norm += part[i] = integral(s.edgesKeV[i], s.edgesKeV[i + 1], b.endpointKeV);
        double mean = 0.0;
        for (std::size_t i = 0; i < part.size(); ++i) {
            part[i] *= b.perDecay / norm;
            s.binPerDecay[i] += part[i];
            mean += part[i] * 0.5 * (s.edgesKeV[i] + s.edgesKeV[i + 1]);
        }
        s.branches.push_back({b.endpointKeV, b.perDecay, b.shape, "table", mean / b.perDecay});
    }
    s.lines = std::move(lines);
    // A 1σ of 2 % a bin, none given for every seventh: the files keep both apart.
    for (std::size_t i = 0; i < s.binPerDecay.size(); ++i)
        s.binSigma.push_back(i % 7 == 3 ? std::nan("") : 0.02 * s.binPerDecay[i]);
    s.binSigmaNote = "bin uncertainty (1 sigma): hand-made, 2 % a bin";

    ExportTotals& t = s.totals;
    for (double value : s.binPerDecay) t.betaPerDecay += value;
    for (const ExportBranch& b : s.branches) t.betaEnergyKeVPerDecay += b.perDecay * b.meanKeV;
    for (const ExportLine& l : s.lines) {
        auto [count, energy] = l.kind == LineKind::Conversion ? std::pair{&t.conversionPerDecay, &t.conversionEnergyKeVPerDecay}
            : l.kind == LineKind::Auger                       ? std::pair{&t.augerPerDecay, &t.augerEnergyKeVPerDecay}
            : l.kind == LineKind::XRay                        ? std::pair{&t.xRayPerDecay, &t.xRayEnergyKeVPerDecay}
                                                              : std::pair{&t.gammaPerDecay, &t.gammaEnergyKeVPerDecay};
        *count += l.perDecay;
        *energy += l.perDecay * l.energyKeV;
    }
    t.electronsPerDecay = t.betaPerDecay + t.conversionPerDecay + t.augerPerDecay;
    t.electronEnergyKeVPerDecay = t.betaEnergyKeVPerDecay + t.conversionEnergyKeVPerDecay + t.augerEnergyKeVPerDecay;
    t.photonsPerDecay = t.xRayPerDecay + t.gammaPerDecay;
    t.photonEnergyKeVPerDecay = t.xRayEnergyKeVPerDecay + t.gammaEnergyKeVPerDecay;
    return s;
}

ExportSpectrum cs137Like()
{
    return makeSpectrum(
        "137-Cs", 55, 137, DecayMode::BetaMinus, {{514.03, 0.947, "1U"}, {1175.63, 0.053, "allowed"}},
        {{624.216, 0.0779, "K"}, {655.668, 0.01425, "L"}, {660.364, 0.00306, "M"}, {661.404, 0.000843, "N+"}}, 1.0);
}

ExportSpectrum f18Like()
{
    return makeSpectrum("18-F", 9, 18, DecayMode::BetaPlus, {{633.5, 0.9673, "allowed"}}, {}, 2.0);
}

ExportSpectrum positronWithLine()
{
    return makeSpectrum("52m-Mn «β+»", 25, 52, DecayMode::BetaPlus, {{2633.0, 0.9475, "allowed"}},
                        {{371.2, 0.0021, "K"}, {1434.06, 0.982, "", LineKind::Gamma}}, 5.0);
}

ExportSpectrum cs137WithPhotons()
{
    ExportSpectrum s = cs137Like();
    std::vector<ExportLine> lines = s.lines;
    lines.push_back({26.4, 0.0074, "K", LineKind::Auger});
    lines.push_back({3.6, 0.08, "L", LineKind::Auger});
    lines.push_back({31.817, 0.0199, "Ka2", LineKind::XRay});
    lines.push_back({32.194, 0.0364, "Ka1", LineKind::XRay});
    lines.push_back({661.657, 0.851, "", LineKind::Gamma});
    return makeSpectrum("137-Cs with photons", 55, 137, DecayMode::BetaMinus,
                        {{514.03, 0.947, "1U"}, {1175.63, 0.053, "allowed"}}, lines, 1.0);
}

ExportSpectrum photonsOnly()
{
    return makeSpectrum("99m-Tc-like", 43, 99, DecayMode::BetaMinus, {},
                        {{18.37, 0.0403, "Ka1", LineKind::XRay}, {140.511, 0.885, "", LineKind::Gamma}}, 1.0, 200.0);
}

ExportSpectrum linesOnly()
{
    return makeSpectrum("lines \"only\"", 56, 137, DecayMode::BetaMinus, {},
                        {{624.216, 0.0779, "K"}, {655.668, 0.01425, "L"}}, 1.0, 10.0);
}

}  // namespace kestrel::test
