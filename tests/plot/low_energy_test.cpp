// Low-energy emitters drawn over a short axis: 3-H (Z 1, A 3, end point 18.59 keV) on the curve of its
// fine spectrum, with labels that keep their digits inside the drawing; the worked example, 137-Cs,
// drawn from its points as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/numeric_value.h"
#include "plot/fine_curve.h"
#include "plot/plot_decoration.h"
#include "plot/plot_routines.h"
#include "plot/plot_test_helpers.h"
#include "plot/redraw.h"

namespace kestrel {
namespace {

using testing::curveOf;
using testing::opsOf;
using testing::PlotFixtureState;
using Kind = CanvasOp::Kind;

DecayScheme tritium()
{
    DecayScheme s;
    s.transition = {1, 2, 3};
    s.branches = {{0.01859, 100.0}};
    return s;
}

DecayScheme caesium()
{
    DecayScheme s;
    s.transition = {55, 56, 137};
    s.branches = {{0.514, 94.4, BetaShape::Unique1}, {1.176, 5.6}};
    s.lines = {{0.624, 7.8}, {0.656, 1.4}};
    return s;
}

// A plot fixture holding the points of a decay as its result file would, and the decay's fine spectrum.
struct Decay : PlotFixtureState {
    explicit Decay(const DecayScheme& scheme)
    {
        const SpectrumPoints points = computeSpectrum(scheme);
        std::copy(points.begin(), points.end(), state->spectrum.begin());
        source = FineSpectrumSource(scheme, {points.begin(), points.end()});
    }
    PlotStatus plot(PlotScale scale, bool fine = true)
    {
        PlotContext context = plotContext();
        if (fine) context.fineSpectrum = [this] { return source.get(); };
        return plotSpectrum(context, scale);
    }
    bool redraw(PlotScale scale)
    {
        view.scale = scale;
        RedrawContext context = redrawContext();
        context.fineSpectrum = [this] { return source.get(); };
        return redrawSpectrum(context);
    }
    // The rightmost pixel column holding the curve's red, within the frame and above its bottom edge.
    int lastRedColumn() const
    {
        const QImage& image = canvas.image();
        const int bottom = static_cast<int>(std::lround(PlotCanvas::toPixel(0, 0).y())) - 2;
        const int right = static_cast<int>(std::lround(PlotCanvas::toPixel(kFrameRight, 0).x())) - 2;
        int last = -1;
        for (int row = 0; row < bottom; ++row)
            for (int col = 0; col < right; ++col)
                if ((image.pixel(col, row) & 0xFFFFFF) == 0xFF0000u) last = std::max(last, col);
        return last;
    }
    FineSpectrumSource source;
};

int columnOf(double x) { return static_cast<int>(std::lround(PlotCanvas::toPixel(x, 0).x())); }

// Where the curve first comes down onto the energy axis after its top.
float whereItMeetsTheAxis(const std::vector<testing::CurvePoint>& curve)
{
    auto top = std::max_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.y < b.y; });
    const auto down = std::find_if(top, curve.end(), [](auto p) { return p.y <= 0.0f; });
    return down == curve.end() ? curve.back().x : down->x;
}

// Every text stands whole inside the drawing.
void expectTextsInside(const PlotCanvas& canvas, const std::string& what)
{
    for (const CanvasOp& op : opsOf(canvas, Kind::Text)) {
        EXPECT_GE(op.x1, PlotCanvas::kLeft) << what << " " << op.text;
        EXPECT_LE(op.x1 + canvas.textWidth(op.text), PlotCanvas::kRight + 1e-3) << what << " " << op.text;
    }
}

std::vector<std::string> energyTicks(const PlotCanvas& canvas)
{
    std::vector<std::string> ticks;
    for (const CanvasOp& op : opsOf(canvas, Kind::Text))
        if (op.y1 == -0.05f) ticks.push_back(op.text);
    return ticks;
}

// On 3-H's axis of 0.02 MeV the nine 2 keV points give a curve of straight strokes that runs on
// to 20 keV; the fine curve follows the spectrum in steps under a pixel and ends at 18.59 keV.
TEST(LowEnergy, TritiumEndsAtItsEndPointOnBothScales)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        Decay tritiumDecay(tritium());
        tritiumDecay.combo = "0.02";  // what the display sets for it (result_sheet_test)
        ASSERT_EQ(tritiumDecay.plot(scale, false), PlotStatus::Ok);
        EXPECT_EQ(whereItMeetsTheAxis(curveOf(tritiumDecay.canvas)), 1999.0f) << "the points' curve runs on to 20 keV";
        const int pointsEnd = tritiumDecay.lastRedColumn();

        ASSERT_EQ(tritiumDecay.plot(scale), PlotStatus::Ok);
        const auto curve = curveOf(tritiumDecay.canvas);
        ASSERT_GT(curve.size(), 500u);
        EXPECT_EQ(curve.front().x, 100.0f) << "from 1 keV, where the points begin";
        EXPECT_EQ(curve.back().x, 1859.0f) << "18.59 keV at 100 units a keV";
        EXPECT_EQ(curve.back().y, 0.0f) << "on the energy axis";
        // Linear: on the axis at the end point; logarithmic: where it falls below 0.001, just before.
        EXPECT_LE(whereItMeetsTheAxis(curve), 1859.0f);
        EXPECT_GT(whereItMeetsTheAxis(curve), 1800.0f);
        if (scale == PlotScale::Linear) EXPECT_EQ(whereItMeetsTheAxis(curve), 1859.0f);
        EXPECT_LE(tritiumDecay.lastRedColumn(), columnOf(1859.0) + 1);
        EXPECT_LE(tritiumDecay.lastRedColumn(), pointsEnd);
        const auto top = std::max_element(curve.begin(), curve.end(), [](auto a, auto b) { return a.y < b.y; });
        EXPECT_NEAR(top->y, scale == PlotScale::Linear ? 6.9 : std::log(1000.0), 1e-3) << "normalised to 1";
        EXPECT_EQ(energyTicks(tritiumDecay.canvas), (std::vector<std::string>{"0", "0.01", "0.02"}));
        expectTextsInside(tritiumDecay.canvas, "3-H");

        // The redraw over the same axis draws the same curve by its own rules: from the first
        // sample's place, ending at the end point (log: where the spectrum falls below 0.001).
        ASSERT_TRUE(tritiumDecay.redraw(scale));
        const auto again = curveOf(tritiumDecay.canvas);
        ASSERT_GT(again.size(), 500u);
        EXPECT_EQ(again.front().x, 100.0f);
        EXPECT_LE(again.back().x, 1859.0f);
        EXPECT_GT(again.back().x, 1800.0f);
        EXPECT_LE(tritiumDecay.lastRedColumn(), columnOf(1859.0) + 1);
    }
}

