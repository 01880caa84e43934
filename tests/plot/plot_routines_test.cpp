#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/cursor_readout.h"
#include "plot/plot_routines.h"
#include "plot/plot_test_helpers.h"

namespace kestrel {
namespace {

using testing::countPixels;
using testing::curveOf;
using testing::horizontalGridYs;
using testing::opsOf;
using testing::PlotFixtureState;
using testing::verticalGridXs;
using Kind = CanvasOp::Kind;

class PlotSpectrumTest : public ::testing::Test, protected PlotFixtureState {
protected:
    void SetUp() override { testing::fillBetaLike(*state, 1500.0); }
    PlotStatus plot(PlotScale scale)
    {
        PlotContext context = plotContext();
        return plotSpectrum(context, scale);
    }
};

TEST_F(PlotSpectrumTest, VerticalGridFollowsTheAccumulatedCounterFromZero)
{
    struct Case {
        std::string combo;
        double xPerKeV;
        std::size_t lines;
        double lastX;
        double stepKeV = 100.0;
    };
    const Case cases[] = {
        {"1", 2.0, 11, 2000.0},        {"2", 1.0, 21, 2000.0},
        {"3", 2.0 / 3, 30, 1933.3333},  // the counter passes 2000 by a rounding error
        {"6", 1.0 / 3, 61, 2000.0},    {"1.5", 4.0 / 3, 16, 2000.0},
        // Below 1 MeV the step shrinks so the axis keeps ten to twenty lines.
        {"0.5", 4.0, 11, 2000.0, 50.0}, {"0.3", 2.0 / 0.3, 16, 2000.0, 20.0},
        {"0.15", 2.0 / 0.15, 16, 2000.0, 10.0}, {"0.05", 40.0, 11, 2000.0, 5.0},
        {"0.99", 2.0 / 0.99, 20, 1919.1919, 50.0},
    };
    for (const Case& c : cases) {
        combo = c.combo;
        ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok) << c.combo;
        EXPECT_DOUBLE_EQ(view.xPerKeV, c.xPerKeV) << c.combo;
        const std::vector<float> xs = verticalGridXs(canvas);
        ASSERT_EQ(xs.size(), c.lines) << c.combo;
        EXPECT_EQ(xs.front(), 0.0f) << c.combo;
        EXPECT_NEAR(xs[1], c.stepKeV * c.xPerKeV, 1e-3) << c.combo;
        EXPECT_NEAR(xs.back(), c.lastX, 1e-2) << c.combo;
        for (const CanvasOp& op : opsOf(canvas, Kind::Line, 8)) {
            EXPECT_EQ(op.widthPx, 1) << c.combo;
            if (op.x1 == op.x2) {
                EXPECT_EQ(op.y1, 0.0f) << c.combo;
                EXPECT_EQ(op.y2, 6.91f) << c.combo;
            }
        }
    }
}

TEST_F(PlotSpectrumTest, HorizontalGridOfEachScale)
{
    ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok);
    std::vector<float> ys = horizontalGridYs(canvas);
    ASSERT_EQ(ys.size(), 30u);
    EXPECT_EQ(ys.front(), 0.0f);  // 0.001, on the frame's bottom edge
    EXPECT_FLOAT_EQ(ys[9], static_cast<float>(std::log(10.0)));  // 0.01 ends the first decade ...
    EXPECT_FLOAT_EQ(ys[10], static_cast<float>(std::log(10.0)));  // ... and opens the second
    EXPECT_FLOAT_EQ(ys.back(), static_cast<float>(std::log(1000.0)));

    ASSERT_EQ(plot(PlotScale::Linear), PlotStatus::Ok);
    ys = horizontalGridYs(canvas);
    ASSERT_EQ(ys.size(), 9u);
    for (int k = 1; k <= 9; ++k) EXPECT_FLOAT_EQ(ys[k - 1], static_cast<float>(0.69 * k)) << k;
}

