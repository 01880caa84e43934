#include "decay/decay_uncertainty.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "solver/beta_shape.h"
#include "solver/binned_emission.h"
#include "solver/decimal_text.h"
#include "solver/node_columns.h"
#include "solver/quadrature.h"

namespace kestrel {
namespace {

// ---- Where each branch's share of its particles falls: the grids -------------------------------

// Bins from 0 with the Gauss nodes each is integrated with; the first, from 0, is taken as the
// solver takes the part below its first point (nodesTowardsZero).
struct Grid {
    std::vector<double> edges;
    std::vector<int> nodes;  // per bin; the first's is not used
    std::size_t bins() const { return edges.size() - 1; }
};

// [0, 1 keV], then the points' intervals [2k - 1, 2k + 1] keV with the solver's nodes per interval.
Grid pointGrid() {
    Grid g;
    g.edges.reserve(kPointCount + 2);
    g.edges.push_back(0.0);
    for (int k = 0; k <= kPointCount; ++k) g.edges.push_back(kPointWidthKeV * k + kPointWidthKeV / 2.0);
    g.nodes.assign(g.bins(), kDefaultQuadrature.highEnergyNodes);
    for (std::size_t j = 0; j < g.bins(); ++j)
        if (kPointWidthKeV * static_cast<double>(j) < kDefaultQuadrature.switchKeV)
            g.nodes[j] = kDefaultQuadrature.lowEnergyNodes;
    return g;
}

// The export files' bins with half of binnedSpectrum's nodes: the σ comes out within 6e-5 of eight
// nodes' over the library, at half the work.
constexpr int kNodesPerExportBin = 4;
Grid binGrid(const std::vector<double>& edges) {
    Grid g;
    g.edges = edges;
    g.nodes.assign(g.bins(), kNodesPerExportBin);
    return g;
}

// For the means alone: each end point an edge, as on the export grid, but about E0 / 32 wide with
// four nodes a bin. A mean's σ comes out within 3e-5 of the export grid's with eight nodes (every
// seventh data set of the library), at about a twelfth of the nodes.
constexpr int kMeanBinsUnderEndpoint = 32;
constexpr int kNodesPerMeanBin = 4;
Grid meanGrid(std::vector<double> endpointsKeV) {
    std::sort(endpointsKeV.begin(), endpointsKeV.end());
    endpointsKeV.erase(std::unique(endpointsKeV.begin(), endpointsKeV.end()), endpointsKeV.end());
    Grid g;
    g.edges.push_back(0.0);
    for (double end : endpointsKeV) {
        const double lower = g.edges.back();
        const int count = std::max(1, static_cast<int>(std::ceil((end - lower) / end * kMeanBinsUnderEndpoint - 1e-9)));
        for (int j = 1; j < count; ++j) g.edges.push_back(lower + (end - lower) * j / count);
        g.edges.push_back(end);
    }
    if (g.edges.size() < 2) g.edges.push_back(1.0);
    g.nodes.assign(g.bins(), kNodesPerMeanBin);
    return g;
}

// What an end point, a measured factor or a model variant gives of one branch: its share of the
// branch's particles in each bin it reaches, and its mean energy (keV).
struct Response {
    std::vector<double> fraction;
    double meanKeV = 0.0;
};

constexpr int kPanelNodes = 12;

// One nucleus (as one treatment computes it) on a grid: the energy terms at the nodes of every bin
// up to those its branches reach, shared by all of them, as the solver shares them.
class NucleusNodes {
public:
    NucleusNodes(const NuclearConstants& nc, const Grid& grid, double largestEndpointKeV, const FactorNeeds& needs)
        : nc_(nc), grid_(grid), unique_(nc_, needs.maxL) {
        placeNodes(largestEndpointKeV);
        columns_ = nodeColumns(nc_, unique_, nodes_, needs.momentum);
    }
    // The same nucleus as another treatment of its atom computes it (the other exchange or screening):
    // the two differ only in the energy terms' atomic factors, so that each node's value of any
    // branch is the computed treatment's times the ratio of the two there. (The shape factors'
    // λ_k do not depend on the atom: the ratio needs the plain columns only.)
    NucleusNodes(const NuclearConstants& nc, const NucleusNodes& computed, const FactorNeeds& needs)
        : nc_(nc), grid_(computed.grid_), unique_(nc_, needs.maxL) {
        placeNodes(computed.grid_.edges[computed.built_ - 1]);
        const NodeColumns own = nodeColumns(nc_, UniqueShapeConstants(nc_, 1), nodes_, false);
        ratio_.resize(own.base.size());
        for (std::size_t i = 0; i < ratio_.size(); ++i) {
            const double base = computed.columns_.base[i];
            ratio_[i] = base > 0.0 ? own.base[i] / base : 0.0;
        }
    }
    NucleusNodes(const NucleusNodes&) = delete;
    NucleusNodes& operator=(const NucleusNodes&) = delete;

