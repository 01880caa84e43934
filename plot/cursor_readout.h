#pragma once
#include <array>
#include <string_view>

#include "common/program_state.h"
#include "plot/plot_view.h"

namespace kestrel {

// Fixed-size text so a mouse move allocates nothing; wide enough for any double in "0.000".
struct ReadoutText {
    std::array<char, 328> chars{};
    int length = 0;
    std::string_view view() const { return {chars.data(), static_cast<std::size_t>(length)}; }
};

// Formats like formatPattern(value, "0.000") (halves rounded away from zero) without allocating.
ReadoutText readoutText(double value);

// What one mouse move over the plot shows. Outside the graph: both lines hidden, both texts empty.
struct CursorReadout {
    bool inside = false;
    float line3X = 0;  // x of the vertical cursor line (Line3)
    bool line2Shown = false;  // the horizontal line is hidden below 0.001 on the log scale
    float line2Y = 0;  // y of the horizontal cursor line (Line2)
    ReadoutText energyText;  // for Text15, MeV
    ReadoutText fluenceText;  // for Text47
};

// The readout at (x, y) in plot units. Positions whose spectrum slot would lie past the last
// point (an axis maximum above 6 MeV) count as outside the graph.
CursorReadout cursorReadoutAt(const ProgramState& state, const PlotView& view, float x, float y);

}  // namespace kestrel
