#pragma once
#include <string>
#include <string_view>

#include "plot/curve_samples.h"
#include "plot/plot_canvas.h"
#include "plot/plot_scales.h"

namespace kestrel {

// Palette indexes and line widths shared by every drawing of the graph.
inline constexpr int kBlack = 0;
inline constexpr int kGrey = 8;
inline constexpr int kLightRed = 12;
inline constexpr int kWhite = 15;
inline constexpr int kBandColor = 16;  // the curve's pale red: the 1σ band under it
inline constexpr int kGridWidthPx = 1;
inline constexpr int kCurveWidthPx = 2;

// The vertical grid's step: 0.1 MeV for an axis of 1 MeV or more; below that the 1-2-5 step
// that gives ten to twenty lines, so a short axis is not left without a grid.
double gridStepKeV(double xPerKeV);

// One grey line every grid step from zero energy (or one step in) while the accumulated counter
// stays at or below the frame's right edge. A step that is not a positive finite number would
// never reach the edge, so it draws no line at all. Lines closer than a pixel cannot be told
// apart: for a huge axis maximum (above about 54 MeV) they are drawn one pixel apart instead,
// which looks the same and keeps the work to the frame's width in pixels.
void drawVerticalGrid(PlotCanvas& canvas, bool oneStepIn, double xPerKeV);
void drawHorizontalGrid(PlotCanvas& canvas, PlotScale scale, int logDecades);
// The curve stays above the energy axis and right of the left edge of the frame: negative
// values and a negative axis maximum would otherwise run over the labels. To the right it may
// run on into the margin as it always did (the erase line wipes its baseline there).
void clipToFrame(PlotCanvas& canvas);
// The shaded band value × (1 ± σ) of the curve's samples [begin, end) at their places, one polygon a
// run of samples whose σ is known, on the scale the curve is drawn on (the logarithmic one puts what
// falls below its floor on the energy axis, as the curve's values there); clipped as the curve is
// and at the frame's top. Drawn before the grid and the curve, which stay visible over it.
void drawSigmaBand(PlotCanvas& canvas, const CurveSamples& curve, PlotScale scale, int logDecades, std::size_t begin,
                   std::size_t end);
// Wipes the run of the curve along the baseline to the right of the frame.
void drawEraseLine(PlotCanvas& canvas);
void drawFrame(PlotCanvas& canvas);
// The text of an energy tick: at least one decimal, two where "#0.0#" gives them, and as many more
// as three significant digits need, so a short axis keeps its digits (0.025, not 0.03; 0.0125).
// From 0.1 MeV up the text is the one "#0.0#" gives, up to 0.125 and the like (no longer 0.13).
std::string energyTickText(double energyMeV);

// The axis labels, and the title (the nuclide's name) above the frame's top left corner, clear of
// the curve, which never rises above the frame; no title when it is empty. The tick at the axis
// maximum stands at its place unless it would run past the drawing's right edge: then it ends there.
void drawLabels(PlotCanvas& canvas, PlotScale scale, double axisMaximumMeV, std::string_view title, int logDecades);

}  // namespace kestrel
