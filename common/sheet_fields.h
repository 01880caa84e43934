#pragma once
#include <vector>

namespace kestrel {

// Which text fields of the input sheet hold which row of the two tables.
struct SheetRow {
    const char* energyField;
    const char* ratioField;
};

// β rows 1..15, in row order.
const std::vector<SheetRow>& betaRows();
// Conversion-electron rows 1..5, in row order.
const std::vector<SheetRow>& conversionRows();
// The Enter chain from the nuclide name to the compute button, one stop per entry.
const std::vector<const char*>& enterChainOrder();

}  // namespace kestrel
