#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/sheet_extension.h"
#include "limits/input_limits.h"
#include "solver/beta_emission.h"

// Reader of the solver input "B2F.dat": one value per line, CR LF or LF line ends.
//   1 result file name   2 Z   3 Zd   4 A   5 NB   then NB x (energy MeV, ratio %)
//   then NC   then NC x (energy MeV, ratio %)
// A count c selects rows 1, 2, ... while the row number does not exceed c (2.5 -> 2 rows,
// negative -> none). An optional section may follow the conversion lines: a line "shapes",
// then one line per beta branch read, "auto", "allowed", "measured" or "1U" .. "4U" (blanks
// around; the words exact, case included). Nothing else may follow the conversion lines, or the
// section: only blank lines at the end of the file. Whatever else stands there is refused with its
// line, since a slip there (a header "Shapes", a word too many) would otherwise change a result
// silently.
namespace kestrel {

// Everything as read, for the result header, plus the decay scheme to compute.
struct InputSheet {
    std::string resultFileName;
    double parentZ = 0.0;
    double daughterZ = 0.0;
    double massNumber = 0.0;
    double branchCount = 0.0;  // as written, e.g. 2.5
    double lineCount = 0.0;
    DecayScheme scheme;  // the sheet's own rows
    SheetExtension extension;  // what follows them; empty for a typed sheet
};

using InputError = LineFault;

using ParsedInput = std::variant<InputSheet, InputError>;

// Pure: any bytes in, a sheet or the first problem out.
ParsedInput parseInputSheet(std::string_view bytes);

// Numeric line: blanks (space, tab) around one decimal number, optional sign and
// exponent. Anything else on the line (a decimal comma, text) makes it no number.
bool parseNumberLine(std::string_view line, double& value);

}  // namespace kestrel
