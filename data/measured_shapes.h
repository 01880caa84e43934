#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "solver/measured_shape.h"
#include "data/nuclide_data.h"
#include "solver/transition.h"

// Reader of the measured shape factor table "measured_shapes.txt": one row per β transition whose
// measured spectrum neither the allowed nor the unique shape describes, with the published factor,
// its source and a check value. The file's header documents the format: '#' comment lines, blank
// lines, and rows of 14 fields separated by '|':
//   nuclide | Z | A | mode | E0_keV | level_keV | type | form | coeffs | check | status |
//   reference | where | notes
// It is refused, as nuclides.txt is, with the first faulty line and the reason (NuclideTableError).
namespace kestrel {

inline constexpr const char* kMeasuredShapesFileName = "measured_shapes.txt";

struct MeasuredShapeRow {
    int line = 0;  // in the file
    std::string nuclide;  // "99-Tc", as nuclides.txt names it
    Transition decay;  // the parent, its daughter and A
    double endpointKeV = 0.0;  // the key a sheet's branch is matched against
    double levelKeV = 0.0;  // of the daughter
    std::string type;  // "2NU", as nuclides.txt writes it
    MeasuredShapeFactor factor;
    // The published 1σ of each coefficient, in the factor's places ("k1=-0.4363(37)": 0.0037), 0 for a
    // coefficient the authors fixed (the normalisation's 1); none when the row gives no uncertainty.
    std::optional<MeasuredShapeFactor> factorSigma;
    std::array<double, 3> check{};  // Ea keV, Eb keV, S(Ea) / S(Eb) at endpointKeV
    std::string status;  // VERIFIED, SECONDARY, FIT
    std::string reference;  // short: what the report and the window show
    std::string where;
    std::string notes;
};

struct MeasuredShapeTable {
    std::vector<MeasuredShapeRow> rows;
};

// The checks, the first fault in the file's order: 14 fields a row; a nuclide name; whole Z and A
// that the correction tables cover, the mode B- or B+; an end point above 0 up to the sheet's
// 6 MeV, a level from 0; a type; a known form with only its own keys, each once, as finite numbers,
// not all 0 (PQ: none negative), an uncertainty in parentheses only after a plain decimal value and
// above 0; a factor finite and positive from 0 to the highest end point that matches the row (a
// polynomial is sampled there), also with any one coefficient moved by its uncertainty either way
// (PQ: none below 0); a check value of three finite numbers, both
// energies within [0, E0], which the row's factor gives to 1e-6 as the solver computes it (lambda_2
// from the solver's code: a typo in a coefficient is caught where it is read); a known status, a
// reference and where in it; no two rows for one branch (the recognition's end-point tolerance); a
// last line with its line end; at least one row.
std::variant<MeasuredShapeTable, NuclideTableError> parseMeasuredShapeTable(std::string_view text);

// The file, read whole (it is a few kilobytes), or why not.
std::variant<MeasuredShapeTable, NuclideTableError> readMeasuredShapeTable(const std::string& path);

// Where the table is: as findNuclideDataFile, beside the executable, then in ../share/kestrel/.
std::optional<std::string> findMeasuredShapeFile(const std::string& executableFolder);

// The table beside the program (findMeasuredShapeFile), read: none without a file, the file and
// line at fault ("<path> の <n> 行目: <reason>", describeNuclideTableError) when it is refused.
std::variant<std::optional<MeasuredShapeTable>, LocalText> measuredShapesBeside(const std::string& executableFolder);

// "99-Tc" -> "Tc-99", "99m-Tc" -> "Tc-99m": the nuclide as the report names it.
std::string elementFirstName(std::string_view nuclide);

}  // namespace kestrel
