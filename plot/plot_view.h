#pragma once

// How the graph is drawn, apart from what it shows (ProgramState, the model): the vertical scale
// and decades the user chose, and what the last drawing set. The plot area owns it: the scale
// and decades change through its setters (the options and the decades box), the drawing's part
// only by the plot routines and the redraw, which the plot area runs on its canvas; everyone else
// reads it (the cursor readout).
namespace kestrel {

// The vertical scale of a drawing, and the decades the logarithmic one spans below the maximum.
enum class PlotScale { Logarithmic, Linear };
inline constexpr int kDefaultLogDecades = 3;
inline constexpr int kMaxLogDecades = 6;

struct PlotView {
    // The user's choice; it takes effect at the next drawing (and at once in the readout).
    PlotScale scale = PlotScale::Logarithmic;
    int logDecades = kDefaultLogDecades;  // kDefaultLogDecades .. kMaxLogDecades
    bool sigmaBand = true;  // the shaded 1σ band around the curve, where the spectrum shown has one
    // Set by every drawing: horizontal plot units per keV of the axis it drew.
    double xPerKeV = 0.0;
    // A spectrum has been drawn since the graph was last cleared (the readout follows the graph).
    bool graphShown = false;
};

}  // namespace kestrel
