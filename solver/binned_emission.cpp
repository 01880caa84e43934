#include "solver/binned_emission.h"

#include <algorithm>
#include <cmath>

#include "solver/beta_shape.h"
#include "solver/decimal_text.h"
#include "solver/node_columns.h"
#include "solver/quadrature.h"

namespace kestrel {
namespace {

// Gauss-Legendre nodes per bin above the first. A bin begins at least one bin width above 0, so the
// shape's fast changes near T = 0 (the Coulomb and exchange factors) lie at least a bin width from
// the rule's interval. Eight nodes keep every bin within 2.4e-10 of a branch's particles of a
// brute-force integral (the worst case of the tests: Z 99, β−, 6 MeV; most are within 1e-13); four
// would reach 5e-9.
constexpr int kNodesPerBin = 8;

// The nodes of the first `bins` bins in order of energy, and where each bin's nodes begin.
struct BinNodes {
    std::vector<QuadratureNode> nodes;
    std::vector<std::size_t> firstNode;  // per bin, plus one past the last
};

BinNodes binNodes(const std::vector<double>& edges, std::size_t bins) {
    BinNodes b;
    b.nodes.reserve(kPanelNodesTowardsZero * (kHalfDecadesTowardsZero + 1) + kNodesPerBin * bins);
    b.firstNode.reserve(bins + 1);
    for (std::size_t i = 0; i < bins; ++i) {
        b.firstNode.push_back(b.nodes.size());
        // The first bin, [0, w], as the solver takes the part below its first point.
        if (i == 0) {
            const std::vector<QuadratureNode> first = nodesTowardsZero(edges[1]);
            b.nodes.insert(b.nodes.end(), first.begin(), first.end());
        } else {
            addGaussPanel(edges[i], edges[i + 1], kNodesPerBin, b.nodes);
        }
    }
    b.firstNode.push_back(b.nodes.size());
    return b;
}

bool contributes(const BetaBranch& branch) { return branch.endpointMeV > 0.0 && branch.ratioPercent != 0.0; }

double endpointKeVOf(const BetaBranch& branch) { return shiftedDecimal(branch.endpointMeV, 3); }

// The bins under an end point: the index of its edge (every end point is one).
std::size_t binsUnder(const std::vector<double>& edges, double endpointKeV) {
    return static_cast<std::size_t>(std::lower_bound(edges.begin(), edges.end(), endpointKeV) - edges.begin());
}

}  // namespace

std::vector<double> binEdgesKeV(std::span<const double> endpointsKeV) {
    std::vector<double> ends;
    for (double e : endpointsKeV)
        if (std::isfinite(e) && e > 0.0) ends.push_back(e);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<double> edges;
    if (ends.empty()) return edges;
    edges.push_back(0.0);
    double lower = 0.0;
    for (double end : ends) {
        // The small allowance keeps an exact multiple (the first interval: 200) from rounding up.
        const double wanted = std::ceil((end - lower) / end * kBinsUnderEndpoint - 1e-9);
        const int count = std::max(1, static_cast<int>(wanted));
        for (int j = 1; j < count; ++j) edges.push_back(roundedDecimal(lower + (end - lower) * j / count, 12));
        edges.push_back(end);
        lower = end;
    }
    return edges;
}

BinnedSpectrum binnedSpectrum(const DecayScheme& scheme) {
    BinnedSpectrum result;
    std::vector<double> endpoints;
    for (const BetaBranch& b : scheme.branches)
        if (contributes(b)) endpoints.push_back(endpointKeVOf(b));
    result.edgesKeV = binEdgesKeV(endpoints);
    result.branches.resize(scheme.branches.size());
    if (result.edgesKeV.empty()) return result;
    result.perDecay.assign(result.edgesKeV.size() - 1, 0.0);

    // Nucleus by nucleus (the sheet's, and a daughter's for a source in equilibrium), the energy
    // terms at the nodes shared by all its branches, as computeSpectrum does.
    std::vector<Transition> nuclei;
    const auto nucleusOf = [&scheme](const BetaBranch& b) { return b.nucleus.value_or(scheme.transition); };
    for (const BetaBranch& b : scheme.branches) {
        if (!contributes(b)) continue;
        const Transition t = nucleusOf(b);
        if (std::find(nuclei.begin(), nuclei.end(), t) == nuclei.end()) nuclei.push_back(t);
    }
    std::vector<double> values;
    for (const Transition& t : nuclei) {
        std::size_t bins = 0;
        FactorNeeds needs;
        for (const BetaBranch& b : scheme.branches) {
            if (!contributes(b) || nucleusOf(b) != t) continue;
            bins = std::max(bins, binsUnder(result.edgesKeV, endpointKeVOf(b)));
            needs.add(b);
        }
        const NuclearConstants nc = makeNuclearConstants(t, scheme.physics.exchange);
        const UniqueShapeConstants unique(nc, needs.maxL);
        const BinNodes grid = binNodes(result.edgesKeV, bins);
        const NodeColumns columns = nodeColumns(nc, unique, grid.nodes, needs.momentum);

        for (std::size_t index = 0; index < scheme.branches.size(); ++index) {
            const BetaBranch& b = scheme.branches[index];
            if (!contributes(b) || nucleusOf(b) != t) continue;
            const double endpointKeV = endpointKeVOf(b);
            const BranchShape shape = makeBranchShape(nc, endpointKeV, b.shape, &unique, b.measured);
            const std::size_t under = binsUnder(result.edgesKeV, endpointKeV);
            // Every node of these bins lies below the end point, an edge: the branch loop applies.
            const std::size_t count = grid.firstNode[under];
            weightedShapeValues(nc, shape, columns, count, values);
            applyShapeFactor(shape, columns, count, values);

            BinnedBranch& out = result.branches[index];
            out.perDecay.assign(under, 0.0);
            double total = 0.0;
            double energy = 0.0;
            for (std::size_t bin = 0; bin < under; ++bin) {
                double sum = 0.0;
                for (std::size_t i = grid.firstNode[bin]; i < grid.firstNode[bin + 1]; ++i) {
                    sum += values[i];
                    energy += values[i] * grid.nodes[i].kineticKeV;
                }
                out.perDecay[bin] = sum;
                total += sum;
            }
            if (!(total > 0.0) || !std::isfinite(total)) {
                out.perDecay.assign(under, 0.0);
                continue;
            }
            const double scale = b.ratioPercent / 100.0 / total;
            for (std::size_t bin = 0; bin < under; ++bin) {
                out.perDecay[bin] *= scale;
                result.perDecay[bin] += out.perDecay[bin];
            }
            out.meanKeV = energy / total;
        }
    }
    return result;
}

}  // namespace kestrel
