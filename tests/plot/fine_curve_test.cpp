#include "plot/fine_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrel {
namespace {

DecayScheme tritium()
{
    DecayScheme s;
    s.transition = {1, 2, 3};
    s.branches = {{0.01859, 100.0}};
    return s;
}

// The worked example: two branches, 1U and allowed, and the K and L lines.
DecayScheme caesium()
{
    DecayScheme s;
    s.transition = {55, 56, 137};
    s.branches = {{0.514, 94.4, BetaShape::Unique1}, {1.176, 5.6}};
    s.lines = {{0.624, 7.8}, {0.656, 1.4}};
    return s;
}

std::vector<double> pointsOf(const DecayScheme& scheme)
{
    const SpectrumPoints points = computeSpectrum(scheme);
    return {points.begin(), points.end()};
}

// The continuum's integral over [from, to] keV (electrons per decay), by midpoints in ln T near 0.
double integral(const FineSpectrum& fine, double fromKeV, double toKeV, double* meanKeV = nullptr)
{
    constexpr int kSteps = 200000;
    double sum = 0.0, moment = 0.0;
    const double logFrom = std::log(std::max(fromKeV, 1e-9)), logTo = std::log(toKeV);
    for (int i = 0; i < kSteps; ++i) {
        const double t = std::exp(logFrom + (logTo - logFrom) * (i + 0.5) / kSteps);
        const double weight = t * (logTo - logFrom) / kSteps / 1000.0;  // dT in MeV
        sum += fine.continuumPerMeV(t) * weight;
        moment += fine.continuumPerMeV(t) * weight * t;
    }
    if (meanKeV) *meanKeV = moment / sum;
    return sum;
}

// 3-H's continuum sampled at any energy is the solver's: one electron per decay, the mean of the
// evaluated data (5.6817 keV, which leaves out the atomic exchange the solver includes: −0.2 %),
// and each 2 keV point the mean of the fine spectrum over its interval.
TEST(FineSpectrum, TritiumIsTheSolversSpectrumAtEveryEnergy)
{
    const DecayScheme scheme = tritium();
    const std::vector<double> points = pointsOf(scheme);
    const auto fine = FineSpectrum::of(scheme, points);
    ASSERT_TRUE(fine);
    EXPECT_DOUBLE_EQ(fine->largestEndpointKeV(), 18.59);
    double mean = 0.0;
    EXPECT_NEAR(integral(*fine, 0.0, 18.59, &mean), 1.0, 1e-4);
    EXPECT_NEAR(mean, 5.6817, 0.005 * 5.6817);
    for (int k = 1; k <= 9; ++k) {
        const double slot = integral(*fine, 2.0 * k - 1.0, std::min(2.0 * k + 1.0, 18.59)) / 0.002;
        EXPECT_NEAR(slot, points[k - 1], 1e-4 * points[k - 1]) << "point " << k;
    }
    EXPECT_EQ(fine->continuumPerMeV(18.59), 0.0);
    EXPECT_EQ(fine->continuumPerMeV(30.0), 0.0);
}

// The curve over 3-H's automatic axis (0.02 MeV): from 1 keV in steps finer than a pixel, rising
// and falling as the spectrum does, ending on 0 exactly at the end point, where the points' curve
// ran on to 20 keV.
TEST(FineSpectrum, TritiumCurveEndsAtItsEndPoint)
{
    const DecayScheme scheme = tritium();
    const auto fine = FineSpectrum::of(scheme, pointsOf(scheme));
    ASSERT_TRUE(fine);
    const FineCurve curve = fine->curve(20.5);
    ASSERT_GT(curve.energyKeV.size(), 500u);
    EXPECT_EQ(curve.energyKeV.front(), 1.0);
    EXPECT_EQ(curve.energyKeV.back(), 18.59);
    EXPECT_EQ(curve.value.back(), 0.0);
    EXPECT_TRUE(std::is_sorted(curve.energyKeV.begin(), curve.energyKeV.end()));
    for (std::size_t i = 1; i < curve.energyKeV.size(); ++i)
        EXPECT_LT(curve.energyKeV[i] - curve.energyKeV[i - 1], 20.5 / 542) << i;  // under a pixel
    for (std::size_t i = 0; i + 1 < curve.value.size(); ++i) EXPECT_GT(curve.value[i], 0.0) << i;
    const auto top = std::max_element(curve.value.begin(), curve.value.end());
    EXPECT_NEAR(*top, 1.0, 1e-4) << "relative to the spectrum's largest value";
    // 3-H's spectrum peaks near 3 keV (the evaluated shape: dN/dT largest at 2.5–3.5 keV).
    EXPECT_GT(curve.energyKeV[top - curve.value.begin()], 2.0);
    EXPECT_LT(curve.energyKeV[top - curve.value.begin()], 4.0);
    // A shorter axis: the curve stops just past it, mid-spectrum.
    const FineCurve part = fine->curve(10.25);
    EXPECT_EQ(part.energyKeV.back(), 10.25);
    EXPECT_GT(part.value.back(), 0.1);
}

// Conversion lines are upright strokes at their own energies, as high above the continuum as their
// 2 keV points stand; every end point is a sample, where its branch stops.
TEST(FineSpectrum, LinesStandAtTheirEnergiesAsHighAsTheirPoints)
{
    const DecayScheme scheme = caesium();
    const std::vector<double> points = pointsOf(scheme);
    const auto fine = FineSpectrum::of(scheme, points);
    ASSERT_TRUE(fine);
    const FineCurve curve = fine->curve(800.0);
    const double largest = *std::max_element(points.begin(), points.end());
    for (const ConversionLine& line : scheme.lines) {
        const double keV = line.energyMeV * 1000.0;
        const auto from = std::find(curve.energyKeV.begin(), curve.energyKeV.end(), keV);
        const auto to = std::find_if(from, curve.energyKeV.end(), [&](double e) { return e != keV; });
        ASSERT_GE(to - from, 3) << keV << ": up, and down again";
        const auto first = curve.value.begin() + (from - curve.energyKeV.begin());
        const auto last = curve.value.begin() + (to - curve.energyKeV.begin()) - 1;
        EXPECT_EQ(*first, *last) << keV << ": from the continuum back to it";
        const double point = points[conversionPointIndex(line.energyMeV)] / largest;
        EXPECT_NEAR(*std::max_element(first, last + 1), point, 2e-3) << keV;
    }
    EXPECT_NE(std::find(curve.energyKeV.begin(), curve.energyKeV.end(), 514.0), curve.energyKeV.end());
    EXPECT_EQ(curve.energyKeV.back(), 800.0) << "1176 keV lies beyond";
}

// A curve is drawn only of the spectrum read: points the decay does not give (a hand-made file, a
// sheet computed with its own shapes) keep their own curve.
TEST(FineSpectrum, OnlyOfTheDecayThatGivesThePoints)
{
    const DecayScheme scheme = tritium();
    std::vector<double> points = pointsOf(scheme);
    EXPECT_TRUE(FineSpectrum::of(scheme, points));
    points[3] *= 1.001;
    EXPECT_FALSE(FineSpectrum::of(scheme, points));
    EXPECT_FALSE(FineSpectrum::of(caesium(), pointsOf(scheme)));
    EXPECT_FALSE(FineSpectrum::of(scheme, std::vector<double>(kPointCount, 0.0)));
    EXPECT_FALSE(FineSpectrum::of(scheme, std::vector<double>(10, 1.0)));
    DecayScheme below;  // all below the first point: nothing finer to show
    below.transition = {1, 2, 3};
    below.branches = {{0.0008, 100.0}};
    EXPECT_FALSE(FineSpectrum::of(below, pointsOf(below)));

    FineSpectrumSource none;
    EXPECT_EQ(none.get(), nullptr);
    FineSpectrumSource source(scheme, pointsOf(scheme));
    const FineSpectrum* first = source.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(source.get(), first) << "computed once";
}

}  // namespace
}  // namespace kestrel