    // A branch's shares and mean. False when the shape gives no particles (as the solver then adds
    // nothing). The node values stay for responseAs.
    bool response(double endpointKeV, BetaShape shapeKind, const std::optional<MeasuredShapeFactor>& factor,
                  Response& out) const {
        if (!(endpointKeV > 0.0)) return false;
        const BranchShape shape = makeBranchShape(nc_, endpointKeV, shapeKind, &unique_, factor);
        const std::size_t full = fullBins(endpointKeV);
        const std::size_t count = firstNode_[full];
        weightedShapeValues(nc_, shape, columns_, count, values_);
        applyShapeFactor(shape, columns_, count, values_);
        return finish(shape, endpointKeV, full, values_, out);
    }
    // The branch of the computed treatment's last response, as this treatment computes it.
    bool responseAs(const NucleusNodes& computed, double endpointKeV, BetaShape shapeKind,
                    const std::optional<MeasuredShapeFactor>& factor, Response& out) const {
        if (!(endpointKeV > 0.0)) return false;
        const BranchShape shape = makeBranchShape(nc_, endpointKeV, shapeKind, &unique_, factor);
        const std::size_t full = fullBins(endpointKeV);
        const std::size_t count = firstNode_[full];
        if (values_.size() < count) values_.resize(count);
        for (std::size_t i = 0; i < count; ++i) values_[i] = computed.values_[i] * ratio_[i];
        return finish(shape, endpointKeV, full, values_, out);
    }

private:
    // The nodes of every bin below the largest end point, and of the one it cuts.
    void placeNodes(double largestEndpointKeV) {
        const auto& e = grid_.edges;
        // Every bin below the largest end point, and the one it cuts.
        const auto above = std::upper_bound(e.begin() + 1, e.end(), largestEndpointKeV);
        built_ = std::min<std::size_t>(grid_.bins(), static_cast<std::size_t>(above - (e.begin() + 1)) + 1);
        firstNode_.reserve(built_ + 1);
        for (std::size_t j = 0; j < built_; ++j) {
            firstNode_.push_back(nodes_.size());
            if (j == 0) {
                const std::vector<QuadratureNode> first = nodesTowardsZero(e[1]);
                nodes_.insert(nodes_.end(), first.begin(), first.end());
            } else {
                addGaussPanel(e[j], e[j + 1], grid_.nodes[j], nodes_);
            }
        }
        firstNode_.push_back(nodes_.size());
        kinetic_.reserve(nodes_.size());
        for (const QuadratureNode& node : nodes_) kinetic_.push_back(node.kineticKeV);
    }

    // Bins wholly below the end point: their nodes all lie below it, so the branch loop applies.
    std::size_t fullBins(double endpointKeV) const {
        const auto& e = grid_.edges;
        return static_cast<std::size_t>(
            std::upper_bound(e.begin() + 1, e.begin() + 1 + static_cast<std::ptrdiff_t>(built_), endpointKeV) -
            (e.begin() + 1));
    }

    // The values' sum in each of the first `full` bins, and the sums of all of them and of their
    // energy moment: the loop every response runs over its nodes, so kept free of anything that
    // would hold its sums in memory, the moment's in four partial sums.
    std::pair<double, double> fullBinSums(const std::vector<double>& values, std::size_t full,
                                          std::vector<double>& fraction) const {
        double total = 0.0;
        for (std::size_t bin = 0; bin < full; ++bin) {
            double sum = 0.0;
            for (std::size_t i = firstNode_[bin]; i < firstNode_[bin + 1]; ++i) sum += values[i];
            fraction[bin] = sum;
            total += sum;
        }
        const std::size_t count = firstNode_[full];
        const double* v = values.data();
        const double* t = kinetic_.data();
        std::array<double, 4> moment{};
        std::size_t i = 0;
        for (; i + 4 <= count; i += 4)
            for (std::size_t k = 0; k < 4; ++k) moment[k] += v[i + k] * t[i + k];
        for (; i < count; ++i) moment[0] += v[i] * t[i];
        return {total, (moment[0] + moment[1]) + (moment[2] + moment[3])};
    }

    // The shape's integral and energy moment over nodes of no bin's columns, at each energy apart.
    std::pair<double, double> integrate(const BranchShape& shape, const std::vector<QuadratureNode>& nodes) const {
        double sum = 0.0;
        double moment = 0.0;
        for (const QuadratureNode& node : nodes) {
            const double value = node.weightKeV * shapeAtKeV(nc_, shape, node.kineticKeV);
            sum += value;
            moment += value * node.kineticKeV;
        }
        return {sum, moment};
    }

