#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "plot/cursor_readout.h"
#include "common/number_format.h"

namespace kestrel {
namespace {

class CursorReadoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.graphShown = true;
        view.scale = PlotScale::Logarithmic;
        view.xPerKeV = 1.0;
        for (int i = 1; i <= kSpectrumPoints; ++i) state->spectrum[i - 1] = 0.5;
    }
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    PlotView view;
};

TEST_F(CursorReadoutTest, InsideOnlyStrictlyWithinTheFrame)
{
    struct Case {
        const char* name;
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {"centre", 1000, 3, true},
        {"just inside the corners", 0.01f, 0.01f, true},
        {"just below 6.9", 1999.99f, std::nextafter(6.9f, 0.0f), true},
        {"left edge", 0, 3, false},
        {"right edge", 2000, 3, false},
        {"bottom edge", 1000, 0, false},
        {"6.9 as float", 1000, 6.9f, false},
        {"frame top 6.91", 1000, 6.91f, false},
        {"label margin", -150, 3, false},
        {"bottom margin", 1000, -0.5f, false},
        {"right margin", 2030, 3, false},
        {"top margin", 1000, 7.1f, false},
    };
    for (const Case& c : cases) {
        const CursorReadout r = cursorReadoutAt(*state, view, c.x, c.y);
        EXPECT_EQ(r.inside, c.inside) << c.name;
        if (!c.inside) {
            EXPECT_FALSE(r.line2Shown) << c.name;
            EXPECT_TRUE(r.energyText.view().empty()) << c.name;
            EXPECT_TRUE(r.fluenceText.view().empty()) << c.name;
        }
    }
}

TEST_F(CursorReadoutTest, IdleUntilAGraphIsShown)
{
    view.graphShown = false;
    EXPECT_FALSE(cursorReadoutAt(*state, view, 1000, 3).inside);
}

TEST_F(CursorReadoutTest, WorkedValuesReadTheSlotUnderThePointer)
{
    struct Case {
        const char* name;
        double xPerKeV;
        PlotScale scale;
        float x;
        int slot;
        double value;
        const char* energy;
        const char* fluence;
        bool line2Shown;
        float line2Y;
    };
    const Case cases[] = {
        {"2 MeV axis, log", 1.0, PlotScale::Logarithmic, 1000, 500, 0.25, "1.000", "0.250", true, float(std::log(250.0))},
        {"6 MeV axis, linear", 1.0 / 3, PlotScale::Linear, 1500, 2250, 0.8, "4.500", "0.800", true, float(6.9 * 0.8)},
        {"log value below 0.001", 1.0, PlotScale::Logarithmic, 1000, 500, 0.0009, "1.000", "0.001", false, 0},
        {"log value exactly 0.001", 1.0, PlotScale::Logarithmic, 1000, 500, 0.001, "1.000", "0.001", true, 0.0f},
        {"log value 1", 1.0, PlotScale::Logarithmic, 1000, 500, 1.0, "1.000", "1.000", true, float(std::log(1000.0))},
        {"linear value 0 beyond the end point", 1.0, PlotScale::Linear, 1999, 999, 0.0, "1.999", "0.000", true, 0.0f},
        {"1 MeV axis reads slot 0", 2.0, PlotScale::Linear, 3.5f, 0, 0.0, "0.002", "0.000", true, 0.0f},
        {"last slot on a 6 MeV axis", 1.0 / 3, PlotScale::Logarithmic, 1999.99f, 2999, 0.5, "6.000", "0.500", true, float(std::log(500.0))},
    };
    for (const Case& c : cases) {
        SetUp();
        view.xPerKeV = c.xPerKeV;
        view.scale = c.scale;
        if (c.slot > 0) state->spectrum[static_cast<std::size_t>(c.slot) - 1] = c.value;
        const CursorReadout r = cursorReadoutAt(*state, view, c.x, 3.0f);
        ASSERT_TRUE(r.inside) << c.name;
        EXPECT_EQ(r.line3X, c.x) << c.name;
        EXPECT_EQ(std::string(r.energyText.view()), c.energy) << c.name;
        EXPECT_EQ(std::string(r.fluenceText.view()), c.fluence) << c.name;
        EXPECT_EQ(r.line2Shown, c.line2Shown) << c.name;
        if (c.line2Shown) {
            EXPECT_FLOAT_EQ(r.line2Y, c.line2Y) << c.name;
        }
    }
}

TEST_F(CursorReadoutTest, NeverReadsOutsideTheSpectrum)
{
    struct Case {
        const char* name;
        double xPerKeV;
        float x;
        bool inside;
    };
    const Case cases[] = {
        {"6 MeV axis, right of the last point", 1.0 / 3, 1999.9f, true},
        {"7 MeV axis, slot 3000 still readable", 2.0 / 7, 1714.3f, true},
        {"7 MeV axis, past slot 3000", 2.0 / 7, 1714.9f, false},
        {"7 MeV axis, near the right edge", 2.0 / 7, 1999.0f, false},
        {"negative axis maximum", -1.0, 1000.0f, false},
        {"zero units per keV", 0.0, 1000.0f, false},
        {"not a number", std::nan(""), 1000.0f, false},
    };
    for (const Case& c : cases) {
        view.xPerKeV = c.xPerKeV;
        EXPECT_EQ(cursorReadoutAt(*state, view, c.x, 3.0f).inside, c.inside) << c.name;
    }
}

TEST(ReadoutText, MatchesTheSharedPatternFormatter)
{
    const double values[] = {0.0,    -0.0,   1.0,     0.0625,  -0.0625, 0.1875, 0.0005,   0.0015,   2.0005,
                             4.4995, 0.9995, -0.0004, -1.2345, 123.456, 1e15,   -7.25e-4, 5.999999, 1e300};
    for (double v : values) EXPECT_EQ(std::string(readoutText(v).view()), formatPattern(v, "0.000")) << v;
}

}  // namespace
}  // namespace kestrel