// More decades squeeze the same height: 1 stays at the top, 10^-d sits on the axis, ten lines
// a decade, a label at each power of ten, and the curve, the redraw and the cursor line follow.
TEST_F(PlotSpectrumTest, LogScaleSpansTheChosenDecades)
{
    for (int decades = kDefaultLogDecades; decades <= kMaxLogDecades; ++decades) {
        view.logDecades = decades;
        state->spectrum.fill(0.0);
        state->spectrum[0] = 250.0;  // 1 after normalisation
        state->spectrum[1] = 250.0 * 2e-6;  // above the floor of six decades only
        ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok) << decades;
        const std::vector<float> ys = horizontalGridYs(canvas);
        ASSERT_EQ(ys.size(), 10u * decades) << decades;
        EXPECT_EQ(ys.front(), 0.0f) << decades;
        EXPECT_FLOAT_EQ(ys.back(), static_cast<float>(std::log(1000.0))) << decades;
        for (int j = 1; j < decades; ++j)
            EXPECT_FLOAT_EQ(ys[10 * j], static_cast<float>(std::log(1000.0) * j / decades)) << decades << " " << j;

        std::vector<std::string> labels;
        for (const CanvasOp& op : opsOf(canvas, Kind::Text))
            if (op.text.rfind("1E", 0) == 0) labels.push_back(op.text);
        ASSERT_EQ(labels.size(), static_cast<std::size_t>(decades) + 1) << decades;
        EXPECT_EQ(labels.back(), "1E-0" + std::to_string(decades)) << decades;

        const float secondPointY = opsOf(canvas, Kind::LineTo, 12).at(0).y1;
        if (decades == kMaxLogDecades)
            EXPECT_NEAR(secondPointY, std::log(2.0) * 3.0 / decades, 1e-5) << "2e-6 lies above the six-decade floor";
        else
            EXPECT_EQ(secondPointY, 0.0f) << decades << ": below the floor the curve lies on the axis";

        EXPECT_TRUE(view.graphShown) << "a drawn spectrum is read out";
        const CursorReadout topReadout = cursorReadoutAt(*state, view, 3.0f, 3.0f);  // slot 1: point 1
        EXPECT_TRUE(topReadout.line2Shown) << decades;
        EXPECT_FLOAT_EQ(topReadout.line2Y, static_cast<float>(std::log(1000.0))) << decades;
    }
}

TEST_F(PlotSpectrumTest, LabelsInTableOrderForBothScales)
{
    struct Label {
        std::string text;
        float x, y;
    };
    const auto shared = [](const std::string& middle, const std::string& end) {
        return std::vector<Label>{{"Relative", -290, 6.0f},
                                  {"electron", -290, 5.7f},
                                  {"fluence", -260, 5.4f},
                                  {"0", -5, -0.05f},
                                  {middle, 960, -0.05f},
                                  {end, 1950, -0.05f},
                                  {"Electron energy in MeV", 800, -0.35f}};
    };
    struct Case {
        PlotScale scale;
        std::string combo;
        std::vector<Label> ticks;
        std::string middle, end;
    };
    const Case cases[] = {
        {PlotScale::Logarithmic,
         "2",
         {{"1E+00", -260, 6.98f}, {"1E-01", -240, 4.7f}, {"1E-02", -240, 2.4f}, {"1E-03", -240, 0.12f}},
         "1.0",
         "2.0"},
        {PlotScale::Linear, "3.3", {{"1.0", -150, 6.98f}, {"0.5", -150, 3.6f}, {"0", -80, 0.2f}}, "1.65", "3.3"},
        {PlotScale::Linear, "6", {{"1.0", -150, 6.98f}, {"0.5", -150, 3.6f}, {"0", -80, 0.2f}}, "3.0", "6.0"},
    };
    for (const Case& c : cases) {
        combo = c.combo;
        ASSERT_EQ(plot(c.scale), PlotStatus::Ok) << c.combo;
        std::vector<Label> expected = c.ticks;
        for (const Label& l : shared(c.middle, c.end)) expected.push_back(l);
        const std::vector<CanvasOp> texts = opsOf(canvas, Kind::Text);
        ASSERT_EQ(texts.size(), expected.size()) << c.combo;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(texts[k].text, expected[k].text) << c.combo << " label " << k;
            EXPECT_EQ(texts[k].x1, expected[k].x) << c.combo << " label " << k;
            EXPECT_EQ(texts[k].y1, expected[k].y) << c.combo << " label " << k;
        }
    }
}

