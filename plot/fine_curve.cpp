#include "plot/fine_curve.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "solver/beta_shape.h"
#include "solver/nucleus.h"
#include "solver/quadrature.h"

namespace kestrel {

struct FineSpectrum::Parts {
    struct Branch {
        std::size_t nucleus = 0;
        std::unique_ptr<UniqueShapeConstants> unique;  // the shape points at it
        BranchShape shape{};
        double endpointKeV = 0.0;
        double perMeV = 0.0;  // electrons per MeV per decay for one unit of the shape
    };
    struct Line {
        double energyKeV = 0.0;
        double slotPerMeV = 0.0;  // what the lines of its 2 keV point add there, per MeV per decay
    };
    std::vector<NuclearConstants> nuclei;
    std::vector<Branch> branches;
    std::vector<Line> lines;  // by energy
    double largestEndpointKeV = 0.0;
    double maximum = 1.0;  // the largest value of the whole spectrum, per MeV per decay
};

namespace {

constexpr double kFirstPointLowerKeV = kPointWidthKeV / 2.0;  // where the points begin: 1 keV
constexpr int kPanelNodes = 12;
// Samples over the whole continuum for its largest value, before any axis is chosen.
constexpr int kMaximumSamples = 2000;

// The integral of a branch's shape over [0, E0] in keV: the solver's own nodes up to 1 keV, then
// panels that double in width from 1 keV up (the Coulomb factors change over decades there, the
// rest is smooth), the last ending at E0.
double shapeIntegral(const NuclearConstants& nc, const BranchShape& shape, double endpointKeV)
{
    std::vector<QuadratureNode> nodes = nodesTowardsZero(std::min(endpointKeV, kFirstPointLowerKeV));
    for (double from = kFirstPointLowerKeV; from < endpointKeV;) {
        const double to = std::min(2.0 * from, endpointKeV);
        // Four panels within each doubling keep the end point's (E0 - T)^2 and its logarithms exact enough.
        for (int part = 0; part < 4; ++part)
            addGaussPanel(from + (to - from) * part / 4, from + (to - from) * (part + 1) / 4, kPanelNodes, nodes);
        from = to;
    }
    double sum = 0.0;
    for (const QuadratureNode& node : nodes) sum += node.weightKeV * shapeAtKeV(nc, shape, node.kineticKeV);
    return sum;
}

bool contributes(const BetaBranch& b) { return b.endpointMeV > 0.0 && b.ratioPercent != 0.0; }

}  // namespace

FineSpectrum::FineSpectrum(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
FineSpectrum::FineSpectrum(FineSpectrum&&) noexcept = default;
FineSpectrum& FineSpectrum::operator=(FineSpectrum&&) noexcept = default;
FineSpectrum::~FineSpectrum() = default;

std::optional<FineSpectrum> FineSpectrum::of(const DecayScheme& scheme, std::span<const double> points)
{
    if (points.size() != kPointCount) return std::nullopt;
    const SpectrumPoints computed = computeSpectrum(scheme);
    double largest = 0.0;
    for (double p : points) largest = std::max(largest, std::fabs(p));
    if (!(largest > 0.0) || !std::isfinite(largest)) return std::nullopt;
    for (std::size_t k = 0; k < computed.size(); ++k)
        if (!(std::fabs(computed[k] - points[k]) <= 1e-6 * largest)) return std::nullopt;

    auto parts = std::make_unique<Parts>();
    std::vector<Transition> transitions;
    for (const BetaBranch& b : scheme.branches) {
        if (!contributes(b)) continue;
        const Transition t = b.nucleus.value_or(scheme.transition);
        auto known = std::find(transitions.begin(), transitions.end(), t);
        if (known == transitions.end()) {
            transitions.push_back(t);
            parts->nuclei.push_back(makeNuclearConstants(t));
            known = transitions.end() - 1;
        }
        Parts::Branch branch;
        branch.nucleus = static_cast<std::size_t>(known - transitions.begin());
        const NuclearConstants& nc = parts->nuclei[branch.nucleus];
        FactorNeeds needs;
        needs.add(b);
        branch.unique = std::make_unique<UniqueShapeConstants>(nc, needs.maxL);
        // As computeSpectrum takes it, so the shape ends where the points do.
        branch.endpointKeV = b.endpointMeV * 1000.0;
        branch.shape = makeBranchShape(nc, branch.endpointKeV, b.shape, branch.unique.get(), b.measured);
        const double integral = shapeIntegral(nc, branch.shape, branch.endpointKeV);
        if (!(integral > 0.0) || !std::isfinite(integral)) return std::nullopt;
        branch.perMeV = b.ratioPercent / 100.0 / integral * 1000.0;
        parts->largestEndpointKeV = std::max(parts->largestEndpointKeV, branch.endpointKeV);
        parts->branches.push_back(std::move(branch));
    }
    if (!(parts->largestEndpointKeV > kFirstPointLowerKeV)) return std::nullopt;

    // Lines that share a 2 keV point stand together, as high as that point.
    std::map<int, double> slotPerMeV;
    for (const ConversionLine& line : scheme.lines)
        slotPerMeV[conversionPointIndex(line.energyMeV)] += line.ratioPercent / 100.0 / kPointWidthMeV;
    for (const ConversionLine& line : scheme.lines)
        if (line.ratioPercent != 0.0)
            parts->lines.push_back({line.energyMeV * 1000.0, slotPerMeV[conversionPointIndex(line.energyMeV)]});
    std::sort(parts->lines.begin(), parts->lines.end(),
              [](const Parts::Line& a, const Parts::Line& b) { return a.energyKeV < b.energyKeV; });

    FineSpectrum fine(std::move(parts));
    double maximum = 0.0;
    const double top = fine.parts_->largestEndpointKeV;
    for (int j = 0; j <= kMaximumSamples; ++j)
        maximum = std::max(maximum, fine.continuumPerMeV(kFirstPointLowerKeV + (top - kFirstPointLowerKeV) * j / kMaximumSamples));
    for (const Parts::Line& line : fine.parts_->lines)
        maximum = std::max(maximum, fine.continuumPerMeV(line.energyKeV) + line.slotPerMeV);
    if (!(maximum > 0.0) || !std::isfinite(maximum)) return std::nullopt;
    fine.parts_->maximum = maximum;
    return fine;
}

double FineSpectrum::continuumPerMeV(double kineticKeV) const
{
    double sum = 0.0;
    for (std::size_t n = 0; n < parts_->nuclei.size(); ++n) {
        const NuclearConstants& nc = parts_->nuclei[n];
        std::optional<EnergyTerms> terms;
        for (const Parts::Branch& b : parts_->branches) {
            if (b.nucleus != n || !(kineticKeV < b.endpointKeV)) continue;
            if (!terms) terms = energyTerms(nc, electronFromKineticKeV(kineticKeV));
            sum += b.perMeV * shapeValue(nc, b.shape, *terms);
        }
    }
    return sum;
}

double FineSpectrum::largestEndpointKeV() const { return parts_->largestEndpointKeV; }

FineCurve FineSpectrum::curve(double upToKeV) const
{
    FineCurve curve;
    if (!(upToKeV > kFirstPointLowerKeV) || !std::isfinite(upToKeV)) return curve;
    const double last = std::min(upToKeV, parts_->largestEndpointKeV);
    // The continuum's energies: the steps, each end point on the way (where a branch stops) and the last.
    std::vector<double> energies{kFirstPointLowerKeV};
    const double step = upToKeV / kFineCurveSamples;
    for (int j = 1; j * step < last; ++j)
        if (j * step > kFirstPointLowerKeV) energies.push_back(j * step);
    for (const Parts::Branch& b : parts_->branches)
        if (b.endpointKeV > kFirstPointLowerKeV && b.endpointKeV < last) energies.push_back(b.endpointKeV);
    energies.push_back(last);
    std::sort(energies.begin(), energies.end());
    energies.erase(std::unique(energies.begin(), energies.end()), energies.end());

    const double scale = 1.0 / parts_->maximum;
    const auto add = [&](double energy, double perMeV) {
        curve.energyKeV.push_back(energy);
        curve.value.push_back(perMeV * scale);
    };
    auto line = parts_->lines.begin();
    const auto strokesUpTo = [&](double energy) {
        for (; line != parts_->lines.end() && line->energyKeV <= energy && line->energyKeV <= upToKeV; ++line) {
            if (line->energyKeV < kFirstPointLowerKeV) continue;
            const double under = continuumPerMeV(line->energyKeV);
            add(line->energyKeV, under);
            add(line->energyKeV, under + line->slotPerMeV);
            add(line->energyKeV, under);
        }
    };
    for (double energy : energies) {
        strokesUpTo(std::nextafter(energy, 0.0));
        add(energy, continuumPerMeV(energy));
    }
    strokesUpTo(upToKeV);
    return curve;
}

FineSpectrumSource::FineSpectrumSource(DecayScheme scheme, std::vector<double> points)
    : scheme_(std::move(scheme)), points_(std::move(points))
{
}

const FineSpectrum* FineSpectrumSource::get()
{
    if (!tried_ && scheme_) fine_ = FineSpectrum::of(*scheme_, points_);
    tried_ = true;
    return fine_ ? &*fine_ : nullptr;
}

}  // namespace kestrel
