#pragma once
#include <QString>
#include <vector>

#include "program_state.h"
#include "result_reader.h"

namespace kestrel {

// Combo1's text: the whole MeV above the largest end-point energy E of rows 1..NB
// (floor(E) + 1, decimal text); "1" with no branch above 0.
QString combo1Text(const ProgramState& state, double betaCount);
QString combo1Text(const ResultRead& read);

// The load command selects β− when the nuclide's atomic number is below the daughter's.
bool isBetaMinusDecay(const ResultRead& read);

// The nuclide name of a result file: the bare name without its last four characters (".csv").
QString nuclideNameFromFileName(const QString& bareName);

struct SheetText {
    QString field;  // objectName of the sheet's text field
    QString text;
};

// Every text the load command writes into the sheet, in the order it writes them: first all
// table and header fields emptied, then name, mass and atomic number, NB with its rows, NC with
// its rows (energies as decimal text, ratios as "#0.0#"). Rows are those the read got.
std::vector<SheetText> loadSheetTexts(const ResultRead& read, const QString& bareName);

// Reads the result file `bareName` of the working folder; a name that could reach outside the
// folder, or one not naming a regular file, fails as CannotOpen.
ResultRead readResultIn(const QString& workingFolder, const QString& bareName);

}  // namespace kestrel