TEST_F(PlotSpectrumTest, StepsRunInOrderAndLeaveWidthTwo)
{
    ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok);
    const auto& ops = canvas.recording();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, Kind::Clear);
    std::size_t firstDot = 0, lastSegment = 0, erase = 0, frame = 0, firstText = 0;
    for (std::size_t k = 0; k < ops.size(); ++k) {
        if (ops[k].kind == Kind::Point && !firstDot) firstDot = k;
        if (ops[k].kind == Kind::LineTo) lastSegment = k;
        if (ops[k].kind == Kind::Line && ops[k].colorIndex == 15) erase = k;
        if (ops[k].kind == Kind::Rectangle) frame = k;
        if (ops[k].kind == Kind::Text && !firstText) firstText = k;
    }
    EXPECT_EQ(verticalGridXs(canvas).size() + horizontalGridYs(canvas).size(), 21u + 30u);
    EXPECT_LT(opsOf(canvas, Kind::Line, 8).size(), firstDot);  // grid before the curve
    EXPECT_LT(firstDot, lastSegment);
    EXPECT_LT(lastSegment, erase);
    EXPECT_LT(erase, frame);
    EXPECT_LT(frame, firstText);
    EXPECT_EQ(ops[erase].x1, 2000.0f);
    EXPECT_EQ(ops[erase].x2, 2350.0f);
    EXPECT_EQ(ops[erase].widthPx, 2);
    EXPECT_EQ(ops[frame].x2, 2000.0f);
    EXPECT_EQ(ops[frame].y2, 6.91f);
    EXPECT_EQ(ops[frame].colorIndex, 0);
    EXPECT_EQ(ops[frame].widthPx, 2);
    EXPECT_EQ(canvas.lineWidth(), 2);
    EXPECT_EQ(pump.calls, 1);
    EXPECT_EQ(titleHides, 1);
    EXPECT_GE(repaints, 1);
}

TEST_F(PlotSpectrumTest, CurveRunsThroughAllPointsOnEitherScale)
{
    struct Case {
        PlotScale scale;
        std::string combo;
        double xPerKeV;
        float y1, y500, y2999, y3000;
    };
    const Case cases[] = {
        {PlotScale::Logarithmic, "2", 1.0, float(std::log(500.0)), float(std::log(1000.0)), 0.0f, float(std::log(2.0))},
        {PlotScale::Linear, "2", 1.0, float(6.9 * 0.5), 6.9f, float(6.9 * -0.1), float(6.9 * 0.002)},
        {PlotScale::Linear, "6", 1.0 / 3, float(6.9 * 0.5), 6.9f, float(6.9 * -0.1), float(6.9 * 0.002)},
    };
    for (const Case& c : cases) {
        SetUp();
        state->spectrum[0] = 125.0;  // 0.5 after normalisation
        state->spectrum[499] = 250.0;
        state->spectrum[2998] = -25.0;
        state->spectrum[2999] = 0.5;
        combo = c.combo;
        ASSERT_EQ(plot(c.scale), PlotStatus::Ok) << c.combo;
        const auto curve = curveOf(canvas);
        ASSERT_EQ(curve.size(), 3000u) << c.combo;
        EXPECT_EQ(curve[0].x, float(c.xPerKeV)) << c.combo;
        EXPECT_FLOAT_EQ(curve[0].y, c.y1) << c.combo;
        EXPECT_EQ(curve[1].x, float(4 * c.xPerKeV - 1)) << c.combo;
        EXPECT_EQ(curve[499].x, float(1000 * c.xPerKeV - 1)) << c.combo;
        EXPECT_FLOAT_EQ(curve[499].y, c.y500) << c.combo;
        EXPECT_FLOAT_EQ(curve[2998].y, c.y2999) << c.combo;
        EXPECT_EQ(curve[2999].x, float(6000 * c.xPerKeV - 1)) << c.combo;
        EXPECT_FLOAT_EQ(curve[2999].y, c.y3000) << c.combo;
        EXPECT_EQ(opsOf(canvas, Kind::Point).front().widthPx, 2) << c.combo;
    }
}

TEST_F(PlotSpectrumTest, LogScaleRaisesSmallValuesToTheBaseline)
{
    state->spectrum.fill(0.0);
    state->spectrum[0] = 1000.0;
    const double smallValues[] = {0.5, 0.0, -3.0, 1.0, 1.0000001};  // x 0.001 after normalising
    for (int k = 0; k < 5; ++k) state->spectrum[2 + k - 1] = smallValues[k];
    ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok);
    const auto curve = curveOf(canvas);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(curve[1 + k].y, 0.0f) << "value " << smallValues[k];
    EXPECT_GT(curve[5].y, 0.0f);
    EXPECT_EQ(curve[2999].y, 0.0f);  // zeros beyond the end point
}

