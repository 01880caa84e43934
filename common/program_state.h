#pragma once
#include <array>
#include <string>

#include "limits/input_limits.h"

namespace kestrel {

constexpr int kSpectrumPoints = kPointCount;  // the solver's point grid (input_limits.h)

// One row of the β or conversion-electron table.
struct TableRow {
    double energyMeV = 0.0;
    double ratioPercent = 0.0;
};

// The one program-wide record of what the program computes and shows, shared by every window: the
// model only. How it is drawn (scale, decades, the axis of the last drawing) is the plot's own
// (plot/plot_view.h). Point k of the spectrum (k = 1..3000, at 2k keV) is spectrum[k - 1]; row r
// of the sheet's tables is betaTable[r - 1] and conversionTable[r - 1].
struct ProgramState {
    std::array<double, kSpectrumPoints> spectrum{};
    std::array<TableRow, kMaxBetaBranches> betaTable{};
    std::array<TableRow, kMaxConversionLines> conversionTable{};
    std::string resultFileName;  // UTF-8, bare name in the working folder
    std::string graphTitle;  // UTF-8, the nuclide the graph shows; written at the top of every drawing
};

}  // namespace kestrel
