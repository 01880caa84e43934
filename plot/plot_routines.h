#pragma once
#include <functional>
#include <string>

#include "plot/curve_samples.h"
#include "plot/plot_canvas.h"
#include "plot/plot_decoration.h"
#include "common/program_state.h"
#include "plot/plot_view.h"
#include "common/seams.h"

namespace kestrel {

// What a plot routine works on: the spectrum it normalises and draws, the view whose axis it sets.
// comboText gives Combo1's current text; hideTitle hides Label39; repaint (may be empty) tells the
// plot area that the canvas changed; fineSpectrum (may be empty) gives the spectrum's fine curve
// for a short axis, sigmaBand (may be empty) its points' 1σ for the band the view may show
// (curve_samples.h).
struct PlotContext {
    ProgramState& state;
    PlotView& view;
    PlotCanvas& canvas;
    EventPump& pump;
    std::function<std::string()> comboText;
    std::function<void()> hideTitle;
    std::function<void()> repaint;
    FineSpectrumGetter fineSpectrum = {};
    SigmaBandGetter sigmaBand = {};
};

enum class PlotStatus {
    Ok,
    NoPositiveValue,  // every point is zero or negative: nothing changed
    InfiniteValue,  // a point is infinite: normalising would fill the spectrum with NaN; nothing changed
    ZeroAxisMaximum,  // Combo1's value is zero or not finite: normalised, title hidden, cleared
};

// Normalises the spectrum to its maximum and draws the 1σ band (where the view shows it and the
// spectrum has one), grid, curve, frame and labels on the given scale;
// once drawn, the view shows a graph. A failure stops at the step where it occurs; the caller reports it.
PlotStatus plotSpectrum(PlotContext& context, PlotScale scale);

PlotStatus PlotLogSpectrum(PlotContext& context);
PlotStatus PlotLinearSpectrum(PlotContext& context);

}  // namespace kestrel
