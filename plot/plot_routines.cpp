#include "plot/plot_routines.h"

#include <cmath>

#include "common/numeric_value.h"

namespace kestrel {
namespace {

double spectrumMaximum(const ProgramState& state)
{
    double maximum = 0.0;
    for (double value : state.spectrum)
        if (value > maximum) maximum = value;
    return maximum;
}

// The logarithmic curve never leaves its decades: anything below the floor sits on the
// baseline, so the whole curve is drawn (the redraw, unlike this, stops at the floor).
double curveY(double value, PlotScale scale, int decades)
{
    if (scale == PlotScale::Linear) return linearY(value);
    const double floor = logFloor(decades);
    return logY(value >= floor ? value : floor, decades);
}

void drawCurve(PlotCanvas& canvas, const CurveSamples& curve, const PlotView& view, PlotScale scale)
{
    const auto y = [&](std::size_t i) { return static_cast<float>(curveY(curve.value[i], scale, view.logDecades)); };
    canvas.point(static_cast<float>(curve.x[0]), y(0), kLightRed);
    for (std::size_t i = 1; i < curve.x.size(); ++i) canvas.lineTo(static_cast<float>(curve.x[i]), y(i), kLightRed);
}

void repaint(PlotContext& context)
{
    if (context.repaint) context.repaint();
}

}  // namespace

PlotStatus plotSpectrum(PlotContext& context, PlotScale scale)
{
    ProgramState& state = context.state;
    PlotView& view = context.view;
    PlotCanvas& canvas = context.canvas;

    double maximum = spectrumMaximum(state);
    context.pump.processPendingEvents();
    // A click handled just now may have loaded another spectrum (or even drawn it, normalising
    // it already); dividing the new values by the old maximum would draw a wrong curve.
    maximum = spectrumMaximum(state);
    if (maximum == 0.0) return PlotStatus::NoPositiveValue;
    if (std::isinf(maximum)) return PlotStatus::InfiniteValue;
    for (double& value : state.spectrum) value = value / maximum;

    if (context.hideTitle) context.hideTitle();
    canvas.clear();

    const double axisMaximumMeV = numericValue(context.comboText());
    const auto xPerKeV = xPerKeVFor(axisMaximumMeV);
    if (!xPerKeV) {
        repaint(context);
        return PlotStatus::ZeroAxisMaximum;
    }
    view.xPerKeV = *xPerKeV;

    const std::vector<double>* band = view.sigmaBand && context.sigmaBand ? context.sigmaBand() : nullptr;
    const CurveSamples curve = curveSamples(state, view.xPerKeV, axisMaximumMeV, context.fineSpectrum, band);
    if (!curve.sigma.empty()) drawSigmaBand(canvas, curve, scale, view.logDecades, 0, curve.x.size());
    canvas.setLineWidth(kGridWidthPx);
    drawVerticalGrid(canvas, false, view.xPerKeV);
    drawHorizontalGrid(canvas, scale, view.logDecades);
    canvas.setLineWidth(kCurveWidthPx);
    clipToFrame(canvas);
    drawCurve(canvas, curve, view, scale);
    canvas.clearClip();
    drawEraseLine(canvas);
    drawFrame(canvas);
    drawLabels(canvas, scale, numericValue(context.comboText()), state.graphTitle, view.logDecades);
    view.graphShown = true;
    repaint(context);
    return PlotStatus::Ok;
}

PlotStatus PlotLogSpectrum(PlotContext& context) { return plotSpectrum(context, PlotScale::Logarithmic); }

PlotStatus PlotLinearSpectrum(PlotContext& context) { return plotSpectrum(context, PlotScale::Linear); }

}  // namespace kestrel
