#pragma once
#include <QString>
#include <vector>

#include "common/program_state.h"
#include "results/result_reader.h"
#include "common/sheet.h"

namespace kestrel {

// Combo1's text after a display or load: the whole MeV above the largest end-point energy E of
// rows 1..NB (floor(E) + 1, decimal text); "1" with no branch above 0. A spectrum far below 1 MeV
// would fill less than half of that axis (3-H, 18.6 keV, a fiftieth): when E and every conversion
// line L of rows 1..NC lie below 0.5 MeV, the text is the first of 1, 2, 3, 5 times a power of ten
// above the larger of them (3-H: "0.02"; 14-C, 156 keV: "0.2"; 147-Pm, 225 keV: "0.3"), so the
// spectrum spans at least half the axis, as the whole-MeV rule gives it from 1 MeV up.
QString combo1Text(const ProgramState& state, double betaCount, double conversionCount = 0.0);
QString combo1Text(const ResultRead& read);
// The rule itself, for the largest end point and the largest conversion-line energy (MeV).
QString axisMaximumText(double largestEndpointMeV, double largestLineMeV);

// The nuclide name of a result file: the bare name without its last four characters (".csv").
QString nuclideNameFromFileName(const QString& bareName);

// The load command selects β− when the nuclide's atomic number is below the daughter's.
bool isBetaMinusDecay(const ResultRead& read);

// The sheet as the load command writes it: name, mass and atomic number, the decay mode, NB with
// its rows and NC with its rows (energies as decimal text, ratios as "#0.0#"); rows the read did
// not get are empty.
Sheet loadedSheet(const ResultRead& read, const QString& bareName);

// Reads the result file `bareName` of the working folder; a name that could reach outside the
// folder, or one not naming a regular file, fails as CannotOpen.
ResultRead readResultIn(const QString& workingFolder, const QString& bareName);

}  // namespace kestrel
