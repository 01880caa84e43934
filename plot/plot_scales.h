#pragma once
#include <cmath>
#include <optional>

#include "limits/input_limits.h"
#include "plot/plot_view.h"

// The graph's user coordinate system and its two vertical scales, in one place for the plot
// routines, the redraw, the cursor readout and the plot area's cursor lines.
//
// x runs along the energy axis: 0 at zero energy, kFrameRight at the axis maximum, xPerKeV
// units per keV. y is 0 on the energy axis; a normalised value of 1 stands at kCurveTop on
// either scale (the logarithmic one reaches ln 1000 = 6.908). The canvas maps these units onto
// its pixels (PlotCanvas::toPixel).
namespace kestrel {

inline constexpr double kFrameRight = 2000.0;  // x of the axis maximum and of the frame's right edge
inline constexpr double kCurveTop = 6.9;  // y of a normalised 1 on the linear scale, top of the cursor line
inline constexpr float kFrameTop = 6.91f;  // the frame's top edge, just above the curve's top
// The logarithmic scale spans `decades` decades (three unless the user asks for up to six):
// 10^-decades lies on the energy axis and 1 at ln 1000 = 6.908 whatever the decades, so the
// three-decade scale is exactly the one it always was. Decades outside the range count as three.
inline int validLogDecades(int decades)
{
    return decades >= kDefaultLogDecades && decades <= kMaxLogDecades ? decades : kDefaultLogDecades;
}
inline double logFloor(int decades)
{
    constexpr double floors[] = {1e-3, 1e-4, 1e-5, 1e-6};
    return floors[validLogDecades(decades) - kDefaultLogDecades];
}

// y of a normalised value on each scale. linearY is exact for any value; logY only for values
// above 0, and below logFloor it lies under the axis, so each caller decides what to do there.
inline double linearY(double value) { return kCurveTop * value; }
inline double logY(double value, int decades)
{
    constexpr double inverseFloors[] = {1e3, 1e4, 1e5, 1e6};  // exact, unlike the floors themselves
    const int d = validLogDecades(decades);
    return 3.0 / d * std::log(inverseFloors[d - kDefaultLogDecades] * value);
}

// Horizontal units per keV for an axis maximum in MeV, or nothing when the maximum cannot
// span an axis (zero, infinite or not a number). A negative maximum is passed through.
inline std::optional<double> xPerKeVFor(double axisMaximumMeV)
{
    if (axisMaximumMeV == 0.0 || !std::isfinite(axisMaximumMeV)) return std::nullopt;
    return kFrameRight / 1000.0 / axisMaximumMeV;
}

// x of spectrum point i (1..3000): point 1 sits at xPerKeV, every later one at 2·i·xPerKeV − 1.
inline double pointX(int i, double xPerKeV) { return i == 1 ? xPerKeV : kPointWidthKeV * i * xPerKeV - 1.0; }

}  // namespace kestrel
