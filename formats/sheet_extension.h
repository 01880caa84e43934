#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "formats/line_reader.h"
#include "solver/transition.h"
#include "translations/local_text.h"

// What may follow the conversion lines of "B2F.dat": what the sheet's fields cannot hold. A typed
// sheet has none of it; a sheet filled from the nuclide library carries the rest of the data set's
// decay here, so that the solver computes the same decay as the command line. The result file
// repeats it after its points, where the readers of its fields never look. One grammar for both,
// strict, because a slip here would change a result silently. Sections, each at most once and in
// this order, words exact, fields separated by blanks:
//
//   shapes                  one line per β branch of the sheet: auto, allowed, measured, 1U … 4U
//   branches <n>            n β branches beyond the sheet: <end point MeV> <ratio %> <shape word>
//                           <source> <Z> <Zd> <A>: the data set it comes from and its decay, whose
//                           data recognises the branch ("-" for each: the sheet's nucleus)
//   lines <n>               n discrete lines beyond the sheet:
//                           <kind> <source> <label> <energy MeV> <ratio %>
//                           kind ce, auger, xray or gamma; source the data set that emits the line
//                           and label its shell or group, each "-" where there is none
//   line-labels             one line per conversion line of the sheet: <source> <label>
//   data-set <name> <mode> <covered %>
//                           the library's data set the sheet comes from: its decay mode (beta-,
//                           beta+ for EC/β+, alpha) and the share of the nuclide's decays it covers
//   uncertainties <g>       the 1σ of the rows, "-" where unknown: g lines "<dNB/NB> <dNR/NR> <dBR/BR>",
//                           the normalisations of the data sets; one line "<σ end point MeV> <σ ratio %>
//                           <normalisation>" per β branch (the sheet's, then the further ones), one
//                           line "<σ ratio %> <normalisation>" per line, likewise; the normalisation
//                           its number from 0, "-" for none
//   shape-policy <measured|evaluation>
//                           where a branch's shape comes from when nothing sets it
//   exchange <on|off>       the atomic exchange effect
//
// "shapes" follows the last conversion line directly; blank lines may end the file; nothing else
// may stand anywhere. Energies of electrons lie within the sheet's limit, those of photons may lie
// above it; ratios are % per decay of the sheet's nuclide, from 0 to the sheet's bound.
namespace kestrel {

// A line of a text that is wrong or missing (1-based), and why.
struct LineFault {
    int line = 0;
    LocalText reason;
};

struct ExtraBranch {
    double endpointMeV = 0.0;
    double ratioPercent = 0.0;
    std::optional<BetaShape> shape;  // empty: "auto", recognised as a sheet's branch is
    std::string source;  // the data set it comes from; empty: none named
    std::optional<Transition> nucleus;  // that data set's decay; empty: the sheet's
};

struct ExtraLine {
    LineKind kind = LineKind::Conversion;
    std::string source;  // the data set that emits it; empty: the sheet's nuclide
    std::string label;  // "K", "KLL", "Ka1" …; empty: none
    double energyMeV = 0.0;
    double ratioPercent = 0.0;
};

struct LineLabel {
    std::string source;
    std::string label;
    bool operator==(const LineLabel&) const = default;
};

struct DataSetOrigin {
    std::string name;  // "137-Cs", "90-Sr+90-Y"
    DecayMode mode = DecayMode::BetaMinus;
    double coveredPercent = 100.0;  // of the nuclide's decays
};

// A row's 1σ (NaN: unknown) and the normalisation it shares (-1: none).
struct RowSigma {
    double energyMeV = std::numeric_limits<double>::quiet_NaN();  // β branches only
    double ratioPercent = std::numeric_limits<double>::quiet_NaN();
    int normalisation = -1;
};

struct NormalisationSigma {
    double branches = std::numeric_limits<double>::quiet_NaN();
    double lines = std::numeric_limits<double>::quiet_NaN();
    double mode = std::numeric_limits<double>::quiet_NaN();
};

struct RowUncertainties {
    std::vector<NormalisationSigma> normalisations;
    std::vector<RowSigma> branches;  // every β branch, the sheet's first
    std::vector<RowSigma> lines;  // every line, the sheet's first
};

struct SheetExtension {
    // One entry per β branch of the sheet, or none without the section; empty optional: auto.
    std::vector<std::optional<BetaShape>> shapes;
    int shapesLine = 0;  // the line of "shapes"; branch i's word is on shapesLine + 1 + i
    std::vector<ExtraBranch> branches;
    int branchesLine = 0;  // the line of "branches"; extra branch i is on branchesLine + 1 + i
    std::vector<ExtraLine> lines;
    std::vector<LineLabel> lineLabels;  // one per conversion line of the sheet, or none
    std::optional<DataSetOrigin> dataSet;
    std::optional<RowUncertainties> uncertainties;
    // The physics chosen, where not the default.
    std::optional<ShapePolicy> shapePolicy;
    std::optional<bool> exchange;

    bool empty() const
    {
        return shapes.empty() && shapesLine == 0 && branches.empty() && branchesLine == 0 && lines.empty() &&
            lineLabels.empty() && !dataSet && !uncertainties && !shapePolicy && !exchange;
    }
};

// More rows than this in one section cannot come from the library (its largest data set has a few
// hundred lines); the bound keeps a damaged file from costing more than reading it.
inline constexpr std::size_t kMaxExtraRows = 100000;

// Reads the rest of a file after the sheet's last conversion line, which had `sheetBranches` β
// branches and `sheetLines` conversion lines: the sections, or the first line at fault. Nothing
// (or only blank lines) is an empty extension.
std::variant<SheetExtension, LineFault> parseSheetExtension(LineReader& lines, std::size_t sheetBranches,
                                                            std::size_t sheetLines);

// The sections' text, each line ended by `lineEnd` ("\r\n" in B2F.dat, "\n" in a result file); empty
// for an empty extension. Numbers in their shortest round-trip form, so they read back the same.
std::string formatSheetExtension(const SheetExtension& extension, std::string_view lineEnd);

// The words of the shapes section: "auto" (empty), "allowed", "measured", "1U" … "4U".
std::string_view shapeWord(const std::optional<BetaShape>& shape);

}  // namespace kestrel