TEST_F(PlotSpectrumTest, NormalisesInPlaceOnceAndRepeatsIdentically)
{
    state->spectrum.fill(0.0);
    for (int i = 1; i <= kSpectrumPoints; ++i) state->spectrum[i - 1] = (i % 7) * 10.0;
    state->spectrum[99] = 250.0;
    state->spectrum[1999] = 250.0;
    ASSERT_EQ(plot(PlotScale::Linear), PlotStatus::Ok);
    EXPECT_EQ(state->spectrum[99], 1.0);
    EXPECT_EQ(state->spectrum[1999], 1.0);
    EXPECT_EQ(state->spectrum[2], 30.0 / 250.0);

    const auto firstSpectrum = state->spectrum;
    const QImage firstImage = canvas.image().copy();
    const auto firstCurve = curveOf(canvas);
    ASSERT_EQ(plot(PlotScale::Linear), PlotStatus::Ok);
    EXPECT_EQ(state->spectrum, firstSpectrum);
    EXPECT_EQ(canvas.image(), firstImage);
    const auto secondCurve = curveOf(canvas);
    ASSERT_EQ(secondCurve.size(), firstCurve.size());
    for (std::size_t k = 0; k < firstCurve.size(); ++k) EXPECT_EQ(secondCurve[k].y, firstCurve[k].y) << k;
}

TEST_F(PlotSpectrumTest, NoPositiveValueChangesNothing)
{
    struct Case {
        const char* name;
        double fill;
        double special;
        PlotStatus status;
    };
    const Case cases[] = {
        {"all zero", 0.0, 0.0, PlotStatus::NoPositiveValue},
        {"all negative", -1.0, -5.0, PlotStatus::NoPositiveValue},
        {"an infinite point", 1.0, HUGE_VAL, PlotStatus::InfiniteValue},
    };
    for (const Case& c : cases) {
        canvas.clear();
        canvas.line(0, 3, 2000, 3, 12);  // the previous picture
        const QImage before = canvas.image().copy();
        const std::size_t opsBefore = canvas.recording().size();
        state->spectrum.fill(c.fill);
        state->spectrum[1233] = c.special;
        view.xPerKeV = 0.75;
        const auto spectrumBefore = state->spectrum;
        titleHides = 0;
        pump.calls = 0;
        EXPECT_EQ(plot(PlotScale::Logarithmic), c.status) << c.name;
        EXPECT_EQ(state->spectrum, spectrumBefore) << c.name;
        EXPECT_EQ(titleHides, 0) << c.name;
        EXPECT_EQ(canvas.recording().size(), opsBefore) << c.name;
        EXPECT_EQ(canvas.image(), before) << c.name;
        EXPECT_EQ(view.xPerKeV, 0.75) << c.name;
        EXPECT_FALSE(view.graphShown) << c.name << ": nothing for the readout";
        EXPECT_EQ(pump.calls, 1) << c.name;
    }
}

TEST_F(PlotSpectrumTest, UnusableAxisMaximumStopsAfterClearing)
{
    for (const char* text : {"0", "abc", "", "1e999", "-1e999", "0.0e5"}) {
        SetUp();
        combo = text;
        view.xPerKeV = 0.75;
        titleHides = 0;
        canvas.line(0, 3, 2000, 3, 12);
        EXPECT_EQ(plot(PlotScale::Linear), PlotStatus::ZeroAxisMaximum) << text;
        double maximum = 0;
        for (int i = 1; i <= kSpectrumPoints; ++i) maximum = std::max(maximum, state->spectrum[i - 1]);
        EXPECT_EQ(maximum, 1.0) << text << ": normalised before the failure";
        EXPECT_EQ(titleHides, 1) << text;
        ASSERT_EQ(canvas.recording().size(), 1u) << text;
        EXPECT_EQ(canvas.recording()[0].kind, Kind::Clear) << text;
        EXPECT_EQ(countPixels(canvas.image(), qRgb(255, 255, 255)), 637 * 613) << text;
        EXPECT_EQ(view.xPerKeV, 0.75) << text;
        EXPECT_FALSE(view.graphShown) << text;
    }
}

TEST_F(PlotSpectrumTest, NegativeAxisMaximumTerminatesWithoutVerticalGrid)
{
    combo = "-2";
    ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok);
    EXPECT_EQ(view.xPerKeV, -1.0);
    EXPECT_TRUE(verticalGridXs(canvas).empty());
    EXPECT_EQ(opsOf(canvas, Kind::Text)[8].text, "-1.0");
}