    bool finish(const BranchShape& shape, double endpointKeV, std::size_t full, const std::vector<double>& values,
                Response& out) const {
        const auto& e = grid_.edges;
        const bool cut = endpointKeV > e[full] && full < grid_.bins();
        out.fraction.assign(full + (cut ? 1 : 0), 0.0);
        auto [total, energy] = fullBinSums(values, full, out.fraction);
        // The rest up to the end point: the bin it cuts, and beyond the grid's last edge (in the
        // branch's whole, in no bin).
        if (cut) {
            std::vector<QuadratureNode> nodes;
            if (full == 0)
                nodes = nodesTowardsZero(endpointKeV);
            else
                addGaussPanel(e[full], std::min(endpointKeV, e[full + 1]), kPanelNodes, nodes);
            const auto [sum, moment] = integrate(shape, nodes);
            out.fraction[full] = sum;
            total += sum;
            energy += moment;
        }
        if (endpointKeV > e.back()) {
            std::vector<QuadratureNode> nodes;
            constexpr int kPanels = 8;
            const double from = e.back();
            for (int p = 0; p < kPanels; ++p)
                addGaussPanel(from + (endpointKeV - from) * p / kPanels, from + (endpointKeV - from) * (p + 1) / kPanels,
                              kPanelNodes, nodes);
            const auto [sum, moment] = integrate(shape, nodes);
            total += sum;
            energy += moment;
        }
        if (!(total > 0.0) || !std::isfinite(total) || !std::isfinite(energy)) return false;
        for (double& f : out.fraction) f /= total;
        out.meanKeV = energy / total;
        return true;
    }

    NuclearConstants nc_;
    const Grid& grid_;
    UniqueShapeConstants unique_;
    std::size_t built_ = 0;
    std::vector<QuadratureNode> nodes_;
    std::vector<double> kinetic_;  // the nodes' energies, as one column
    std::vector<std::size_t> firstNode_;
    NodeColumns columns_;  // the computed treatment's; another's keeps only its ratio
    std::vector<double> ratio_;  // another treatment's: its energy terms over the computed one's
    mutable std::vector<double> values_;
};

// ---- The outputs and what each input moves --------------------------------------------------------

// The scalar outputs, in one vector: per branch its end point, particles and mean, then the sums.
struct Channels {
    std::size_t branches = 0;
    std::size_t endpoint(std::size_t b) const { return b; }
    std::size_t perDecay(std::size_t b) const { return branches + b; }
    std::size_t mean(std::size_t b) const { return 2 * branches + b; }
    std::size_t betaN() const { return 3 * branches; }
    std::size_t betaE() const { return 3 * branches + 1; }
    std::size_t lineN(LineKind k) const { return 3 * branches + 2 + static_cast<std::size_t>(k); }
    std::size_t lineE(LineKind k) const { return 3 * branches + 6 + static_cast<std::size_t>(k); }
    // Derived from the others, input by input.
    std::size_t meanPerBeta() const { return 3 * branches + 10; }
    std::size_t conversionN() const { return 3 * branches + 11; }
    std::size_t conversionE() const { return 3 * branches + 12; }
    std::size_t particles() const { return 3 * branches + 13; }
    std::size_t energy() const { return 3 * branches + 14; }
    std::size_t photonE() const { return 3 * branches + 15; }
    std::size_t size() const { return 3 * branches + 16; }
};

// What one input (or inputs that move together) moves at 1σ: every scalar output and every bin.
struct Effect {
    std::vector<double> scalar;
    std::vector<char> touches;  // the scalar outputs it reaches, whether its uncertainty is known or not
    std::vector<double> bins;

    Effect(std::size_t channels, std::size_t bins) : scalar(channels, 0.0), touches(channels, 0), bins(bins, 0.0) {}
    void add(std::size_t channel, double value) {
        scalar[channel] += value;
        touches[channel] = 1;
    }
    void reach(std::size_t channel) { touches[channel] = 1; }
    void addBins(const std::vector<double>& values, double scale) {
        const std::size_t n = std::min(values.size(), bins.size());
        for (std::size_t j = 0; j < n; ++j) bins[j] += scale * values[j];
    }
    void scale(double factor) {
        for (double& v : scalar) v *= factor;
        for (double& v : bins) v *= factor;
    }
};

class Propagation {
public:
    Propagation(const Channels& channels, std::size_t bins, double betaN, double betaE)
        : channels_(channels), var_(channels.size(), 0.0), unknown_(channels.size(), 0), binVar_(bins, 0.0),
          binUnknown_(bins, 0), betaN_(betaN), betaE_(betaE) {}

    Effect effect() const { return Effect(channels_.size(), binVar_.size()); }

