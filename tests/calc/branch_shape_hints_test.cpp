// The beta rows' hover texts: the solver's own lookup on the shipped nuclide data, in words.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "calc/branch_shape_hints.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

// Parses the nuclide data file named by KESTREL_NUCLIDE_DATA, keeping only the nuclides
// nuclidesToRecognise picks for the transition; std::get throws if parsing yields anything but a
// NuclideTable, which fails the test.
NuclideTable dataFor(const Transition& sheet)
{
    return std::get<NuclideTable>(parseNuclideTableFor(testing::readWholeFile(KESTREL_NUCLIDE_DATA), nuclidesToRecognise(sheet)));
}

// Parsed once when the test program starts and shared by every case through a pointer.
const MeasuredShapeTable measuredShapes = std::get<MeasuredShapeTable>(
    parseMeasuredShapeTable(testing::readWholeFile(KESTREL_MEASURED_SHAPES)));

TEST(BranchShapeHints, NameTheUniqueAndMeasuredShapesAndTheDaughtersBranches)
{
    // Each Transition holds parent Z, daughter Z and mass number. Hints come back one per endpoint
    // in the given order, and an endpoint with no matching branch, such as 0.0 or 2.5 MeV here,
    // gets an empty text.
    const struct {
        const char* name;
        Transition sheet;
        std::vector<double> endpointsMeV;
        std::vector<std::string> hints;
    } cases[] = {
        {"137-Cs",
         {55, 56, 137},
         {0.514, 1.176, 0.0},
         {"第1禁止ユニーク遷移 (1U) — 評価済みデータ", "実測シェイプファクター — Nucl. Phys. A 112, 156 (1968)", ""}},
        {"99-Tc", {43, 44, 99}, {0.2975},
         {"実測シェイプファクター — Paulsen et al., arXiv:2309.14014 (2023); Phys. Rev. C 110, 055503 (2024)"}},
        {"210-Pb with 210-Bi",
         {82, 83, 210},
         {0.0635, 1.1615},
         {"", "実測シェイプファクター — Alekseev et al., arXiv:2005.08481 (2020)（娘核種 210-Bi の分岐として計算）"}},
        {"90-Sr with 90-Y",
         {38, 39, 90},
         {0.546, 2.2785},
         {"第1禁止ユニーク遷移 (1U) — 評価済みデータ",
          "第1禁止ユニーク遷移 (1U) — 評価済みデータ（娘核種 90-Y の分岐として計算）"}},
        {"40-K", {19, 20, 40}, {1.311}, {"第3禁止ユニーク遷移 (3U) — 評価済みデータ"}},
        {"no such branch", {55, 56, 137}, {2.5}, {""}},
    };
    for (const auto& c : cases) {
        const NuclideTable data = dataFor(c.sheet);
        EXPECT_EQ(branchShapeHints(&data, &measuredShapes, c.sheet, c.endpointsMeV), c.hints) << c.name;
    }
    // Without the measured shapes, the window says what the solver then does.
    const NuclideTable caesium = dataFor({55, 56, 137});
    // With a null pointer for the measured shapes, the 1.176 MeV branch that had a measured-shape
    // hint above gets none.
    EXPECT_EQ(branchShapeHints(&caesium, nullptr, {55, 56, 137}, {1.176}), std::vector<std::string>{""});
}

TEST(BranchShapeHints, OnlyANucleusTheSolverTakesHasHints)
{
    // sheetTransition takes Z, A and the β− choice, giving daughter Z + 1 for β− and Z − 1
    // otherwise. A non-integer Z, A = 1e300, Z = 0, the 100/250 pair or Z = 55 with A = 10 give no
    // transition.
    EXPECT_EQ(sheetTransition(55, 137, true), (Transition{55, 56, 137}));
    EXPECT_EQ(sheetTransition(9, 18, false), (Transition{9, 8, 18}));
    for (const auto& [z, a] : {std::pair{55.5, 137.0}, {55.0, 1e300}, {0.0, 1.0}, {100.0, 250.0}, {55.0, 10.0}})
        EXPECT_FALSE(sheetTransition(z, a, true)) << z << " " << a;
}

}  // namespace
}  // namespace kestrel
