// The continuum in bins for the export files: the grid's promises, every bin against a brute-force
// integral of the same shape, and the invariants over the chart (every Z, both modes, end points
// 5 keV to 6 MeV).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "solver/beta_shape.h"
#include "solver/binned_emission.h"
#include "solver/decay_summary.h"
#include "solver/decimal_text.h"
#include "solver/quadrature.h"

namespace kestrel {
namespace {

std::string describe(const Transition& t, double endpointKeV, BetaShape shape = BetaShape::Allowed) {
    return "Z " + std::to_string(t.parentZ) + (t.daughterZ > t.parentZ ? " beta-" : " beta+") + " A " +
        std::to_string(t.massNumber) + " E0 " + std::to_string(endpointKeV) + " keV " + shapeCode(shape);
}

// Numbers reach the files as the data writes them.
TEST(DecimalText, ShiftedAndRoundedAsWritten) {
    for (double keV : {1175.63, 514.03, 18.591, 0.001, 6000.0, 2280.1, 63.5, 1e-300})
        EXPECT_EQ(shiftedDecimal(keV / 1000.0, 3), keV) << keV;
    EXPECT_NE(1.17563 * 1000.0, 1175.63) << "the product alone would not do";
    EXPECT_EQ(shiftedDecimal(94.7, -2), 0.947);
    EXPECT_EQ(shiftedDecimal(0.0748, -2), 0.000748);
    EXPECT_EQ(shiftedDecimal(-2.5, 1), -25.0);
    EXPECT_EQ(shiftedDecimal(0.0, 3), 0.0);
    EXPECT_EQ(roundedDecimal(12.850749999999998, 12), 12.85075);
    EXPECT_EQ(roundedDecimal(2.0 / 3.0, 3), 0.667);
}

TEST(BinGrid, EveryEndPointIsAnEdgeWithTwoHundredBinsBelowIt) {
    const std::vector<std::vector<double>> cases{
        {1175.63},
        {514.03, 1175.63},
        {17.0, 63.5, 1162.2},  // Pb-210 with Bi-210
        {18.591},
        {2280.1, 546.0, 546.0, 0.0, -3.0},  // unordered, twice, none
        {5.0, 5.0000000001, 6000.0},  // end points a hair apart
    };
    for (const auto& endpoints : cases) {
        const std::vector<double> edges = binEdgesKeV(endpoints);
        ASSERT_GE(edges.size(), 2u);
        EXPECT_EQ(edges.front(), 0.0);
        for (std::size_t i = 1; i < edges.size(); ++i) ASSERT_GT(edges[i], edges[i - 1]) << i;
        double largest = 0.0;
        for (double e : endpoints) {
            if (!(e > 0.0)) continue;
            largest = std::max(largest, e);
            const auto at = std::find(edges.begin(), edges.end(), e);
            ASSERT_NE(at, edges.end()) << e << " keV is no edge";
            EXPECT_GE(at - edges.begin(), kBinsUnderEndpoint) << e;
            // The bins just below an end point are no wider than 1/200 of it.
            EXPECT_LE(*at - *(at - 1), e / kBinsUnderEndpoint * (1 + 1e-12)) << e;
        }
        EXPECT_EQ(edges.back(), largest);
    }
    EXPECT_EQ(binEdgesKeV(std::vector<double>{1175.63}).size(), 201u);
    EXPECT_EQ(binEdgesKeV(std::vector<double>{17.0, 63.5, 1162.2}).size(), 538u) << "200 + 147 + 190 bins";
    EXPECT_TRUE(binEdgesKeV(std::vector<double>{0.0, -1.0}).empty());
}

// The integral of the shape over [lo, hi] by many more nodes than the export uses: 32 panels of 16
// nodes, and for a bin from 0 quarter-decade panels down to 1e-14 of its width.
double bruteForce(const NuclearConstants& nc, const BranchShape& shape, double lo, double hi) {
    const QuadratureRule rule = gaussLegendre(16);
    const auto panel = [&](double a, double b) {
        double sum = 0.0;
        for (std::size_t i = 0; i < rule.nodes.size(); ++i)
            sum += rule.weights[i] * shapeAtKeV(nc, shape, 0.5 * (a + b) + 0.5 * (b - a) * rule.nodes[i]);
        return 0.5 * (b - a) * sum;
    };
    double sum = 0.0;
    if (lo == 0.0) {
        double upper = hi;
        for (int k = 1; k <= 56; ++k) {
            const double lower = hi * std::pow(10.0, -0.25 * k);
            sum += panel(lower, upper);
            upper = lower;
        }
        return sum + panel(0.0, upper);
    }
    for (int k = 0; k < 32; ++k) sum += panel(lo + (hi - lo) * k / 32, lo + (hi - lo) * (k + 1) / 32);
    return sum;
}

// Measured factors of the two kinds: S = q^2 + 0.005 lambda_2 p^2 (Cs-137's 1176 keV branch) and
// S = 1 - 0.4363 W + 0.0523 W^2 (Bi-210).
MeasuredShapeFactor momentumSquares() {
    MeasuredShapeFactor f;
    f.form = ShapeFactorForm::MomentumSquares;
    f.neutrinoSquared = 1.0;
    f.lambda2MomentumSquared = 0.005;
    return f;
}

MeasuredShapeFactor totalEnergyPolynomial() {
    MeasuredShapeFactor f;
    f.form = ShapeFactorForm::TotalEnergyPolynomial;
    f.power[1] = 1.0;
    f.power[2] = -0.4363;
    f.power[3] = 0.0523;
    return f;
}

// Every bin of one branch within 1e-9 (of the branch's particles) of the brute-force integral:
// light and heavy nuclei, both modes, the shortest and longest end points, unique and measured
// shapes.
TEST(BinnedSpectrum, EveryBinIsTheIntegralOverIt) {
    struct Case {
        Transition nucleus;
        double endpointKeV;
        BetaShape shape;
        std::optional<MeasuredShapeFactor> measured{};
    };
    const Case cases[] = {
        {{1, 2, 3}, 18.591, BetaShape::Allowed},  // H-3
        {{28, 29, 63}, 66.98, BetaShape::Allowed},  // Ni-63
        {{94, 95, 241}, 20.8, BetaShape::Allowed},  // Pu-241: c < 0 in the exchange
        {{82, 83, 210}, 17.0, BetaShape::Allowed},  // Pb-210
        {{79, 80, 198}, 5.0, BetaShape::Allowed},
        {{55, 56, 137}, 514.03, BetaShape::Unique1},
        {{39, 40, 90}, 2280.1, BetaShape::Unique1},
        {{19, 20, 40}, 1311.07, BetaShape::Unique3},
        {{9, 8, 18}, 633.9, BetaShape::Allowed},  // F-18
        {{99, 98, 250}, 5.0, BetaShape::Allowed},  // β+ barely out of the heavy nucleus
        {{99, 98, 250}, 300.0, BetaShape::Allowed},
        {{99, 98, 250}, 6000.0, BetaShape::Unique2},
        {{99, 100, 250}, 6000.0, BetaShape::Allowed},
        {{55, 56, 137}, 1175.63, BetaShape::Measured, momentumSquares()},
        {{83, 84, 210}, 1161.5, BetaShape::Measured, totalEnergyPolynomial()},
    };
    for (const Case& c : cases) {
        const DecayScheme scheme{c.nucleus, {{c.endpointKeV / 1000.0, 100.0, c.shape, {}, c.measured}}, {}};
        const BinnedSpectrum binned = binnedSpectrum(scheme);
        ASSERT_EQ(binned.branches.size(), 1u);
        const std::vector<double>& bins = binned.branches[0].perDecay;
        ASSERT_EQ(bins.size(), binned.edgesKeV.size() - 1) << describe(c.nucleus, c.endpointKeV, c.shape);

        const NuclearConstants nc = makeNuclearConstants(c.nucleus);
        const UniqueShapeConstants unique(nc, std::max(spinChange(c.shape), 2));
        const BranchShape shape = makeBranchShape(nc, c.endpointKeV, c.shape, &unique, c.measured);
        std::vector<double> reference;
        double total = 0.0;
        for (std::size_t i = 0; i < bins.size(); ++i)
            total += reference.emplace_back(bruteForce(nc, shape, binned.edgesKeV[i], binned.edgesKeV[i + 1]));
        double worst = 0.0;
        for (std::size_t i = 0; i < bins.size(); ++i)
            worst = std::max(worst, std::fabs(bins[i] - reference[i] / total));
        EXPECT_LT(worst, 1e-9) << describe(c.nucleus, c.endpointKeV, c.shape);
    }
}

int typicalMassNumber(int z) { return std::max(3, static_cast<int>(std::lround(z * (2.0 + 0.006 * z)))); }

// Over the chart (allowed, unique and measured shapes in turn): the bins are finite and non-negative, add up to ratio / 100, carry the branch
// mean of summariseDecay through their nodes (to 1e-8) and through their midpoints to within a
// fortieth of the widest bin (a file's reader assumes nothing finer than uniform within a bin; the
// bound that always holds is half a bin, the largest seen 0.016 of one, low end points of heavy
// β− emitters, whose first bins are steep).
TEST(BinnedSpectrum, InvariantsOverTheChart) {
    std::vector<double> endpoints;
    for (double keV = 5.0; keV < 6000.0; keV *= 1.6) endpoints.push_back(keV);
    endpoints.push_back(6000.0);
    const BetaShape shapes[] = {BetaShape::Allowed, BetaShape::Unique1, BetaShape::Unique3, BetaShape::Measured};
    int round = 0;
    for (int z = 1; z <= kMaxDaughterZ - 1; ++z) {
        for (int mode = 0; mode < 2; ++mode) {
            const Transition t{z, mode == 0 ? z + 1 : z - 1, typicalMassNumber(z)};
            if (!isComputable(t)) continue;
            for (double e0 : endpoints) {
                const BetaShape shape = shapes[round++ % 4];
                const double ratio = 37.5;
                std::optional<MeasuredShapeFactor> measured;
                if (shape == BetaShape::Measured)
                    measured = round % 8 == 0 ? momentumSquares() : totalEnergyPolynomial();
                const DecayScheme scheme{t, {{e0 / 1000.0, ratio, shape, {}, measured}}, {}};
                const BinnedSpectrum binned = binnedSpectrum(scheme);
                const BinnedBranch& branch = binned.branches[0];
                ASSERT_EQ(branch.perDecay, binned.perDecay) << describe(t, e0, shape);
                double sum = 0.0, midpoints = 0.0, widest = 0.0;
                for (std::size_t i = 0; i < branch.perDecay.size(); ++i) {
                    const double v = branch.perDecay[i];
                    ASSERT_TRUE(std::isfinite(v) && v >= 0.0) << describe(t, e0, shape) << " bin " << i;
                    const double lo = binned.edgesKeV[i], hi = binned.edgesKeV[i + 1];
                    sum += v;
                    midpoints += v * 0.5 * (lo + hi);
                    widest = std::max(widest, hi - lo);
                }
                EXPECT_NEAR(sum, ratio / 100.0, 1e-9) << describe(t, e0, shape);
                const double mean = summariseDecay(scheme).branches[0].meanKeV;
                EXPECT_NEAR(branch.meanKeV, mean, 1e-8 * mean) << describe(t, e0, shape);
                EXPECT_NEAR(midpoints / sum, mean, widest / 40.0) << describe(t, e0, shape);
            }
        }
    }
}

// A source in equilibrium: the daughter's branch with its own nucleus, the parent's with the
// sheet's; each branch carries its ratio, the sum is theirs bin by bin, and a branch without a
// spectrum has no bins.
TEST(BinnedSpectrum, BranchesAddUpOnTheSharedGrid) {
    const Transition sr{38, 39, 90};
    const Transition y{39, 40, 90};
    const DecayScheme scheme{sr,
                             {{0.5459, 100.0, BetaShape::Unique1},
                              {2.2801, 99.98, BetaShape::Unique1, y},
                              {0.0, 5.0},
                              {1.0, 0.0},
                              {0.5189, 0.0115, BetaShape::Allowed, y}},
                             {{0.5, 10.0}}};
    const BinnedSpectrum binned = binnedSpectrum(scheme);
    std::vector<double> endpoints;
    for (const BetaBranch& b : scheme.branches) endpoints.push_back(shiftedDecimal(b.endpointMeV, 3));
    EXPECT_EQ(binned.edgesKeV, binEdgesKeV(std::vector<double>{endpoints[0], endpoints[1], endpoints[4]}));
    ASSERT_EQ(binned.branches.size(), 5u);
    EXPECT_TRUE(binned.branches[2].perDecay.empty());
    EXPECT_TRUE(binned.branches[3].perDecay.empty());
    const DecaySummary summary = summariseDecay(scheme);
    for (std::size_t b : {0u, 1u, 4u}) {
        double sum = 0.0;
        for (double v : binned.branches[b].perDecay) sum += v;
        EXPECT_NEAR(sum, scheme.branches[b].ratioPercent / 100.0, 1e-12) << b;
        EXPECT_NEAR(binned.branches[b].meanKeV, summary.branches[b].meanKeV, 1e-9 * summary.branches[b].meanKeV) << b;
    }
    for (std::size_t i = 0; i < binned.perDecay.size(); ++i) {
        double sum = 0.0;
        for (const BinnedBranch& branch : binned.branches)
            if (i < branch.perDecay.size()) sum += branch.perDecay[i];
        ASSERT_DOUBLE_EQ(binned.perDecay[i], sum) << i;
    }
    EXPECT_TRUE(binnedSpectrum({sr, {{0.0, 100.0}}, {{0.5, 10.0}}}).edgesKeV.empty()) << "lines alone have no bins";
}

}  // namespace
}  // namespace kestrel