    // An input of known 1σ (already in the effect), independent of every other.
    void known(Effect e) {
        derive(e);
        for (std::size_t c = 0; c < var_.size(); ++c) var_[c] += e.scalar[c] * e.scalar[c];
        for (std::size_t j = 0; j < binVar_.size(); ++j) binVar_[j] += e.bins[j] * e.bins[j];
    }
    // An input whose uncertainty the data do not give (its effect as if of 1σ = 1, for where it
    // reaches): the outputs it reaches are incomplete.
    void unknown(Effect e) {
        derive(e);
        for (std::size_t c = 0; c < unknown_.size(); ++c) unknown_[c] = unknown_[c] || e.touches[c];
        for (std::size_t j = 0; j < binUnknown_.size(); ++j) binUnknown_[j] = binUnknown_[j] || e.bins[j] != 0.0;
    }

    // Where only inputs of no given uncertainty move a number (those known moving it not at all),
    // there is no uncertainty to give, rather than a ±0 that would claim it exact. A sum that
    // overflowed is none either (never the case with the data's finite inputs).
    Sigma sigma(std::size_t channel) const {
        const double var = var_[channel];
        if ((unknown_[channel] && var == 0.0) || !std::isfinite(var)) return {kUnknownSigma, false};
        return {std::sqrt(var), !unknown_[channel]};
    }
    double binSigma(std::size_t j) const {
        const double var = binVar_[j];
        if ((binUnknown_[j] && var == 0.0) || !std::isfinite(var)) return kUnknownSigma;
        return std::sqrt(var);
    }

private:
    // The sums users quote, input by input: a ratio is linearised about the nominal numbers.
    void derive(Effect& e) const {
        const Channels& c = channels_;
        const auto touched = [&](std::size_t a, std::size_t b) { return e.touches[a] || e.touches[b]; };
        if (betaN_ > 0.0) {
            e.scalar[c.meanPerBeta()] = (e.scalar[c.betaE()] - betaE_ / betaN_ * e.scalar[c.betaN()]) / betaN_;
            e.touches[c.meanPerBeta()] = touched(c.betaN(), c.betaE());
        }
        e.scalar[c.conversionN()] = e.scalar[c.lineN(LineKind::Conversion)] + e.scalar[c.lineN(LineKind::Auger)];
        e.scalar[c.conversionE()] = e.scalar[c.lineE(LineKind::Conversion)] + e.scalar[c.lineE(LineKind::Auger)];
        e.touches[c.conversionN()] = touched(c.lineN(LineKind::Conversion), c.lineN(LineKind::Auger));
        e.touches[c.conversionE()] = touched(c.lineE(LineKind::Conversion), c.lineE(LineKind::Auger));
        e.scalar[c.particles()] = e.scalar[c.betaN()] + e.scalar[c.conversionN()];
        e.scalar[c.energy()] = e.scalar[c.betaE()] + e.scalar[c.conversionE()];
        e.touches[c.particles()] = touched(c.betaN(), c.conversionN());
        e.touches[c.energy()] = touched(c.betaE(), c.conversionE());
        e.scalar[c.photonE()] = e.scalar[c.lineE(LineKind::XRay)] + e.scalar[c.lineE(LineKind::Gamma)];
        e.touches[c.photonE()] = touched(c.lineE(LineKind::XRay), c.lineE(LineKind::Gamma));
    }

