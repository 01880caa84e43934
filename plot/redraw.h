#pragma once
#include <functional>
#include <string>

#include "translations/local_text.h"
#include "plot/curve_samples.h"
#include "plot/plot_canvas.h"
#include "common/program_state.h"
#include "plot/plot_view.h"
#include "common/seams.h"

namespace kestrel {

// What the redraw works on: the already normalised spectrum, the view (the scale now chosen; the
// axis it sets) and Combo1's current text.
struct RedrawContext {
    const ProgramState& state;
    PlotView& view;
    PlotCanvas& canvas;
    MessageBoxes& messages;
    std::function<std::string()> comboText;
    std::function<void()> repaint;  // may be empty
    FineSpectrumGetter fineSpectrum = {};  // may be empty: the fine curve for a short axis
    SigmaBandGetter sigmaBand = {};  // may be empty: the points' 1σ, for the band the view may show
};

// The text shown when the graph cannot be drawn over the new range.
inline const LocalText kRedrawFailedText{"Redraw", QT_TRANSLATE_NOOP("Redraw", " 再描画は行えません ")};

// Draws the spectrum again over the axis maximum now in Combo1 without normalising it.
// True on success (the caller then focuses Command5). On failure the canvas is left cleared,
// the warning is shown and false is returned.
bool redrawSpectrum(RedrawContext& context);

}  // namespace kestrel
