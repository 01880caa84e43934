// The 1σ of a decay's numbers: each source against an independent computation of the same number
// (the solver's meanEnergyKeV with the input moved, sums taken by hand), the correlations of rows
// that move together, "no uncertainty" where the data give none, and sound values over the chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/measured_shapes.h"
#include "decay/decay_report.h"
#include "decay/decay_uncertainty.h"
#include "solver/beta_emission.h"
#include "solver/beta_shape.h"
#include "solver/binned_emission.h"
#include "solver/quadrature.h"

namespace kestrel {
namespace {

constexpr double nan = kUnknownSigma;

DecayBranch branch(const Transition& nucleus, double endpointMeV, double ratioPercent, double endpointSigmaKeV,
                   double ratioSigmaPercent, int normalisation = 0, BetaShape shape = BetaShape::Allowed)
{
    DecayBranch b;
    b.endpointMeV = endpointMeV;
    b.ratioPercent = ratioPercent;
    b.shape.shape = shape;
    b.shape.nucleus = nucleus;
    b.endpointSigmaMeV = endpointSigmaKeV / 1000.0;
    b.ratioSigmaPercent = ratioSigmaPercent;
    b.normalisation = normalisation;
    return b;
}

DecayModel decayOf(const Transition& t, std::vector<DecayBranch> branches, std::vector<Normalisation> sets = {{0, 0, 0}})
{
    DecayModel d;
    d.name = "test";
    d.transition = t;
    d.branches = std::move(branches);
    d.normalisations = std::move(sets);
    return d;
}

// The part one input adds, in quadrature, to a σ that has others beside it.
double withoutOthers(double all, double others) { return std::sqrt(std::max(0.0, all * all - others * others)); }

double meanOf(const Transition& t, double endpointMeV, BetaShape shape = BetaShape::Allowed,
              std::optional<MeasuredShapeFactor> factor = std::nullopt)
{
    BetaBranch b{endpointMeV, 100.0, shape};
    b.measured = factor;
    return meanEnergyKeV(makeNuclearConstants(t), b);
}

// A one-branch sheet's σ from its end point alone is the mean's change over one σ of the end point,
// as the solver's own mean integration gives it (a central difference; the propagation takes the
// secant below): of the branch's mean, of the β energy per decay and of the mean per β particle.
TEST(DecayUncertainty, EndPointAloneMatchesAFiniteDifferenceOfTheMean)
{
    struct Case {
        const char* what;
        Transition nucleus;
        double endpointMeV;
        double sigmaKeV;
        BetaShape shape;
    };
    const Case cases[] = {
        {"3-H", {1, 2, 3}, 0.0185906, 0.0032, BetaShape::Allowed},
        {"63-Ni", {28, 29, 63}, 0.066946, 0.008, BetaShape::Allowed},
        {"32-P", {15, 16, 32}, 1.71066, 0.04, BetaShape::Allowed},
        {"18-F", {9, 8, 18}, 0.6335, 0.63, BetaShape::Allowed},
        {"90-Y", {39, 40, 90}, 2.2785, 1.6, BetaShape::Unique1},
        {"137-Cs 514 keV", {55, 56, 137}, 0.51403, 0.23, BetaShape::Unique1},
        {"a wide end point", {20, 21, 45}, 0.0500, 5.0, BetaShape::Allowed},
    };
    for (const Case& c : cases) {
        const double ratio = 80.0;
        const DecaySigmas with = decaySigmas(decayOf(c.nucleus, {branch(c.nucleus, c.endpointMeV, ratio, c.sigmaKeV, 0.0, 0, c.shape)}));
        const DecaySigmas without = decaySigmas(decayOf(c.nucleus, {branch(c.nucleus, c.endpointMeV, ratio, 0.0, 0.0, 0, c.shape)}));
        const double step = c.sigmaKeV / 1000.0;
        const double expected =
            std::fabs(meanOf(c.nucleus, c.endpointMeV + step, c.shape) - meanOf(c.nucleus, c.endpointMeV - step, c.shape)) / 2.0;
        const double mean = withoutOthers(with.branchMeanKeV[0].value, without.branchMeanKeV[0].value);
        EXPECT_NEAR(mean, expected, 0.01 * expected) << c.what;
        EXPECT_NEAR(withoutOthers(with.betaEnergyKeVPerDecay.value, without.betaEnergyKeVPerDecay.value),
                    ratio / 100.0 * expected, 0.01 * ratio / 100.0 * expected)
            << c.what;
        EXPECT_NEAR(withoutOthers(with.meanPerBetaKeV.value, without.meanPerBetaKeV.value), expected, 0.01 * expected) << c.what;
        EXPECT_DOUBLE_EQ(with.branchEndpointKeV[0].value, c.sigmaKeV) << c.what;
        EXPECT_TRUE(with.branchMeanKeV[0].complete && with.betaEnergyKeVPerDecay.complete) << c.what;
        // The end point moves no particle count.
        EXPECT_EQ(with.betaParticlesPerDecay.value, 0.0) << c.what;
    }
}

// A measured factor's coefficients with their published σ (Bi-210's, Alekseev et al. 2020), each on
// its own: the mean's change when one coefficient moves by its σ, added in quadrature.
TEST(DecayUncertainty, MeasuredCoefficientsMatchAFiniteDifferenceOfTheMean)
{
    const Transition bi{83, 84, 210};
    const auto table = parseMeasuredShapeTable(
        "210-Bi | 83 | 210 | B- | 1161.5 | 0 | 1NU | POLY_W | k0=1 k1=-0.4363(37) k2=0.0523(10) | 900 100 0.3508052351 | "
        "VERIFIED | test | abstract | -\n");
    ASSERT_TRUE(std::holds_alternative<MeasuredShapeTable>(table));
    const MeasuredShapeRow row = std::get<MeasuredShapeTable>(table).rows.at(0);
    ASSERT_TRUE(row.factorSigma);
    EXPECT_DOUBLE_EQ(row.factorSigma->power[2], 0.0037);
    EXPECT_DOUBLE_EQ(row.factorSigma->power[3], 0.0010);
    EXPECT_EQ(row.factorSigma->power[1], 0.0) << "the normalisation's 1 is fixed, not measured";

    DecayBranch measured = branch(bi, 1.1615, 100.0, 0.0, 0.0, 0, BetaShape::Measured);
    measured.shape.measured = row;
    const double sigma = decaySigmas(decayOf(bi, {measured})).branchMeanKeV[0].value;
    measured.shape.measured->factorSigma.reset();
    const double model = decaySigmas(decayOf(bi, {measured})).branchMeanKeV[0].value;

    const double nominal = meanOf(bi, 1.1615, BetaShape::Measured, row.factor);
    double expected = 0.0;
    for (int power : {1, 2}) {
        MeasuredShapeFactor moved = row.factor;
        moved.power[static_cast<std::size_t>(power + 1)] += row.factorSigma->power[static_cast<std::size_t>(power + 1)];
        const double change = meanOf(bi, 1.1615, BetaShape::Measured, moved) - nominal;
        expected += change * change;
    }
    expected = std::sqrt(expected);
    EXPECT_GT(expected, 1.0) << "the coefficients matter (keV)";
    EXPECT_NEAR(withoutOthers(sigma, model), expected, 0.01 * expected);
}

// Rows of one data set move together through its normalisation: the σ of a sum is the relative σ
// times the sum. Their own parts add in quadrature. BR moves the lines with the branches.
TEST(DecayUncertainty, NormalisationMovesRowsTogetherTheirOwnPartsAddInQuadrature)
{
    const Transition cs{55, 56, 137};
    const auto twoBranches = [&](double own1, double own2, Normalisation n) {
        DecayModel d = decayOf(cs, {branch(cs, 0.51403, 94.7, 0.0, own1), branch(cs, 1.176, 5.3, 0.0, own2)}, {n});
        DecayLine k;
        k.energyMeV = 0.62422;
        k.ratioPercent = 7.787;
        k.ratioSigmaPercent = 0.0;
        k.normalisation = 0;
        d.lines.push_back(k);
        DecayLine g = k;
        g.kind = LineKind::Gamma;
        g.energyMeV = 0.661657;
        g.ratioPercent = 85.1;
        d.lines.push_back(g);
        return d;
    };
    const DecayModel nb = twoBranches(0.0, 0.0, {0.02, 0.0, 0.0});
    const DecaySigmas a = decaySigmas(nb);
    const DecaySummary sum = reportOf(nb).summary;
    EXPECT_NEAR(a.betaParticlesPerDecay.value, 0.02 * 1.0, 1e-12);
    EXPECT_NEAR(a.branchPerDecay[0].value, 0.02 * 0.947, 1e-12);
    EXPECT_NEAR(a.branchPerDecay[1].value, 0.02 * 0.053, 1e-12);
    EXPECT_EQ(a.conversionElectronsPerDecay.value, 0.0) << "NB moves no line";
    // The β energy: the rows' parts add linearly, beside the shape model's.
    const DecaySigmas model = decaySigmas(twoBranches(0.0, 0.0, {0.0, 0.0, 0.0}));
    EXPECT_NEAR(withoutOthers(a.betaEnergyKeVPerDecay.value, model.betaEnergyKeVPerDecay.value),
                0.02 * sum.betaEnergyKeVPerDecay, 2e-3 * 0.02 * sum.betaEnergyKeVPerDecay);
    // A normalisation moves the mean per β particle not at all.
    EXPECT_NEAR(a.meanPerBetaKeV.value, model.meanPerBetaKeV.value, 1e-9);

    const DecaySigmas own = decaySigmas(twoBranches(0.2, 0.1, {0.0, 0.0, 0.0}));
    EXPECT_NEAR(own.betaParticlesPerDecay.value, std::hypot(0.002, 0.001), 1e-12);

    // BR: every row, the lines too; NR the lines alone (both kinds, γ rays among them).
    const DecaySigmas br = decaySigmas(twoBranches(0.0, 0.0, {0.0, 0.0, 0.01}));
    EXPECT_NEAR(br.particlesPerDecay.value, 0.01 * sum.particlesPerDecay, 1e-12);
    EXPECT_NEAR(br.conversionElectronsPerDecay.value, 0.01 * 0.07787, 1e-12);
    EXPECT_NEAR(br.linesPerDecay[static_cast<std::size_t>(LineKind::Gamma)].value, 0.01 * 0.851, 1e-12);
    const DecaySigmas nr = decaySigmas(twoBranches(0.0, 0.0, {0.0, 0.03, 0.0}));
    EXPECT_NEAR(nr.conversionEnergyKeVPerDecay.value, 0.03 * 0.07787 * 624.22, 1e-9);
    EXPECT_EQ(nr.betaParticlesPerDecay.value, 0.0);
}

// End points of one data set share its Q value's uncertainty (the smallest of them): their effects
// on a sum add linearly, not in quadrature. Two data sets (a chain) stay apart.
TEST(DecayUncertainty, EndPointsOfADataSetShareTheirQValue)
{
    const Transition t{38, 39, 90};
    const double s = 1.0;  // keV, each end point's whole σ: all of it is the shared part
    const auto energySigma = [&](std::vector<DecayBranch> rows, std::vector<Normalisation> sets) {
        const DecayModel with = decayOf(t, rows, sets);
        for (DecayBranch& b : rows) b.endpointSigmaMeV = 0.0;
        return withoutOthers(decaySigmas(with).betaEnergyKeVPerDecay.value,
                             decaySigmas(decayOf(t, rows, sets)).betaEnergyKeVPerDecay.value);
    };
    const DecayBranch low = branch(t, 0.3, 60.0, s, 0.0, 0);
    const DecayBranch high = branch(t, 1.2, 40.0, s, 0.0, 0);
    const double alone1 = energySigma({low}, {{0, 0, 0}});
    const double alone2 = energySigma({high}, {{0, 0, 0}});
    EXPECT_NEAR(energySigma({low, high}, {{0, 0, 0}}), alone1 + alone2, 0.01 * (alone1 + alone2)) << "one Q value";
    DecayBranch other = high;
    other.normalisation = 1;
    EXPECT_NEAR(energySigma({low, other}, {{0, 0, 0}, {0, 0, 0}}), std::hypot(alone1, alone2), 0.01 * std::hypot(alone1, alone2))
        << "two data sets";
}

// Linearisation is enough: correlated sampling of the end points (one Q value) and the intensities
// gives the same σ of the β energy per decay within its statistical error.
TEST(DecayUncertainty, LinearisationAgreesWithCorrelatedSampling)
{
    const Transition t{55, 56, 137};
    DecayModel d = decayOf(t, {branch(t, 0.51403, 94.7, 3.0, 0.5, 0, BetaShape::Unique1), branch(t, 1.176, 5.3, 3.0, 0.5, 0)},
                           {{0.01, 0.0, 0.0}});
    // The shape model's part is no input sampled here: it is taken off in quadrature.
    DecayModel noData = d;
    for (DecayBranch& b : noData.branches) b.endpointSigmaMeV = b.ratioSigmaPercent = 0.0;
    noData.normalisations = {{0, 0, 0}};
    const double linear =
        withoutOthers(decaySigmas(d).betaEnergyKeVPerDecay.value, decaySigmas(noData).betaEnergyKeVPerDecay.value);

    const NuclearConstants nc = makeNuclearConstants(t);
    std::mt19937_64 random(7);
    std::normal_distribution<double> normal;
    constexpr int kSamples = 400;
    double sum = 0.0, square = 0.0;
    for (int n = 0; n < kSamples; ++n) {
        const double q = 0.003 * normal(random);  // MeV, moves both end points
        const double norm = 1.0 + 0.01 * normal(random);
        double energy = 0.0;
        for (const DecayBranch& b : d.branches) {
            const double ratio = (b.ratioPercent + b.ratioSigmaPercent * normal(random)) * norm / 100.0;
            energy += ratio * meanEnergyKeV(nc, BetaBranch{b.endpointMeV + q, 100.0, b.shape.shape}, 40);
        }
        sum += energy;
        square += energy * energy;
    }
    const double sampled = std::sqrt((square - sum * sum / kSamples) / (kSamples - 1));
    // The σ of a σ from 400 samples is 3.5 %; three of them.
    EXPECT_NEAR(linear, sampled, 0.11 * sampled) << "linear " << linear << " sampled " << sampled;
}

// Where the data give no uncertainty (a typed sheet), there is none to give, never ±0; the shape
// model still gives the means theirs, marked as leaving the end points out.
TEST(DecayUncertainty, UnknownInputsGiveNoUncertainty)
{
    const Transition cs{55, 56, 137};
    DecayModel typed = decayOf(cs, {branch(cs, 0.51403, 94.7, nan, nan, -1), branch(cs, 1.176, 5.3, nan, nan, -1)}, {});
    DecayLine k;
    k.energyMeV = 0.62422;
    k.ratioPercent = 7.787;
    typed.lines.push_back(k);
    const DecaySigmas s = decaySigmas(typed);
    for (const Sigma& none : {s.betaParticlesPerDecay, s.conversionElectronsPerDecay, s.conversionEnergyKeVPerDecay,
                              s.particlesPerDecay, s.branchEndpointKeV[0], s.branchPerDecay[1],
                              s.linesPerDecay[static_cast<std::size_t>(LineKind::Conversion)]}) {
        EXPECT_FALSE(none.known());
        EXPECT_FALSE(none.complete);
    }
    for (const Sigma& part : {s.branchMeanKeV[0], s.betaEnergyKeVPerDecay, s.meanPerBetaKeV, s.energyKeVPerDecay}) {
        EXPECT_TRUE(part.known() && part.value > 0.0) << "the shape model's part";
        EXPECT_FALSE(part.complete) << "without the end points' and intensities' parts";
    }
    const Sigma gamma = s.linesPerDecay[static_cast<std::size_t>(LineKind::Gamma)];
    EXPECT_TRUE(gamma.value == 0.0 && gamma.complete) << "no γ line: 0 γ rays, exactly";

    // A normalisation known to be exact does not make a line's unknown intensity known (137-Cs's
    // conversion lines: the data give no σ of their coefficients).
    DecayModel exact = typed;
    exact.normalisations = {{0.0, 0.0, 0.0}};
    exact.lines[0].normalisation = 0;
    const DecaySigmas e = decaySigmas(exact);
    EXPECT_FALSE(e.conversionEnergyKeVPerDecay.known());
    const double underTheLine = pointSigmas(exact)[static_cast<std::size_t>(conversionPointIndex(0.62422))];
    EXPECT_TRUE(std::isfinite(underTheLine) && underTheLine > 0.0) << "the 1176 keV branch's part there stays";

    // An end point known to within more than a quarter of itself (173-Hf: 450 ± 1600 keV) is beyond a
    // linear propagation: its own σ stands, the mean has none from it.
    const Transition hf{72, 71, 173};
    const DecaySigmas wide = decaySigmas(decayOf(hf, {branch(hf, 0.449655, 0.005, 1600.0, 0.003)}));
    const DecaySigmas known = decaySigmas(decayOf(hf, {branch(hf, 0.449655, 0.005, 0.0, 0.003)}));
    EXPECT_EQ(wide.branchEndpointKeV[0].value, 1600.0);
    EXPECT_TRUE(wide.branchEndpointKeV[0].complete);
    EXPECT_EQ(wide.branchMeanKeV[0].value, known.branchMeanKeV[0].value) << "the model's part alone";
    EXPECT_FALSE(wide.branchMeanKeV[0].complete);

    // One row's σ known, the other's not: a value, incomplete.
    typed.branches[0].ratioSigmaPercent = 0.2;
    const Sigma part = decaySigmas(typed).betaParticlesPerDecay;
    EXPECT_NEAR(part.value, 0.002, 1e-12);
    EXPECT_FALSE(part.complete);

    // The points: the continuum has the model's; the line's point has none; above it all, 0.
    const std::vector<double> points = pointSigmas(typed);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(kPointCount));
    EXPECT_GT(points[100], 0.0);
    EXPECT_TRUE(std::isfinite(points[100]));
    EXPECT_EQ(points[800], 0.0) << "above every end point and line";
    typed.branches.clear();
    const std::vector<double> linesOnly = pointSigmas(typed);
    EXPECT_TRUE(std::isnan(linesOnly[static_cast<std::size_t>(conversionPointIndex(0.62422))]));
    EXPECT_EQ(linesOnly[100], 0.0);
}

// A bin's σ from the end point alone is the change of the branch's share in that bin when the end
// point moves by its σ (the propagation's secant below it), the shares integrated here apart from
// the propagation's nodes, on the solver's shape at each energy.
TEST(DecayUncertainty, BinsMatchTheShapeIntegratedApart)
{
    const Transition t{15, 16, 32};
    const double sigmaKeV = 4.0;
    const DecayModel d = decayOf(t, {branch(t, 1.71066, 100.0, sigmaKeV, 0.0)});
    DecayModel none = d;
    none.branches[0].endpointSigmaMeV = 0.0;
    const std::vector<double> edges = binEdgesKeV(std::vector<double>{1710.66});
    const std::vector<double> with = binSigmas(d, edges);
    const std::vector<double> without = binSigmas(none, edges);
    ASSERT_EQ(with.size(), edges.size() - 1);

    const NuclearConstants nc = makeNuclearConstants(t);
    const auto integral = [&](double endpointKeV, double from, double to) {
        const BranchShape shape = makeBranchShape(nc, endpointKeV);
        const QuadratureRule rule = gaussLegendre(16);
        constexpr int kPanels = 64;
        double sum = 0.0;
        to = std::min(to, endpointKeV);
        for (int p = 0; p < kPanels; ++p) {
            const double a = from + (to - from) * p / kPanels, b = from + (to - from) * (p + 1) / kPanels;
            for (std::size_t i = 0; i < rule.nodes.size(); ++i)
                sum += rule.weights[i] * (b - a) / 2.0 * shapeAtKeV(nc, shape, (a + b) / 2.0 + (b - a) / 2.0 * rule.nodes[i]);
        }
        return sum;
    };
    const double low = 1710.66 - sigmaKeV;
    const double total = integral(1710.66, 0.0, 1710.66), totalLow = integral(low, 0.0, low);
    for (std::size_t i = 3; i < with.size(); i += 23) {
        const double expected =
            std::fabs(integral(1710.66, edges[i], edges[i + 1]) / total - integral(low, edges[i], edges[i + 1]) / totalLow);
        EXPECT_NEAR(withoutOthers(with[i], without[i]), expected, 0.01 * expected + 1e-9) << "bin " << i;
    }
}

// Over the chart: every parent Z (in steps), both modes, end points from 20 keV to 6 MeV, a branch
// with every uncertainty known: each σ finite and non-negative, the means' below 10 %.
TEST(DecayUncertainty, FiniteAndNonNegativeOverTheChart)
{
    for (int z = 1; z <= 99; z += 7) {
        for (bool minus : {true, false}) {
            if (!minus && z < 2) continue;
            const Transition t{z, minus ? z + 1 : z - 1, std::max(3, static_cast<int>(std::lround(z * (2.0 + 0.006 * z))))};
            for (double keV : {20.0, 80.0, 300.0, 1200.0, 6000.0}) {
                const std::string what = "Z " + std::to_string(z) + (minus ? " beta- " : " beta+ ") + std::to_string(keV) + " keV";
                const DecayModel d = decayOf(t, {branch(t, keV / 1000.0, 90.0, 0.002 * keV, 1.0, 0)}, {{0.01, 0.02, 0.005}});
                const DecaySigmas s = decaySigmas(d);
                const double mean = reportOf(d).summary.branches[0].meanKeV;
                for (const Sigma& sigma : {s.branchMeanKeV[0], s.branchEndpointKeV[0], s.branchPerDecay[0], s.betaParticlesPerDecay,
                                           s.betaEnergyKeVPerDecay, s.meanPerBetaKeV, s.particlesPerDecay, s.energyKeVPerDecay}) {
                    ASSERT_TRUE(sigma.known() && sigma.value >= 0.0 && sigma.complete) << what;
                }
                // The model term is the largest part: a few per cent at most, 6 % for Z 99 at 20 keV, where the
                // screening's two treatments part most.
                EXPECT_LT(s.branchMeanKeV[0].value, 0.1 * mean) << what;
                for (double p : pointSigmas(d)) ASSERT_TRUE(std::isfinite(p) && p >= 0.0) << what;
                for (double b : binSigmas(d, binEdgesKeV(std::vector<double>{keV}))) ASSERT_TRUE(std::isfinite(b) && b >= 0.0) << what;
            }
        }
    }
}

// The graph's band: each point's σ relative to the points read, only for the decay they are of.
TEST(DecayUncertainty, BandIsOfThePointsReadOnly)
{
    const Transition t{15, 16, 32};
    const DecayModel d = decayOf(t, {branch(t, 1.71066, 100.0, 4.0, 0.5)});
    const SpectrumPoints points = computeSpectrum(electronScheme(d));
    std::vector<double> read(points.begin(), points.end());
    PointBandSource band(d, read);
    const std::vector<double>* relative = band.get();
    ASSERT_NE(relative, nullptr);
    const std::vector<double> sigma = pointSigmas(d);
    EXPECT_NEAR((*relative)[300], sigma[300] / points[300], 1e-15);
    EXPECT_EQ((*relative)[2000], 0.0) << "above the end point";
    read[300] *= 1.01;
    PointBandSource other(d, read);
    EXPECT_EQ(other.get(), nullptr) << "another spectrum than the decay's";
    EXPECT_EQ(PointBandSource().get(), nullptr);
}

}  // namespace
}  // namespace kestrel