TEST_F(PlotSpectrumTest, HugeAxisMaximaDrawAtMostOneGridLinePerPixel)
{
    for (const char* text : {"100", "100000", "1000000", "1e17", "1e300"}) {
        combo = text;
        testing::fillBetaLike(*state, 1500.0);
        ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok) << text;
        const std::vector<float> xs = verticalGridXs(canvas);
        EXPECT_GE(xs.size(), 2u) << text;
        EXPECT_LE(xs.size(), std::size_t(PlotCanvas::kWidthPx)) << text;
        EXPECT_EQ(xs.front(), 0.0f) << text;
    }
}

TEST_F(PlotSpectrumTest, TheCurveNeverRunsBelowTheAxisOrOverTheLabels)
{
    const struct {
        const char* name;
        const char* combo;
        PlotScale scale;
        double negativeValue;  // put into every third point
    } cases[] = {
        {"negative values, linear", "2", PlotScale::Linear, -0.8},
        {"negative values, logarithmic", "2", PlotScale::Logarithmic, -0.8},
        {"negative maximum, linear", "-2", PlotScale::Linear, 0.0},
        {"negative maximum, logarithmic", "-0.5", PlotScale::Logarithmic, 0.0},
    };
    for (const auto& c : cases) {
        combo = c.combo;
        testing::fillBetaLike(*state, 1500.0);
        if (c.negativeValue != 0.0)
            for (int i = 1; i <= kSpectrumPoints; i += 3) state->spectrum[i - 1] = c.negativeValue * 250.0;
        ASSERT_EQ(plot(c.scale), PlotStatus::Ok) << c.name;
        EXPECT_EQ(testing::redOutsideTheFrame(canvas.image()), 0) << c.name;
        EXPECT_GT(countPixels(canvas.image(), qRgb(0, 0, 0)), 0) << c.name << ": frame and labels drawn";
    }
}

// A click handled while events are pumped loads another spectrum; the curve must still peak at 1.
class LoadingPump : public EventPump {
public:
    explicit LoadingPump(ProgramState& state) : state_(state) {}
    void processPendingEvents() override
    {
        for (int i = 1; i <= kSpectrumPoints; ++i) state_.spectrum[i - 1] *= 10.0;
    }

private:
    ProgramState& state_;
};

TEST_F(PlotSpectrumTest, SpectrumReplacedWhileEventsRunIsStillNormalisedToOne)
{
    LoadingPump loading(*state);
    PlotContext context{*state, view, canvas, loading, [this] { return combo; }, {}, {}};
    ASSERT_EQ(plotSpectrum(context, PlotScale::Linear), PlotStatus::Ok);
    double maximum = 0;
    for (int i = 1; i <= kSpectrumPoints; ++i) maximum = std::max(maximum, state->spectrum[i - 1]);
    EXPECT_EQ(maximum, 1.0);
}

TEST_F(PlotSpectrumTest, ImageHoldsTheRedCurveAndTheBaselineBeyondTheFrameIsWiped)
{
    combo = "1";  // the spectrum runs to 1.5 MeV, past the frame, and then lies on the baseline
    ASSERT_EQ(plot(PlotScale::Logarithmic), PlotStatus::Ok);
    const QImage& image = canvas.image();
    EXPECT_GT(countPixels(image, qRgb(255, 0, 0)), 500);
    const int baselineRow = int(PlotCanvas::toPixel(0, 0).y());
    const int firstColumn = int(PlotCanvas::toPixel(2000, 0).x()) + 3;
    for (int row = baselineRow - 1; row <= baselineRow + 1; ++row)
        for (int col = firstColumn; col < image.width(); ++col)
            EXPECT_NE(image.pixel(col, row) & 0xFFFFFF, 0xFF0000u) << "row " << row << " col " << col;
    // Above the baseline the curve stays visible in the right margin.
    int redInMargin = 0;
    for (int row = 0; row < baselineRow - 3; ++row)
        for (int col = firstColumn; col < image.width(); ++col)
            if ((image.pixel(col, row) & 0xFFFFFF) == 0xFF0000u) ++redInMargin;
    EXPECT_GT(redInMargin, 0);
}

}  // namespace
}  // namespace kestrel