// From 1 MeV up a point is a pixel wide: the worked example is drawn from its 3000 points, the
// picture exactly as without a fine spectrum at hand; below 1 MeV its curve is the fine one.
TEST(LowEnergy, WorkedExampleUnchangedOverItsAxis)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        Decay withFine(caesium());
        Decay without(caesium());
        for (Decay* d : {&withFine, &without}) d->combo = "2";
        ASSERT_EQ(withFine.plot(scale), PlotStatus::Ok);
        ASSERT_EQ(without.plot(scale, false), PlotStatus::Ok);
        const auto curve = curveOf(withFine.canvas);
        ASSERT_EQ(curve.size(), std::size_t(kSpectrumPoints));
        EXPECT_EQ(curve[0].x, 1.0f);
        EXPECT_EQ(curve[2999].x, 5999.0f);
        EXPECT_EQ(withFine.canvas.image(), without.canvas.image());
        EXPECT_EQ(energyTicks(withFine.canvas), (std::vector<std::string>{"0", "1.0", "2.0"}));
        const auto end = opsOf(withFine.canvas, Kind::Text);
        EXPECT_TRUE(std::any_of(end.begin(), end.end(), [](const CanvasOp& op) { return op.text == "2.0" && op.x1 == 1950.0f; }));
        EXPECT_FALSE(withFine.source.get() == nullptr) << "the decay gives its points";

        withFine.combo = "0.7";
        ASSERT_TRUE(withFine.redraw(scale));
        const auto fine = curveOf(withFine.canvas);
        EXPECT_NE(fine.size(), curveOf(without.canvas).size());
        EXPECT_TRUE(std::any_of(fine.begin(), fine.end(), [](auto p) { return std::abs(p.x - 514.0f * 2000 / 700) < 1e-2; }))
            << "514 keV, where the main branch ends, is a sample";
    }
}

// The tick texts keep three significant digits below 0.1 MeV, the "#0.0#" text above; the one at
// the axis maximum moves left only as far as it must to stay whole.
TEST(LowEnergy, EnergyTicksKeepTheirDigitsAndStayWhole)
{
    const std::pair<double, const char*> texts[] = {
        {0.025, "0.025"}, {0.05, "0.05"},  {0.01, "0.01"},   {0.0125, "0.0125"}, {0.0025, "0.0025"},
        {0.5, "0.5"},     {0.15, "0.15"},  {0.125, "0.125"}, {1.0, "1.0"},       {1.65, "1.65"},
        {3.3, "3.3"},     {12.345, "12.35"}, {-1.0, "-1.0"}, {6.0, "6.0"},       {1e17, "100000000000000000.0"},
    };
    for (const auto& [value, text] : texts) EXPECT_EQ(energyTickText(value), text) << value;

    struct Case {
        const char* combo;
        bool inPlace;  // at x 1950, where it always stood
    };
    const Case cases[] = {{"1", true}, {"2", true},     {"6", true},    {"3.3", true},  {"0.5", true},
                          {"0.05", false}, {"0.025", false}, {"1.65", false}, {"10", false}, {"0.02", false}};
    for (const Case& c : cases) {
        PlotFixtureState f;
        testing::fillBetaLike(*f.state, 1500.0);
        f.combo = c.combo;
        PlotContext context = f.plotContext();
        ASSERT_EQ(plotSpectrum(context, PlotScale::Linear), PlotStatus::Ok) << c.combo;
        expectTextsInside(f.canvas, c.combo);
        const auto texts = opsOf(f.canvas, Kind::Text);
        const auto end = std::find_if(texts.begin(), texts.end(), [&](const CanvasOp& op) {
            return op.y1 == -0.05f && op.text == energyTickText(numericValue(c.combo));
        });
        ASSERT_NE(end, texts.end()) << c.combo;
        if (c.inPlace)
            EXPECT_EQ(end->x1, 1950.0f) << c.combo;
        else
            EXPECT_NEAR(end->x1 + f.canvas.textWidth(end->text), PlotCanvas::kRight, 1e-3) << c.combo;
        EXPECT_GT(end->x1, 1700.0f) << c.combo << ": still under the axis's end";
    }
}

}  // namespace
}  // namespace kestrel
