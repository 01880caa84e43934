#pragma once
#include <array>
#include <string>

#include "limits/input_limits.h"

namespace kestrel {

// One row of the β or conversion-electron table as the sheet holds it.
struct RowTexts {
    std::string energy;  // MeV
    std::string ratio;  // %
    friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

// The input sheet's contents, UTF-8 texts exactly as its fields hold them: what the compute
// command reads, and what a load, a fill from the library or a reset writes. A value-initialised
// sheet is the start state (every field empty, no conversion lines, β−).
struct Sheet {
    std::string name;
    std::string massNumber;
    std::string atomicNumber;
    bool betaMinus = true;
    std::string betaCount;
    std::array<RowTexts, kMaxBetaBranches> betaRows;  // row 1 at index 0
    std::string conversionCount = "0";
    std::array<RowTexts, kMaxConversionLines> conversionRows;  // row 1 at index 0
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

// Whether a reset or a fill would lose something the user typed: any text but the start
// state's "0" lines. Blanks alone count as nothing.
bool holdsData(const Sheet& sheet);

}  // namespace kestrel
