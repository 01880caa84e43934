#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/branch_shapes.h"
#include "data/measured_shapes.h"
#include "data/nuclide_data.h"
#include "decay/decay_model.h"
#include "formats/input_sheet.h"

// The decay model of a sheet: its rows, and what follows them in the sheet's file (the shapes it
// sets, the library's further rows, the data set they come from), with each branch's shape and
// nucleus recognised in the evaluated data as the solver recognises them.
namespace kestrel {

// A `measured` word for a branch without a measured factor, and the file's line that asks for it.
struct ShapeRefusal {
    int line = 0;
    LocalText reason;
};

// The sheet's rows (`sheetRows`: its transition, branches and conversion lines) and its extension.
// The tables may be null (no file): "auto" is then the allowed shape on the sheet's nucleus.
std::variant<DecayModel, ShapeRefusal> decayOfSheet(std::string name, const DecayScheme& sheetRows,
                                                    const SheetExtension& extension, const NuclideTable* table,
                                                    const MeasuredShapeTable* measured);

// The same for a sheet file as read, named after its result file ("137-Cs.csv": "137-Cs").
std::variant<DecayModel, ShapeRefusal> decayOfInput(const InputSheet& sheet, const NuclideTable* table,
                                                    const MeasuredShapeTable* measured);

// Each branch's shape and nucleus recognised as "auto" recognises a sheet's branch (nothing asks for
// a measured factor, so nothing is refused). Either table may be null (no file).
void recogniseShapes(DecayModel& decay, const NuclideTable* table, const MeasuredShapeTable* measured);

// The (Z, A) whose evaluated data a sheet's recognition reads: its nucleus's and its β daughter's,
// and those of the data sets its further branches name.
std::vector<std::pair<int, int>> nuclidesToRecognise(const InputSheet& sheet);

// The extension that carries a decay's rows beyond the sheet's own (`sheetBranches`, `sheetLines`:
// how many of its branches and lines stand in the sheet), the data set they come from, and the
// labels of the sheet's lines where the model knows them.
SheetExtension extensionOf(const DecayModel& decay, std::size_t sheetBranches, std::size_t sheetLines);

// A result or sheet file name without its ".csv": the nuclide's name.
std::string nuclideNameOfResultFile(const std::string& fileName);

}  // namespace kestrel
