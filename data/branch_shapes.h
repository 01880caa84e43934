#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <variant>
#include <vector>

#include "data/branch_recognition.h"
#include "solver/beta_emission.h"
#include "data/measured_shapes.h"
#include "solver/transition.h"
#include "translations/local_text.h"

// Which shape, and which nucleus's charge, each beta branch of a sheet is computed with. The
// nucleus: the evaluated data's (the parent's, or its beta daughter's for a source in
// equilibrium), else the sheet's. The shape: the file's shapes section where it names one; else a
// measured shape factor of that nucleus's branch; else the evaluated type (unique or allowed); else
// the allowed shape.
namespace kestrel {

// The shape and nucleus of one branch as `auto` finds them: recogniseComputableBranch on the
// evaluated data (when there is any), then a measured factor of the branch's nucleus before its
// evaluated type. Either table may be null (no file).
RecognisedBranch recogniseSheetBranch(const NuclideTable* table, const MeasuredShapeTable* measured,
                                      const Transition& sheet, double endpointKeV);

// A `measured` word for a branch that has no measured factor: which branch (0-based) and why.
struct UnmetShapeRequest {
    std::size_t branch = 0;
    LocalText reason;
};

// One shape per branch of the scheme. `overrides` is the sheet's shapes section, one entry per
// branch (an empty optional: "auto"), or empty without the section. A branch the section sets keeps
// the nucleus the evaluated data gives it: `allowed` on a daughter's branch changes its shape, not
// its charge. `measured` takes the branch's row of the measured table or is refused. The tables
// may be null (no file): "auto" is then the allowed shape where neither has the branch.
// Under ShapePolicy::Evaluation "auto" passes the measured table by (the evaluated type alone); a
// `measured` word still takes its row.
std::variant<std::vector<RecognisedBranch>, UnmetShapeRequest> resolveBranchShapes(
    const DecayScheme& scheme, const std::vector<std::optional<BetaShape>>& overrides, const NuclideTable* table,
    const MeasuredShapeTable* measured, ShapePolicy policy = ShapePolicy::Measured);

// The scheme with each branch's shape, factor and nucleus filled in.
DecayScheme schemeWithShapes(const DecayScheme& scheme, const std::vector<RecognisedBranch>& shapes);

const char* shapeSourceName(ShapeSource source);  // "table", "file", "default"

// What --report says of a branch's shape: "1U from table", "allowed from file",
// "measured from table (Tc-99, <reference>)".
std::string shapeReportText(const RecognisedBranch& branch);

// The data a sheet's recognition needs from the files beside the program or in its share folder:
// the nuclide data of its nucleus and β daughter, and (where asked) the measured shape table.
struct SheetNuclideData {
    std::optional<NuclideTable> table;  // empty when there is no data file or it is refused
    std::optional<MeasuredShapeTable> measured;  // the same for the measured shape table
    std::optional<LocalText> fault;  // why a file there is refused: "<path> の <n> 行目: <reason>"
};
SheetNuclideData nuclideDataFor(const std::string& programFolder, const Transition& sheet,
                                bool withMeasuredShapes = true);
// The same for the data sets of these (Z, A) pairs.
SheetNuclideData nuclideDataFor(const std::string& programFolder, std::span<const std::pair<int, int>> zaPairs,
                                bool withMeasuredShapes = true);

}  // namespace kestrel
