#include "plot/redraw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/numeric_value.h"
#include "plot/plot_decoration.h"
#include "common/translated_text.h"

namespace kestrel {
namespace {

// The redraw draws the curve its own way, and the users know its look; these differences from
// the plot routines are deliberate, not slips to be evened out:
// - the log curve is the first unbroken run of values at or above the floor (0.001), starting
//   at the first value above it but drawn from point 1's position; it stops at the floor
//   instead of lying on the baseline. No value above the floor fails the redraw;
// - both curves end at point 2999 at the latest, the linear one also before its first
//   negative value (a fine curve, for a short axis, is drawn by the same rules to its end);
// - the vertical grid starts one step in, at 0.1 MeV, not at 0 (see drawAll).
// The 1σ band, where shown, spans the samples the curve is drawn through.
float logCurveY(double value, int decades) { return static_cast<float>(logY(value, decades)); }

// The samples the log curve is drawn through: from the first above the floor to the last before it
// falls below; empty when none is above it.
std::pair<std::size_t, std::size_t> logCurveRun(const CurveSamples& curve, int decades)
{
    const double floor = logFloor(decades);
    std::size_t i = 0;
    while (i < curve.value.size() && curve.value[i] <= floor) ++i;
    if (i == curve.value.size()) return {i, i};
    std::size_t end = i + 1;
    while (end < curve.redrawEnd && curve.value[end] >= floor) ++end;
    return {i, end};
}

// The linear curve's samples: to the redraw's end or its first negative value.
std::size_t linearCurveEnd(const CurveSamples& curve)
{
    std::size_t end = 1;
    while (end < curve.redrawEnd && curve.value[end] >= 0.0) ++end;
    return std::min(end, curve.value.size());
}

bool drawLogCurve(PlotCanvas& canvas, const CurveSamples& curve, const PlotView& view)
{
    const int decades = view.logDecades;
    const double floor = logFloor(decades);
    std::size_t i = 0;
    while (i < curve.value.size() && curve.value[i] <= floor) ++i;
    if (i == curve.value.size()) return false;
    canvas.point(static_cast<float>(curve.x[0]), logCurveY(curve.value[i], decades), kLightRed);
    while (i + 1 < curve.redrawEnd) {
        ++i;
        if (curve.value[i] < floor) break;
        canvas.lineTo(static_cast<float>(curve.x[i]), logCurveY(curve.value[i], decades), kLightRed);
    }
    return true;
}

void drawLinearCurve(PlotCanvas& canvas, const CurveSamples& curve)
{
    canvas.point(static_cast<float>(curve.x[0]), static_cast<float>(linearY(curve.value[0])), kLightRed);
    for (std::size_t i = 1; i < curve.redrawEnd && curve.value[i] >= 0.0; ++i)
        canvas.lineTo(static_cast<float>(curve.x[i]), static_cast<float>(linearY(curve.value[i])), kLightRed);
}

bool drawAll(RedrawContext& context)
{
    const ProgramState& state = context.state;
    PlotView& view = context.view;
    PlotCanvas& canvas = context.canvas;

    const double axisMaximumMeV = numericValue(context.comboText());
    const auto xPerKeV = xPerKeVFor(axisMaximumMeV);
    if (!xPerKeV) return false;
    view.xPerKeV = *xPerKeV;
    canvas.clear();

    const PlotScale scale = view.scale;
    const std::vector<double>* band = view.sigmaBand && context.sigmaBand ? context.sigmaBand() : nullptr;
    const CurveSamples curve = curveSamples(state, view.xPerKeV, axisMaximumMeV, context.fineSpectrum, band);
    if (!curve.sigma.empty() && !curve.value.empty()) {
        const auto [begin, end] = scale == PlotScale::Logarithmic ? logCurveRun(curve, view.logDecades)
                                                                  : std::pair<std::size_t, std::size_t>{0, linearCurveEnd(curve)};
        drawSigmaBand(canvas, curve, scale, view.logDecades, begin, end);
    }
    canvas.setLineWidth(kGridWidthPx);
    // One step in: the redraw has never drawn the line at zero energy.
    drawVerticalGrid(canvas, true, view.xPerKeV);
    drawHorizontalGrid(canvas, scale, view.logDecades);
    canvas.setLineWidth(kCurveWidthPx);
    clipToFrame(canvas);
    bool curveDrawn = true;
    if (scale == PlotScale::Logarithmic)
        curveDrawn = drawLogCurve(canvas, curve, view);
    else
        drawLinearCurve(canvas, curve);
    canvas.clearClip();
    if (!curveDrawn) return false;
    if (scale == PlotScale::Linear) drawEraseLine(canvas);
    drawFrame(canvas);
    drawLabels(canvas, scale, numericValue(context.comboText()), state.graphTitle, view.logDecades);
    return true;
}

}  // namespace

bool redrawSpectrum(RedrawContext& context)
{
    const bool drawn = drawAll(context);
    if (!drawn) context.canvas.clear();
    // The user sees the cleared area behind the warning, not the last graph.
    if (context.repaint) context.repaint();
    if (!drawn) context.messages.show(translated(kRedrawFailedText), MessageStyle::Warning);
    return drawn;
}

}  // namespace kestrel
