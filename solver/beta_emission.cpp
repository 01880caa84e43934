#include "solver/beta_emission.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "solver/beta_shape.h"
#include "solver/node_columns.h"
#include "solver/quadrature.h"

namespace kestrel {
namespace {

constexpr double kHalfWidthKeV = kPointWidthKeV / 2.0;
constexpr int kPanelNodes = 12;

// 1-based index of the interval [2k - 1, 2k + 1] keV that holds the end point (0 if the
// end point lies below the first point).
int endpointInterval(double endpointKeV) {
    if (!(endpointKeV > kHalfWidthKeV)) return 0;
    const double k = std::ceil((endpointKeV - kHalfWidthKeV) / kPointWidthKeV);
    return static_cast<int>(std::min<double>(k, kPointCount));
}

double lowerEdgeKeV(int interval) { return kPointWidthKeV * interval - kHalfWidthKeV; }

struct Moments {
    double weight = 0.0;  // integral of N dT
    double energy = 0.0;  // integral of T N dT
};

Moments integratePanel(const NuclearConstants& nc, const BranchShape& branch, double fromKeV, double toKeV) {
    const QuadratureRule rule = gaussLegendre(kPanelNodes);
    const double half = 0.5 * (toKeV - fromKeV);
    const double middle = 0.5 * (toKeV + fromKeV);
    Moments m;
    for (int i = 0; i < kPanelNodes; ++i) {
        const double t = middle + half * rule.nodes[i];
        const double value = rule.weights[i] * half * shapeAtKeV(nc, branch, t);
        m.weight += value;
        m.energy += value * t;
    }
    return m;
}

void addPanel(double fromKeV, double toKeV, std::vector<QuadratureNode>& nodes) {
    addGaussPanel(fromKeV, toKeV, kPanelNodes, nodes);
}

// Nodes on [from, to]: the Coulomb factors vary fastest as T -> 0 (beta-plus suppression),
// so the panels shrink geometrically towards the lower end.
void addNodes(double fromKeV, double toKeV, int uniformPanels, std::vector<QuadratureNode>& nodes) {
    const double width = toKeV - fromKeV;
    double lower = fromKeV;
    for (double fraction : {1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        addPanel(lower, fromKeV + fraction * width, nodes);
        lower = fromKeV + fraction * width;
    }
    const double step = (toKeV - lower) / uniformPanels;
    for (int i = 0; i < uniformPanels; ++i) addPanel(lower + i * step, lower + (i + 1) * step, nodes);
}

// Nodes on [0, upper]: those of nodesTowardsZero up to the first point's lower edge, 1 keV,
// where the points begin, then uniformPanels (after short geometric ones) up to upper.
std::vector<QuadratureNode> nodesFromZero(double upperKeV, int uniformPanels) {
    std::vector<QuadratureNode> nodes = nodesTowardsZero(std::min(upperKeV, kHalfWidthKeV));
    if (upperKeV > kHalfWidthKeV) addNodes(kHalfWidthKeV, upperKeV, uniformPanels, nodes);
    return nodes;
}

Moments integrate(const NuclearConstants& nc, const BranchShape& branch, const std::vector<QuadratureNode>& nodes) {
    Moments total;
    for (const QuadratureNode& node : nodes) {
        const double value = node.weightKeV * shapeAtKeV(nc, branch, node.kineticKeV);
        total.weight += value;
        total.energy += value * node.kineticKeV;
    }
    return total;
}

// Columns of the Gauss-Legendre nodes of intervals 1..count, and the index of each
// interval's first node (plus one past the end) into firstNode.
NodeColumns intervalColumns(const NuclearConstants& nc, const UniqueShapeConstants& unique, int intervalCount,
                            const QuadratureSettings& quadrature, bool keepMomentum,
                            std::vector<std::size_t>& firstNode) {
    const auto nodeCount = [&quadrature](int k) {
        return kPointWidthKeV * k < quadrature.switchKeV ? quadrature.lowEnergyNodes : quadrature.highEnergyNodes;
    };
    std::size_t total = 0;
    for (int k = 1; k <= intervalCount; ++k) total += static_cast<std::size_t>(nodeCount(k));
    NodeColumnsBuilder builder(nc, unique, total, keepMomentum);
    firstNode.reserve(static_cast<std::size_t>(intervalCount) + 1);
    std::size_t nodeIndex = 0;
    for (int k = 1; k <= intervalCount; ++k) {
        const double middle = kPointWidthKeV * k;
        const QuadratureRule rule = gaussLegendre(nodeCount(k));
        firstNode.push_back(nodeIndex);
        for (std::size_t i = 0; i < rule.nodes.size(); ++i, ++nodeIndex)
            builder.add({middle + kHalfWidthKeV * rule.nodes[i], rule.weights[i] * kHalfWidthKeV});
    }
    firstNode.push_back(nodeIndex);
    return builder.finish();
}

// Energy terms at the quadrature nodes of intervals 1..count, shared by all branches.
struct SharedNodes {
    UniqueShapeConstants unique;
    std::vector<std::size_t> firstNode;  // per interval, plus one past the end
    NodeColumns nodes;
    // [0, 1 keV], the same for every branch that reaches the first point.
    NodeColumns below;
    mutable std::vector<double> scratch;  // working space of one branch at a time

    SharedNodes(const NuclearConstants& nc, int intervalCount, const QuadratureSettings& quadrature,
                const FactorNeeds& needs)
        : unique(nc, needs.maxL) {
        below = nodeColumns(nc, unique, nodesTowardsZero(kHalfWidthKeV), needs.momentum);
        nodes = intervalColumns(nc, unique, intervalCount, quadrature, needs.momentum, firstNode);
    }
};

bool contributes(const BetaBranch& branch) { return branch.endpointMeV > 0.0 && branch.ratioPercent != 0.0; }

BranchShape branchShapeOf(const NuclearConstants& nc, const BetaBranch& b, const UniqueShapeConstants& unique) {
    return makeBranchShape(nc, b.endpointMeV * 1000.0, b.shape, &unique, b.measured);
}

// Adds the branch to points; returns its part below the first point (electrons per decay).
double addBranch(const NuclearConstants& nc, const SharedNodes& shared, const BetaBranch& input,
                 SpectrumPoints& points) {
    if (!contributes(input)) return 0.0;
    const double endpointKeV = input.endpointMeV * 1000.0;
    const BranchShape branch = branchShapeOf(nc, input, shared.unique);
    const int last = endpointInterval(endpointKeV);

    std::vector<double>& values = shared.scratch;
    const std::size_t below1 = last > 1 ? shared.firstNode[last - 1] : 0;
    weightedShapeValues(nc, branch, shared.nodes, below1, values);
    applyShapeFactor(branch, shared.nodes, below1, values);
    std::array<double, kPointCount> integrals;  // only [0, last) is used
    double total = 0.0;
    for (int k = 1; k < last; ++k) {
        double sum = 0.0;
        for (std::size_t i = shared.firstNode[k - 1]; i < shared.firstNode[k]; ++i) sum += values[i];
        integrals[k - 1] = sum;
        total += sum;
    }
    if (last > 0) {
        // The end point cuts this interval; integrate exactly up to E0.
        integrals[last - 1] = integratePanel(nc, branch, lowerEdgeKeV(last), endpointKeV).weight;
        total += integrals[last - 1];
    }
    double below = 0.0;
    if (endpointKeV >= kHalfWidthKeV) {
        // Every node lies below 1 keV and so below the end point: the branch loop applies.
        weightedShapeValues(nc, branch, shared.below, shared.below.size(), values);
        applyShapeFactor(branch, shared.below, shared.below.size(), values);
        for (std::size_t i = 0; i < shared.below.size(); ++i) below += values[i];
    } else {
        below = integrate(nc, branch, nodesTowardsZero(endpointKeV)).weight;
    }
    total += below;
    if (!(total > 0.0) || !std::isfinite(total)) return 0.0;

    const double perDecay = input.ratioPercent / 100.0 / total;
    for (int k = 0; k < last; ++k) points[k] += integrals[k] * perDecay / kPointWidthMeV;
    return below * perDecay;
}

double meanOf(const NuclearConstants& nc, double endpointKeV, const BetaBranch& branch, int panels) {
    if (!(endpointKeV > 0.0)) return 0.0;
    FactorNeeds needs;
    needs.add(branch);
    const UniqueShapeConstants unique(nc, needs.maxL);
    const BranchShape shape = makeBranchShape(nc, endpointKeV, branch.shape, &unique, branch.measured);
    const Moments m = integrate(nc, shape, nodesFromZero(endpointKeV, panels));
    return m.weight > 0.0 ? m.energy / m.weight : 0.0;
}

}  // namespace

BranchContribution branchContribution(const NuclearConstants& nc, const BetaBranch& branch,
                                      QuadratureSettings quadrature) {
    const int intervals = contributes(branch) ? endpointInterval(branch.endpointMeV * 1000.0) - 1 : 0;
    FactorNeeds needs;
    needs.add(branch);
    const SharedNodes shared(nc, std::max(intervals, 0), quadrature, needs);
    BranchContribution result;
    result.belowFirstPoint = addBranch(nc, shared, branch, result.pointsPerMeV);
    return result;
}

int conversionPointIndex(double energyMeV) {
    double keV = energyMeV * 1000.0;
    if (std::isnan(keV)) return 0;
    // Energies arrive as decimal MeV (0.003); snap the keV product back onto the edge it
    // was written as, so that 0.003 MeV means 3 keV exactly and not 2.9999999999999996.
    const double nearest = std::round(keV);
    if (std::abs(keV - nearest) <= 1e-9 * std::max(1.0, std::abs(keV))) keV = nearest;
    const double k = std::floor((keV + kHalfWidthKeV) / kPointWidthKeV);
    return static_cast<int>(std::clamp(k, 1.0, static_cast<double>(kPointCount))) - 1;
}

SpectrumPoints computeSpectrum(const DecayScheme& scheme, QuadratureSettings quadrature) {
    SpectrumPoints points{};
    // Branches are computed nucleus by nucleus (the sheet's, and a daughter's for a source in
    // equilibrium), each nucleus's energy terms shared by all its branches.
    std::vector<Transition> nuclei;
    const auto nucleusOf = [&scheme](const BetaBranch& b) { return b.nucleus.value_or(scheme.transition); };
    for (const BetaBranch& b : scheme.branches) {
        const Transition t = nucleusOf(b);
        if (std::find(nuclei.begin(), nuclei.end(), t) == nuclei.end()) nuclei.push_back(t);
    }
    for (const Transition& t : nuclei) {
        const auto ofNucleus = [&](const BetaBranch& b) { return nucleusOf(b) == t; };
        int sharedIntervals = 0;
        FactorNeeds needs;
        for (const BetaBranch& b : scheme.branches) {
            if (!ofNucleus(b) || !contributes(b)) continue;
            sharedIntervals = std::max(sharedIntervals, endpointInterval(b.endpointMeV * 1000.0) - 1);
            needs.add(b);
        }
        const NuclearConstants nc = makeNuclearConstants(t, scheme.physics.exchange);
        const SharedNodes shared(nc, sharedIntervals, quadrature, needs);
        for (const BetaBranch& b : scheme.branches)
            if (ofNucleus(b)) addBranch(nc, shared, b, points);
    }
    for (const ConversionLine& line : scheme.lines)
        points[conversionPointIndex(line.energyMeV)] += line.ratioPercent / 100.0 / kPointWidthMeV;
    return points;
}

double meanEnergyKeV(const NuclearConstants& nc, const BetaBranch& branch, int panels) {
    return meanOf(nc, branch.endpointMeV * 1000.0, branch, panels);
}

double meanEnergyKeV(const NuclearConstants& nc, double endpointKeV, BetaShape shape, int panels) {
    BetaBranch branch;
    branch.shape = shape;
    return meanOf(nc, endpointKeV, branch, panels);
}

}  // namespace kestrel
