#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "decay/decay_model.h"
#include "formats/sheet_extension.h"
#include "solver/beta_emission.h"
#include "translations/local_text.h"
#include "data/nuclide_data.h"
#include "common/sheet.h"

namespace kestrel {

// The data sets a search text names, in the order of Z, A and level. Written forms: "137-Cs",
// "Cs-137", "cs137", "137cs", isomers "99m-Tc" / "Tc-99m", an element alone ("Cs": all its
// isotopes) or a mass number alone ("137"). A text naming no nuclide exactly lists those whose
// name begins with it, so the list follows the typing.
std::vector<std::size_t> searchNuclides(const NuclideTable& table, std::string_view text);

// The data sets a text names as one nuclide ("137-Cs", "Cs-137", "cs137", "137cs", "99m-Tc"), in the
// table's order: one, or two where the nuclide has data sets of both modes (152-Eu: β− and EC/β+);
// none for an element or a mass number alone, or a beginning of a name.
std::vector<std::size_t> nuclidesNamed(const NuclideTable& table, std::string_view text);

// The β-emitting daughter that lives with a data set in secular equilibrium: the ground state of
// its β daughter (betaDaughterDataSets, nuclide_data.h) with branches and a half-life far shorter
// than the parent's (90-Sr and 90-Y, 144-Ce and 144-Pr). Only one step of a chain; null when
// there is none.
const EvaluatedNuclide* secularDaughter(const NuclideTable& table, const EvaluatedNuclide& parent);

// One row of the sheet as the library fills it.
struct FillRow {
    double energyKeV = 0.0;
    double percentPerDecay = 0.0;
    std::string nuclide;  // the data set it comes from
    std::string shell;  // conversion lines only
};

// The whole decay of a data set (with its secular daughter's rows, scaled by the parent's branching
// into that mode, when asked for and there is one), as the window's sheet and the command line both
// compute it: the rows the sheet takes first (the 15 most intense branches and 5 most intense
// conversion lines of those above 0.001 %, by energy), then the rest as the library's part (by
// energy), so that both roads add the same numbers in the same order. Every value is the one its
// text in the sheet reads as (the data's decimals; a scaled intensity to six figures). Rows above
// the 6 MeV the program computes are left out, and the notes say so. Shapes are not yet recognised.
// A data set of a decay chain, and how often it decays per decay of the chain's first.
struct ChainMember {
    const EvaluatedNuclide* dataSet = nullptr;
    double rate = 1.0;
};

// The chain of a data set through its short-lived daughters in equilibrium: the data set itself,
// then every data set (each decay mode) of each daughter's ground state that lives shorter than
// the first and shorter than a year, weighted by the branchings that lead to it, down to the first
// long-lived or stable nuclide (226-Ra to 210-Pb, 225-Ac to 209-Bi, 90-Sr with 90-Y).
std::vector<ChainMember> decayChain(const NuclideTable& table, const EvaluatedNuclide& head);

// Whether a data set emits electrons: a β branch, a conversion or an Auger line.
bool emitsElectrons(const EvaluatedNuclide& nuclide);

// Which daughters a library decay brings along: none, the one short-lived β daughter in secular
// equilibrium (90-Sr with 90-Y), or the whole chain in equilibrium.
enum class Daughters { None, Secular, Chain };

struct LibraryDecay {
    DecayModel decay;
    std::vector<ChainMember> chain;  // the data sets of the decay, the first one first
    std::size_t sheetBranches = 0;  // the first this many branches and lines stand in the sheet
    std::size_t sheetLines = 0;
    std::vector<LocalText> dataNotes;  // the data file's notes of the data sets used
    std::vector<LocalText> leftOut;  // rows left out ("β線: 6 MeV を超える 2 本 (合計 0.5 %) を除外")
    std::vector<LocalText> beyondSheet;  // rows the sheet cannot hold, computed as the library's part
    LocalText refusal;  // not empty: the data set cannot be computed, and why
};
LibraryDecay libraryDecayFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, Daughters daughters);
LibraryDecay libraryDecayFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, bool withDaughter);

// What goes into the sheet for one data set, and what the user is told about the rest.
struct SheetFill {
    std::string name;
    int massNumber = 0;
    int atomicNumber = 0;
    bool betaMinus = true;
    std::vector<FillRow> branches;  // the sheet's rows, at most 15, by energy
    std::vector<FillRow> lines;  // at most 5, by energy
    std::vector<LocalText> notes;
    LocalText refusal;  // not empty: the data set cannot go into the sheet, and why
    LibraryDecay whole;  // the decay the sheet and the library's part compute together
};
SheetFill sheetFillFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, Daughters daughters);
SheetFill sheetFillFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, bool withDaughter);

// The sheet the fill writes: header, mode, counts and rows (rows beyond the counts empty).
Sheet sheetOf(const SheetFill& fill);

// What follows the sheet's rows in B2F.dat for a sheet the library filled: the rows beyond it and
// the data set they come from; the shells of the sheet's lines too while its line rows are still
// the ones the fill wrote (`current`: the sheet as it is now).
SheetExtension libraryExtension(const SheetFill& fill, const Sheet& current);

// Numbers as the library writes them into the sheet and its list: an energy in keV as MeV with the
// data's digits (514.03: "0.51403"), a percentage as the shortest text of its value.
std::string megaElectronVoltText(double keV);
std::string percentText(double percent);

// Reads the program's nuclide data file (found beside the program or in its share folder), or
// says why it cannot; loadNuclideLibrary gives the reason as the Japanese program shows it.
std::variant<NuclideTable, LocalText> openNuclideLibrary(const std::string& programFolder);
std::variant<NuclideTable, std::string> loadNuclideLibrary(const std::string& programFolder);

}  // namespace kestrel
