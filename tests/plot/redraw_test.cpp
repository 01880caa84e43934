/*
 * Exercises redrawSpectrum through RedrawTest, which fills every point with 0.5, sets the view's
 * scale and redraws. The cases check grid and tick placement per combo text, that redrawing leaves
 * the spectrum unscaled, and where the log and linear curves start and stop. They also cover
 * negative and huge axis maxima, and the failure path that clears the area and warns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot/plot_test_helpers.h"
#include "plot/redraw.h"

namespace kestrel {
namespace {

using testing::countPixels;
using testing::curveOf;
using testing::horizontalGridYs;
using testing::opsOf;
using testing::PlotFixtureState;
using testing::verticalGridXs;
using Kind = CanvasOp::Kind;

class RedrawTest : public ::testing::Test, protected PlotFixtureState {
protected:
    // 0.5 lies above the 0.001 log threshold and above zero, so by default neither curve is cut
    // short.
    RedrawTest() { state->spectrum.fill(0.5); }
    bool redraw(PlotScale scale)
    {
        view.scale = scale;
        RedrawContext context = redrawContext();
        return redrawSpectrum(context);
    }
    bool hasEraseLine() const { return !opsOf(canvas, Kind::Line, 15).empty(); }
};

TEST_F(RedrawTest, GridStartsOneStepInAndTicksFollowCombo)
{
    struct Case {
        std::string combo;
        PlotScale scale;
        double xPerKeV;
        std::size_t lines;
        std::size_t horizontal;
        std::string middle, end;
    };
    // With "1.5", xPerKeV is 4/3, so the first vertical line stands one step in at 133.33 and
    // fifteen steps reach 2000. The labels third and second from last read half the combo and the
    // combo.
    const Case cases[] = {
        {"1.5", PlotScale::Logarithmic, 4.0 / 3, 15, 30, "0.75", "1.5"},
        {"2", PlotScale::Linear, 1.0, 20, 9, "1.0", "2.0"},
        {"1", PlotScale::Logarithmic, 2.0, 10, 30, "0.5", "1.0"},
    };
    // The canvas is not cleared between cases, so the single rectangle and exact line counts show
    // each redraw starts a fresh recording.
    for (const Case& c : cases) {
        combo = c.combo;
        ASSERT_TRUE(redraw(c.scale)) << c.combo;
        EXPECT_DOUBLE_EQ(view.xPerKeV, c.xPerKeV) << c.combo;
        const auto xs = verticalGridXs(canvas);
        ASSERT_EQ(xs.size(), c.lines) << c.combo;
        EXPECT_NEAR(xs.front(), 100 * c.xPerKeV, 1e-3) << c.combo;
        EXPECT_NEAR(xs.back(), 2000.0, 1e-3) << c.combo;
        EXPECT_EQ(horizontalGridYs(canvas).size(), c.horizontal) << c.combo;
        const auto texts = opsOf(canvas, Kind::Text);
        ASSERT_GE(texts.size(), 3u) << c.combo;
        EXPECT_EQ(texts[texts.size() - 3].text, c.middle) << c.combo;
        EXPECT_EQ(texts[texts.size() - 2].text, c.end) << c.combo;
        EXPECT_EQ(opsOf(canvas, Kind::Rectangle).size(), 1u) << c.combo;
        EXPECT_TRUE(messages.shown.empty()) << c.combo;
    }
}

TEST_F(RedrawTest, DrawsWithoutNormalising)
{
    // Point 10 breaks the uniform fill, so any normalisation would change values that the copy
    // then exposes.
    state->spectrum[9] = 0.25;
    const auto before = state->spectrum;
    ASSERT_TRUE(redraw(PlotScale::Logarithmic));
    ASSERT_TRUE(redraw(PlotScale::Linear));
    EXPECT_EQ(state->spectrum, before);
    // The last redraw is linear, and its first y is 6.9 times the raw 0.5.
    EXPECT_FLOAT_EQ(curveOf(canvas)[0].y, float(6.9 * 0.5));
}

TEST_F(RedrawTest, LogCurveIsTheFirstUnbrokenRun)
{
    struct Case {
        const char* name;
        std::function<void(ProgramState&)> shape;
        std::size_t points;  // the dot and every segment end
        int firstHeightPoint;
        int lastPoint;
    };
    // In the second case point 5 holds exactly 0.001 yet does not start the run; point 10 does.
    // The dot stays at point 1's x with point 10's height, then segments reach points 11 to 2999:
    // 1 + 2989 = 2990 entries.
    const Case cases[] = {
        {"stays above 0.001 to the end", [](ProgramState&) {}, 2999, 1, 2999},
        {"first values below 0.001",
         [](ProgramState& s) {
             for (int i = 1; i <= 9; ++i) s.spectrum[i - 1] = i == 5 ? 0.001 : 0.0005;
             s.spectrum[9] = 0.2;
         },
         2990, 10, 2999},
        {"separate peak after a gap",
         [](ProgramState& s) {
             for (int i = 1001; i <= 3000; ++i) s.spectrum[i - 1] = 0.0;
             for (int i = 2000; i <= 2100; ++i) s.spectrum[i - 1] = 0.9;
         },
         1000, 1, 1000},
        {"a value of exactly 0.001 continues the run",
         [](ProgramState& s) {
             s.spectrum[699] = 0.001;
             s.spectrum[700] = 0.0009;
         },
         700, 1, 700},
        {"only point 3000 rises above 0.001",
         [](ProgramState& s) {
             s.spectrum.fill(0.0);
             s.spectrum[2999] = 0.3;
         },
         1, 3000, 1},
    };
    for (const Case& c : cases) {
        state->spectrum.fill(0.5);
        c.shape(*state);
        canvas.clear();
        ASSERT_TRUE(redraw(PlotScale::Logarithmic)) << c.name;
        const auto curve = curveOf(canvas);
        ASSERT_EQ(curve.size(), c.points) << c.name;
        EXPECT_EQ(curve[0].x, 1.0f) << c.name << ": the dot stands at point 1's position";
        EXPECT_FLOAT_EQ(curve[0].y, float(std::log(1000 * state->spectrum[c.firstHeightPoint - 1]))) << c.name;
        if (c.points > 1) {
            EXPECT_EQ(curve[1].x, float(2 * (c.firstHeightPoint + 1) - 1)) << c.name;
            EXPECT_EQ(curve.back().x, float(2 * c.lastPoint - 1)) << c.name;
        }
        EXPECT_FALSE(hasEraseLine()) << c.name;
        EXPECT_EQ(opsOf(canvas, Kind::Text).size(), 11u) << c.name;
    }
}

TEST_F(RedrawTest, LinearCurveStopsBeforeTheFirstNegativeValueAndAtPoint2999)
{
    // Index 2999 is point 3000, past the linear curve's last point, so the negative value there
    // does not shorten it.
    state->spectrum[2999] = -1.0;  // never read as a curve point
    ASSERT_TRUE(redraw(PlotScale::Linear));
    auto curve = curveOf(canvas);
    ASSERT_EQ(curve.size(), 2999u);
    EXPECT_EQ(curve.back().x, float(2 * 2999 - 1));
    EXPECT_TRUE(hasEraseLine());

    // Point 500 is negative and point 501 positive: the curve ends at point 499 and does not pick
    // up again, giving the dot plus 498 segments.
    state->spectrum[499] = -0.01;
    state->spectrum[500] = 0.5;
    ASSERT_TRUE(redraw(PlotScale::Linear));
    curve = curveOf(canvas);
    ASSERT_EQ(curve.size(), 499u);
    EXPECT_EQ(curve.back().x, float(2 * 499 - 1));
    EXPECT_TRUE(hasEraseLine());
}

TEST_F(RedrawTest, NegativeAxisMaximumDrawsNoVerticalGridAndEnds)
{
    combo = "-2";
    ASSERT_TRUE(redraw(PlotScale::Logarithmic));
    EXPECT_EQ(view.xPerKeV, -1.0);
    EXPECT_TRUE(verticalGridXs(canvas).empty());
    EXPECT_LT(curveOf(canvas).back().x, 0.0f);
}

// Records what the plot area showed at the moment the warning came up.
class CanvasWatchingMessages : public testing::FakeMessageBoxes {
public:
    explicit CanvasWatchingMessages(const PlotCanvas& canvas) : canvas_(canvas) {}
    // White pixels are counted before the base class records the message, so the test sees the
    // area as it was when the warning came up.
    MessageAnswer show(const QString& text, MessageStyle style) override
    {
        whitePixelsAtShow = countPixels(canvas_.image(), qRgb(255, 255, 255));
        return FakeMessageBoxes::show(text, style);
    }
    int whitePixelsAtShow = -1;

private:
    const PlotCanvas& canvas_;
};

TEST_F(RedrawTest, FailuresClearTheAreaAndWarn)
{
    struct Case {
        const char* name;
        std::string combo;
        PlotScale scale;
        bool lowSpectrum;
        bool setsXPerKeV;
    };
    // Only the last case parses a usable combo, "2", so only it sets xPerKeV to 1.0. Every value
    // there equals 0.001 and none rises above it, so the log run never starts.
    const Case cases[] = {
        {"text abc", "abc", PlotScale::Logarithmic, false, false},
        {"zero", "0", PlotScale::Linear, false, false},
        {"empty", "", PlotScale::Linear, false, false},
        {"overflowing number", "1e999", PlotScale::Logarithmic, false, false},
        {"nothing above 0.001 on the log scale", "2", PlotScale::Logarithmic, true, true},
    };
    for (const Case& c : cases) {
        CanvasWatchingMessages watching(canvas);
        combo = "2";
        state->spectrum.fill(0.5);
        // A successful redraw first puts a graph on show, so clearing has something to remove.
        ASSERT_TRUE(redraw(c.scale)) << c.name;  // a graph on show
        combo = c.combo;
        if (c.lowSpectrum) state->spectrum.fill(0.001);
        // 0.75 comes from none of these combos, so finding it afterwards shows xPerKeV went
        // untouched.
        view.xPerKeV = 0.75;
        view.scale = c.scale;
        // Built by hand to pass the watching message box in place of the fixture's.
        RedrawContext context{*state, view, canvas, watching, [this] { return combo; }, [this] { ++repaints; }};
        repaints = 0;
        EXPECT_FALSE(redrawSpectrum(context)) << c.name;
        ASSERT_EQ(watching.shown.size(), 1u) << c.name;
        EXPECT_EQ(watching.shown[0].text, QString::fromUtf8(" 再描画は行えません ")) << c.name;
        EXPECT_EQ(watching.shown[0].style, MessageStyle::Warning) << c.name;
        EXPECT_EQ(watching.whitePixelsAtShow, 637 * 613) << c.name << ": cleared before the warning";
        EXPECT_GE(repaints, 1) << c.name;
        ASSERT_EQ(canvas.recording().size(), 1u) << c.name;
        EXPECT_EQ(canvas.recording()[0].kind, Kind::Clear) << c.name;
        EXPECT_EQ(view.xPerKeV, c.setsXPerKeV ? 1.0 : 0.75) << c.name;
    }
}

TEST_F(RedrawTest, HugeAxisMaximaDrawAtMostOneGridLinePerPixel)
{
    // Even at 1e17 the grid gets no more vertical lines than the canvas is pixels wide.
    for (const char* text : {"100000", "1000000", "1e17"}) {
        combo = text;
        ASSERT_TRUE(redraw(PlotScale::Linear)) << text;
        EXPECT_LE(verticalGridXs(canvas).size(), std::size_t(PlotCanvas::kWidthPx)) << text;
    }
}

TEST_F(RedrawTest, ANegativeMaximumKeepsTheCurveOffTheLabels)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        combo = "-2";
        state->spectrum.fill(0.5);
        ASSERT_TRUE(redraw(scale)) << int(scale);
        // No red pixel lies below the axis or left of the frame, so on either scale the curve
        // stays off the labels.
        EXPECT_EQ(testing::redOutsideTheFrame(canvas.image()), 0) << int(scale);
    }
}

}  // namespace
}  // namespace kestrel