    Channels channels_;
    std::vector<double> var_;
    std::vector<char> unknown_;
    std::vector<double> binVar_;
    std::vector<char> binUnknown_;
    double betaN_, betaE_;
};

// ---- The whole propagation --------------------------------------------------------------------------

struct Propagated {
    Channels channels;
    std::vector<Sigma> scalar;
    std::vector<double> bins;  // 1σ per bin, NaN where no known input reaches, 0 where none at all
};

bool contributes(const BetaBranch& b) { return b.endpointMeV > 0.0 && b.ratioPercent != 0.0; }

// An end point's 1σ in keV, as far as a linear propagation can carry it: NaN where the data give none
// and where it exceeds a quarter of the end point (Q values from systematics far from stability,
// 173-Hf's 450 ± 1600 keV), where the spectrum is no longer near linear in it and a secant would say
// nothing true.
constexpr double kLargestEndpointShare = 0.25;
double propagatedEndpointSigmaKeV(const DecayBranch& b) {
    if (!isKnown(b.endpointSigmaMeV)) return kUnknownSigma;
    const double sigma = shiftedDecimal(b.endpointSigmaMeV, 3);
    return sigma <= kLargestEndpointShare * shiftedDecimal(b.endpointMeV, 3) ? sigma : kUnknownSigma;
}

// The computing of one nucleus: its treatment, and the two others the model term compares it with.
struct Nucleus {
    Transition transition;
    std::unique_ptr<NucleusNodes> nominal, otherExchange, otherScreening;
};

// `linesInBins`: the grid is the points', where each line adds to its interval.
Propagated propagate(const DecayModel& decay, const Grid& grid, bool linesInBins) {
    const DecayScheme scheme = electronScheme(decay);
    const std::size_t branchCount = decay.branches.size();
    Propagated result;
    Channels& ch = result.channels;
    ch.branches = branchCount;
    const std::size_t bins = grid.bins();

    // The nuclei, each with its nodes as computed and as the two other treatments compute them.
    std::vector<Nucleus> nuclei;
    const auto nucleusOf = [&](const BetaBranch& b) { return b.nucleus.value_or(scheme.transition); };
    std::vector<std::size_t> nucleusIndex(branchCount, 0);
    for (std::size_t i = 0; i < branchCount; ++i) {
        if (!contributes(scheme.branches[i])) continue;
        const Transition t = nucleusOf(scheme.branches[i]);
        auto found = std::find_if(nuclei.begin(), nuclei.end(), [&](const Nucleus& n) { return n.transition == t; });
        if (found == nuclei.end()) {
            nuclei.push_back({t, nullptr, nullptr, nullptr});
            found = nuclei.end() - 1;
        }
        nucleusIndex[i] = static_cast<std::size_t>(found - nuclei.begin());
    }
    const bool exchange = scheme.physics.exchange;
    for (std::size_t n = 0; n < nuclei.size(); ++n) {
        double largest = 0.0;
        FactorNeeds needs;
        for (std::size_t i = 0; i < branchCount; ++i) {
            if (!contributes(scheme.branches[i]) || nucleusIndex[i] != n) continue;
            largest = std::max(largest, shiftedDecimal(scheme.branches[i].endpointMeV, 3));
            needs.add(scheme.branches[i]);
        }
        const NuclearConstants nc = makeNuclearConstants(nuclei[n].transition, exchange);
        nuclei[n].nominal = std::make_unique<NucleusNodes>(nc, grid, largest, needs);
        const NuclearConstants other = makeNuclearConstants(nuclei[n].transition, !exchange);
        if (nc.hasExchange || other.hasExchange)
            nuclei[n].otherExchange = std::make_unique<NucleusNodes>(other, *nuclei[n].nominal, needs);
        nuclei[n].otherScreening = std::make_unique<NucleusNodes>(withOtherScreening(nc), *nuclei[n].nominal, needs);
    }

    // Each branch's nominal share, for the sums and the inputs that scale it, and as the other two
    // treatments give it (from the nominal node values, so right after them).
    std::vector<std::optional<Response>> nominal(branchCount), otherExchange(branchCount), otherScreening(branchCount);
    double betaN = 0.0;
    double betaE = 0.0;
    for (std::size_t i = 0; i < branchCount; ++i) {
        const BetaBranch& b = scheme.branches[i];
        if (!contributes(b)) continue;
        const Nucleus& nucleus = nuclei[nucleusIndex[i]];
        const double endpointKeV = shiftedDecimal(b.endpointMeV, 3);
        Response r;
        if (!nucleus.nominal->response(endpointKeV, b.shape, b.measured, r)) continue;
        betaN += b.ratioPercent / 100.0;
        betaE += b.ratioPercent / 100.0 * r.meanKeV;
        nominal[i] = std::move(r);
        Response other;
        if (nucleus.otherExchange &&
            nucleus.otherExchange->responseAs(*nucleus.nominal, endpointKeV, b.shape, b.measured, other))
            otherExchange[i] = std::move(other);
        if (nucleus.otherScreening->responseAs(*nucleus.nominal, endpointKeV, b.shape, b.measured, other))
            otherScreening[i] = std::move(other);
    }

    Propagation prop(ch, bins, betaN, betaE);
    const auto sets = decay.normalisations.size();
    const auto inSet = [&](int n) { return n >= 0 && static_cast<std::size_t>(n) < sets; };
    // Inputs that move rows together: each data set's normalisation (NB, NR, BR) and the Q of its
    // end points; the two model terms move every branch of the decay.
    std::vector<Effect> branchNorm(sets, prop.effect()), lineNorm(sets, prop.effect()), modeNorm(sets, prop.effect()),
        qValue(sets, prop.effect());
    Effect modelExchange = prop.effect(), modelScreening = prop.effect();

    // The part of the end points' uncertainty their data set shares: its Q value's, which moves every
    // end point of the set alike. The data give each end point's whole; the shared part is at most
    // the smallest of them, and is taken as that.
    std::vector<double> sharedEndpointSigma(sets, kUnknownSigma);
    for (std::size_t i = 0; i < branchCount; ++i) {
        const DecayBranch& b = decay.branches[i];
        const double keV = propagatedEndpointSigmaKeV(b);
        if (!nominal[i] || !inSet(b.normalisation) || !isKnown(keV)) continue;
        double& shared = sharedEndpointSigma[static_cast<std::size_t>(b.normalisation)];
        shared = isKnown(shared) ? std::min(shared, keV) : keV;
    }

    for (std::size_t i = 0; i < branchCount; ++i) {
        if (!nominal[i]) continue;
        const DecayBranch& row = decay.branches[i];
        const BetaBranch& b = scheme.branches[i];
        const Nucleus& nucleus = nuclei[nucleusIndex[i]];
        const Response& r0 = *nominal[i];
        const double perDecay = b.ratioPercent / 100.0;
        const double endpointKeV = shiftedDecimal(b.endpointMeV, 3);

        // How the branch's particles enter the outputs, for the inputs that scale them.
        const auto scaled = [&](Effect& e, double particles) {
            e.add(ch.perDecay(i), particles);
            e.add(ch.betaN(), particles);
            e.add(ch.betaE(), particles * r0.meanKeV);
            e.addBins(r0.fraction, particles);
        };
        Effect own = prop.effect();
        scaled(own, isKnown(row.ratioSigmaPercent) ? row.ratioSigmaPercent / 100.0 : 1.0);
        if (isKnown(row.ratioSigmaPercent))
            prop.known(std::move(own));
        else
            prop.unknown(std::move(own));
        if (inSet(row.normalisation)) {
            const auto n = static_cast<std::size_t>(row.normalisation);
            scaled(branchNorm[n], perDecay);
            scaled(modeNorm[n], perDecay);
        }

        // A branch whose shape moved: its mean, the β energy and its share in each bin.
        const auto moved = [&](Effect& e, const Response& r, double scale) {
            e.add(ch.mean(i), scale * (r.meanKeV - r0.meanKeV));
            e.add(ch.betaE(), scale * perDecay * (r.meanKeV - r0.meanKeV));
            e.addBins(r.fraction, scale * perDecay);
            e.addBins(r0.fraction, -scale * perDecay);
        };

        // The model: every branch moves with the same treatment (one input for the whole decay).
        if (otherExchange[i]) moved(modelExchange, *otherExchange[i], kExchangeModelShare);
        if (otherScreening[i]) moved(modelScreening, *otherScreening[i], kScreeningModelShare);

        // The end point: the secant over one σ below it (below, so that it stays on the grid).
        const double endpointSigma = propagatedEndpointSigmaKeV(row);
        if (!isKnown(endpointSigma)) {
            // The end point's own σ where the data give one too wide to carry on: the spectrum and
            // the means it moves have none from it.
            if (isKnown(row.endpointSigmaMeV)) {
                Effect given = prop.effect();
                given.add(ch.endpoint(i), shiftedDecimal(row.endpointSigmaMeV, 3));
                prop.known(std::move(given));
            }
            Effect e = prop.effect();
            e.reach(ch.endpoint(i));
            e.reach(ch.mean(i));
            e.reach(ch.betaE());
            if (isKnown(row.endpointSigmaMeV)) e.touches[ch.endpoint(i)] = 0;
            e.addBins(r0.fraction, perDecay);
            prop.unknown(std::move(e));
        } else if (endpointSigma > 0.0) {
            const double step = endpointSigma;
            Response r1;
            Effect perKeV = prop.effect();
            perKeV.add(ch.endpoint(i), 1.0);
            if (nucleus.nominal->response(endpointKeV - step, b.shape, b.measured, r1)) moved(perKeV, r1, -1.0 / step);
            double shared = inSet(row.normalisation) ? sharedEndpointSigma[static_cast<std::size_t>(row.normalisation)] : 0.0;
            if (!isKnown(shared) || shared > endpointSigma) shared = 0.0;
            Effect alone = perKeV;
            alone.scale(std::sqrt(endpointSigma * endpointSigma - shared * shared));
            prop.known(std::move(alone));
            if (shared > 0.0) {
                Effect& q = qValue[static_cast<std::size_t>(row.normalisation)];
                perKeV.scale(shared);
                for (std::size_t c = 0; c < q.scalar.size(); ++c) {
                    q.scalar[c] += perKeV.scalar[c];
                    q.touches[c] = q.touches[c] || perKeV.touches[c];
                }
                for (std::size_t j = 0; j < q.bins.size(); ++j) q.bins[j] += perKeV.bins[j];
            }
        } else {
            Effect e = prop.effect();
            e.reach(ch.endpoint(i));
            prop.known(std::move(e));
        }

        // A measured factor's coefficients, each on its own (the papers give no correlations): the
        // secant over one σ. Where the row gives none, the model term stands for the factor.
        if (b.measured && row.shape.measured && row.shape.measured->factorSigma) {
            MeasuredShapeFactor sigmas = *row.shape.measured->factorSigma;
            const std::array<double*, 9> sigma = coefficientsOf(sigmas);
            for (std::size_t k = 0; k < sigma.size(); ++k) {
                if (!(*sigma[k] > 0.0)) continue;
                MeasuredShapeFactor factor = *b.measured;
                *coefficientsOf(factor)[k] += *sigma[k];
                Response r;
                if (!nucleus.nominal->response(endpointKeV, b.shape, factor, r)) continue;
                Effect e = prop.effect();
                moved(e, r, 1.0);
                prop.known(std::move(e));
            }
        }

    }

    for (const DecayLine& line : decay.lines) {
        const double perDecay = line.ratioPercent / 100.0;
        const double energyKeV = shiftedDecimal(line.energyMeV, 3);
        const std::size_t point = linesInBins ? static_cast<std::size_t>(conversionPointIndex(line.energyMeV)) + 1 : bins;
        const bool inBins = emitsElectron(line.kind) && point < bins;
        const auto scaled = [&](Effect& e, double particles) {
            e.add(ch.lineN(line.kind), particles);
            e.add(ch.lineE(line.kind), particles * energyKeV);
            if (inBins) e.bins[point] += particles;
        };
        const bool ownKnown = isKnown(line.ratioSigmaPercent);
        Effect own = prop.effect();
        scaled(own, ownKnown ? line.ratioSigmaPercent / 100.0 : 1.0);
        if (ownKnown)
            prop.known(std::move(own));
        else
            prop.unknown(std::move(own));
        if (inSet(line.normalisation)) {
            const auto n = static_cast<std::size_t>(line.normalisation);
            scaled(lineNorm[n], perDecay);
            scaled(modeNorm[n], perDecay);
        }
    }

    // The inputs that move rows together, each once.
    const auto together = [&](Effect& e, double relativeSigma) {
        if (isKnown(relativeSigma)) {
            e.scale(relativeSigma);
            prop.known(std::move(e));
        } else {
            prop.unknown(std::move(e));
        }
    };
    for (std::size_t n = 0; n < sets; ++n) {
        const Normalisation& norm = decay.normalisations[n];
        together(branchNorm[n], norm.branchesRelSigma);
        together(lineNorm[n], norm.linesRelSigma);
        together(modeNorm[n], norm.modeRelSigma);
        prop.known(std::move(qValue[n]));
    }
    prop.known(std::move(modelExchange));
    prop.known(std::move(modelScreening));

    result.scalar.reserve(ch.size());
    for (std::size_t c = 0; c < ch.size(); ++c) result.scalar.push_back(prop.sigma(c));
    result.bins.reserve(bins);
    for (std::size_t j = 0; j < bins; ++j) result.bins.push_back(prop.binSigma(j));
    return result;
}

std::vector<double> endpointsKeV(const DecayModel& decay) {
    std::vector<double> ends;
    for (const DecayBranch& b : decay.branches)
        if (b.endpointMeV > 0.0 && b.ratioPercent != 0.0) ends.push_back(shiftedDecimal(b.endpointMeV, 3));
    return ends;
}

}  // namespace

DecaySigmas decaySigmas(const DecayModel& decay) {
    const Propagated p = propagate(decay, meanGrid(endpointsKeV(decay)), false);
    const Channels& c = p.channels;
    DecaySigmas s;
    for (std::size_t b = 0; b < c.branches; ++b) {
        s.branchEndpointKeV.push_back(p.scalar[c.endpoint(b)]);
        s.branchPerDecay.push_back(p.scalar[c.perDecay(b)]);
        s.branchMeanKeV.push_back(p.scalar[c.mean(b)]);
    }
    s.betaParticlesPerDecay = p.scalar[c.betaN()];
    s.betaEnergyKeVPerDecay = p.scalar[c.betaE()];
    s.meanPerBetaKeV = p.scalar[c.meanPerBeta()];
    s.conversionElectronsPerDecay = p.scalar[c.conversionN()];
    s.conversionEnergyKeVPerDecay = p.scalar[c.conversionE()];
    s.particlesPerDecay = p.scalar[c.particles()];
    s.energyKeVPerDecay = p.scalar[c.energy()];
    s.photonEnergyKeVPerDecay = p.scalar[c.photonE()];
    for (LineKind kind : {LineKind::Conversion, LineKind::Auger, LineKind::XRay, LineKind::Gamma}) {
        s.linesPerDecay[static_cast<std::size_t>(kind)] = p.scalar[c.lineN(kind)];
        s.lineEnergyKeVPerDecay[static_cast<std::size_t>(kind)] = p.scalar[c.lineE(kind)];
    }
    return s;
}

std::vector<double> pointSigmas(const DecayModel& decay) {
    const Propagated p = propagate(decay, pointGrid(), true);
    // Bin 0 is [0, 1 keV], below the first point; the others are the points' intervals.
    std::vector<double> points(p.bins.begin() + 1, p.bins.end());
    for (double& sigma : points) sigma /= kPointWidthMeV;  // particles in the interval, per MeV as the points
    return points;
}

std::vector<double> binSigmas(const DecayModel& decay, const std::vector<double>& edgesKeV) {
    if (edgesKeV.size() < 2) return {};
    return propagate(decay, binGrid(edgesKeV), false).bins;
}

std::string binSigmaNote(const DecayModel& decay) {
    std::size_t branches = 0, endpointsUnknown = 0, endpointsWide = 0, ratiosUnknown = 0;
    bool endpoints = false, ratios = false, normalisation = false, normalisationUnknown = false, factors = false;
    for (const DecayBranch& b : decay.branches) {
        if (!(b.endpointMeV > 0.0) || b.ratioPercent == 0.0) continue;
        ++branches;
        if (isKnown(propagatedEndpointSigmaKeV(b)))
            endpoints = true;
        else if (isKnown(b.endpointSigmaMeV))
            ++endpointsWide;
        else
            ++endpointsUnknown;
        if (isKnown(b.ratioSigmaPercent))
            ratios = true;
        else
            ++ratiosUnknown;
        if (b.normalisation >= 0 && static_cast<std::size_t>(b.normalisation) < decay.normalisations.size()) {
            const Normalisation& n = decay.normalisations[static_cast<std::size_t>(b.normalisation)];
            const bool known = isKnown(n.branchesRelSigma) && isKnown(n.modeRelSigma);
            normalisation = normalisation || known;
            normalisationUnknown = normalisationUnknown || !known;
        }
        factors = factors || (b.shape.measured && b.shape.measured->factorSigma);
    }
    if (branches == 0) return "bin uncertainty: none (no beta continuum)";
    std::vector<std::string> from;
    if (endpoints) from.push_back("end points");
    if (ratios) from.push_back("branch intensities");
    if (normalisation) from.push_back("normalisation");
    if (factors) from.push_back("measured shape factor coefficients");
    std::string note = "bin uncertainty (1 sigma): ";
    if (from.empty()) {
        note += "the shape model alone (half the spread of the exchange and screening treatments); the data give no "
                "uncertainty of the end points or intensities that a linear propagation can carry";
        return note;
    }
    for (std::size_t i = 0; i < from.size(); ++i) note += (i == 0 ? "" : i + 1 == from.size() ? " and " : ", ") + from[i];
    note += " of the data, and the shape model (half the spread of the exchange and screening treatments)";
    std::vector<std::string> without;
    if (endpointsUnknown > 0) without.push_back(std::to_string(endpointsUnknown) + " end point" + (endpointsUnknown > 1 ? "s" : ""));
    if (endpointsWide > 0)
        without.push_back(std::to_string(endpointsWide) + " end point" + (endpointsWide > 1 ? "s" : "") +
                          " whose sigma exceeds a quarter of it (beyond a linear propagation)");
    if (ratiosUnknown > 0) without.push_back(std::to_string(ratiosUnknown) + " intensit" + (ratiosUnknown > 1 ? "ies" : "y"));
    if (normalisationUnknown) without.push_back("a normalisation");
    if (!without.empty()) {
        note += "; no uncertainty given for ";
        for (std::size_t i = 0; i < without.size(); ++i)
            note += (i == 0 ? "" : i + 1 == without.size() ? " and " : ", ") + without[i];
    }
    return note;
}

PointBandSource::PointBandSource(DecayModel decay, std::vector<double> points)
    : decay_(std::move(decay)), points_(std::move(points)) {}

const std::vector<double>* PointBandSource::get() {
    if (tried_) return relative_ ? &*relative_ : nullptr;
    tried_ = true;
    if (!decay_ || points_.size() != static_cast<std::size_t>(kPointCount)) return nullptr;
    // Only the decay of the points read: a band is never drawn around another spectrum.
    const SpectrumPoints computed = computeSpectrum(electronScheme(*decay_));
    double largest = 0.0;
    for (double p : points_) largest = std::max(largest, std::fabs(p));
    if (!(largest > 0.0) || !std::isfinite(largest)) return nullptr;
    for (std::size_t k = 0; k < computed.size(); ++k)
        if (!(std::fabs(computed[k] - points_[k]) <= 1e-6 * largest)) return nullptr;
    const std::vector<double> sigma = pointSigmas(*decay_);
    std::vector<double> relative(sigma.size(), 0.0);
    bool anyKnown = false;
    for (std::size_t k = 0; k < sigma.size(); ++k) {
        if (!isKnown(sigma[k])) {
            relative[k] = kUnknownSigma;
            continue;
        }
        anyKnown = true;
        if (points_[k] > 0.0) relative[k] = sigma[k] / points_[k];
    }
    if (anyKnown) relative_ = std::move(relative);
    return relative_ ? &*relative_ : nullptr;
}

}  // namespace kestrel
