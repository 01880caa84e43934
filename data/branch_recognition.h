#pragma once
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "data/measured_shapes.h"
#include "data/nuclide_data.h"
#include "solver/transition.h"

namespace kestrel {

enum class ShapeSource { Default, Table, File };

struct RecognisedBranch {
    BetaShape shape = BetaShape::Allowed;
    ShapeSource source = ShapeSource::Default;
    Transition nucleus;  // the nucleus whose charge computes this branch: the sheet's, or its beta daughter's
    bool fromDaughter = false;
    std::string nuclideName;  // which evaluated data set matched, "" if none
    std::optional<MeasuredShapeRow> measured{};  // the measured table's row of a Measured shape
    // The matched evaluated branch: its transition type as the evaluation gives it ("1U", "2NU",
    // "A", "-" where not evaluated; empty without a match) and its mean energy (keV; NaN: none).
    std::string evaluatedType{};
    double evaluatedMeanKeV = std::numeric_limits<double>::quiet_NaN();
};

// The one tolerance of the recognition: a sheet's end point E0 matches an evaluated or measured
// branch's E when |E0 - E| <= max(3 keV, 0.5 % of E).
double endpointToleranceKeV(double evaluatedKeV);
bool endpointsMatch(double sheetKeV, double evaluatedKeV);

// A branch of a sheet (parent Z, daughter Z, A from `sheet`) with end point E0 matches an evaluated
// branch of a data set with the same parent Z and A and the sheet's mode when |E0 - E| <= max(3 keV,
// 0.5 % of E); the most intense matching branch gives the shape. If nothing of the parent matches,
// the sheet's daughter nuclide (Z = sheet daughter Z, same A, same mode; any of its data sets,
// ground state first) is tried the same way; a match there computes with that daughter's own
// transition (its Z -> its daughter Z, same A). Anything else: Allowed from Default, the sheet's
// nucleus. A match whose branch type was not evaluated ("-") still tells the nucleus and the data
// set, but the shape stays Allowed from Default.
RecognisedBranch recogniseBranch(const NuclideTable& table, const Transition& sheet, double endpointKeV);

// recogniseBranch, except that a daughter's nucleus the correction tables do not cover (a
// daughter of Z 100) leaves the branch allowed on the sheet's nucleus, as it is computed.
RecognisedBranch recogniseComputableBranch(const NuclideTable& table, const Transition& sheet, double endpointKeV);

// The measured shape factor of a branch computed with `nucleus` (its parent Z, A and mode), end
// point E0: the table's row whose end point matches, the nearest if several do; null when none.
const MeasuredShapeRow* findMeasuredShape(const MeasuredShapeTable& table, const Transition& nucleus,
                                          double endpointKeV);

// The (Z, A) pairs whose data sets recogniseBranch may consult for this sheet, for
// parseNuclideTableFor.
std::array<std::pair<int, int>, 2> nuclidesToRecognise(const Transition& sheet);

}  // namespace kestrel
