// Recognising a sheet's branch in the evaluated data: which shape, from where, with whose charge.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/branch_recognition.h"

namespace kestrel {
namespace {

NuclideTable tableOf(std::string_view text) {
    auto parsed = parseNuclideTable(text);
    if (const auto* error = std::get_if<NuclideTableError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<NuclideTable>(std::move(parsed));
}

NuclideTable fixture() {
    std::ifstream in(KESTREL_NUCLIDE_FIXTURE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return tableOf(text.str());
}

struct Case {
    const char* what;
    Transition sheet;
    double endpointKeV;
    BetaShape shape;
    ShapeSource source;
    Transition nucleus;
    bool fromDaughter;
    const char* name;
};

void check(const NuclideTable& table, const Case& c) {
    SCOPED_TRACE(c.what);
    const RecognisedBranch r = recogniseBranch(table, c.sheet, c.endpointKeV);
    EXPECT_EQ(r.shape, c.shape);
    EXPECT_EQ(r.source, c.source);
    EXPECT_EQ(r.nucleus.parentZ, c.nucleus.parentZ);
    EXPECT_EQ(r.nucleus.daughterZ, c.nucleus.daughterZ);
    EXPECT_EQ(r.nucleus.massNumber, c.nucleus.massNumber);
    EXPECT_EQ(r.fromDaughter, c.fromDaughter);
    EXPECT_EQ(r.nuclideName, c.name);
}

constexpr Transition kCs{55, 56, 137};
constexpr Transition kSr{38, 39, 90};
constexpr Transition kY{39, 40, 90};
constexpr auto U1 = BetaShape::Unique1;
constexpr auto A = BetaShape::Allowed;
constexpr auto Table = ShapeSource::Table;
constexpr auto Default = ShapeSource::Default;

TEST(BranchRecognition, RecognisesEvaluatedBranches) {
    const NuclideTable table = fixture();
    const Case cases[] = {
        {"Cs-137 main branch", kCs, 514.0, U1, Table, kCs, false, "137-Cs"},
        {"Cs-137 ground-state branch, non-unique", kCs, 1176.0, A, Table, kCs, false, "137-Cs"},
        {"3 keV below 514.03", kCs, 511.04, U1, Table, kCs, false, "137-Cs"},
        {"just over 3 keV above", kCs, 517.05, A, Default, kCs, false, ""},
        {"0.5 % of 1176 above", kCs, 1181.87, A, Table, kCs, false, "137-Cs"},
        {"just over 0.5 % above", kCs, 1181.9, A, Default, kCs, false, ""},
        {"Sr-90 itself", kSr, 546.0, U1, Table, kSr, false, "90-Sr"},
        {"Y-90 on the Sr-90 sheet", kSr, 2280.0, U1, Table, kY, true, "90-Y"},
        {"Y-90 isomer on the Sr-90 sheet", kSr, 641.5, U1, Table, kY, true, "90m-Y"},
        {"K-40 positrons", {19, 18, 40}, 482.0, BetaShape::Unique3, Table, {19, 18, 40}, false, "40-K"},
        {"K-40 beta-minus: only its own mode", {19, 20, 40}, 482.4, A, Default, {19, 20, 40}, false, ""},
        {"type not evaluated", {61, 62, 151}, 1190.0, A, Default, {61, 62, 151}, false, "151-Pm"},
        {"second unique", {61, 62, 151}, 745.0, BetaShape::Unique2, Table, {61, 62, 151}, false, "151-Pm"},
        {"another mass number", {55, 56, 136}, 514.0, A, Default, {55, 56, 136}, false, ""},
    };
    for (const Case& c : cases) check(table, c);
}

TEST(BranchRecognition, ParentBeforeDaughterAndTheMostIntenseMatch) {
    // The isomer comes first in the text: the daughter's ground state must still be tried first.
    const NuclideTable table = tableOf(
        "N 90-Sr 38 90 0 B- 39 1 100 - 1 s\nU - - - -\nB 902 5 3U - - - -\nB 502 60 1U - - - -\nB 500 1 2U - - - -\n"
        "N 90m-Y 39 90 682 B- 40 1 50 - 1 s\nU - - - -\nB 700 45 2U - - - -\n"
        "N 90-Y 39 90 0 B- 40 1 100 - 1 s\nU - - - -\nB 1000 1 A - - - -\nB 701 10 1U - - - -\nB 501 89 A - - - -\n");
    const Case cases[] = {
        {"parent's most intense of two, though the daughter has a closer one", kSr, 501.0, U1, Table, kSr, false,
         "90-Sr"},
        {"daughter's ground state before its more intense isomer", kSr, 700.0, U1, Table, kY, true, "90-Y"},
        {"daughter's allowed branch", kSr, 1000.0, A, Table, kY, true, "90-Y"},
        {"the daughter's own sheet does not look further down", kY, 902.0, A, Default, kY, false, ""},
    };
    for (const Case& c : cases) check(table, c);
}

// The one definition of a decay's β daughter: the daughter nuclide's data sets of the same mode,
// ground state first, whatever the order in the file.
TEST(BetaDaughter, DataSetsOfTheDaughterNuclideInTheSameModeGroundStateFirst) {
    const NuclideTable table = tableOf(
        "N 90-Sr 38 90 0 B- 39 1 100 - 1 s\nU - - - -\nB 546 100 1U - - - -\n"
        "N 90m-Y 39 90 682 B- 40 1 50 - 1 s\nU - - - -\nB 700 45 2U - - - -\n"
        "N 90-Y 39 90 0 B- 40 1 100 - 1 s\nU - - - -\nB 2280 100 1U - - - -\n"
        "N 134-Cs 55 134 0 B- 56 1 99 - 1 s\nU - - - -\nB 658 70 A - - - -\n"
        "N 134-Cs 55 134 0 B+ 54 1 1 - 1 s\nU - - - -\nS no-branches\n");
    const struct {
        Transition decay;
        std::vector<std::string> daughters;
    } cases[] = {
        {kSr, {"90-Y", "90m-Y"}},  // the ground state before the isomer above it in the text
        {kY, {}},  // 90-Zr has no data set
        {{54, 55, 134}, {"134-Cs"}},  // the beta-minus one only
        {{56, 55, 134}, {"134-Cs"}},  // the beta-plus one only
        {{38, 39, 91}, {}},  // another mass number
        {{57, 55, 134}, {}},  // an alpha decay: 134-Cs (B+) is Z - 2 but no daughter of it
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const EvaluatedNuclide* n : betaDaughterDataSets(table, c.decay)) {
            names.push_back(n->name);
            EXPECT_EQ(n->mode, decayMode(c.decay)) << n->name;
        }
        EXPECT_EQ(names, c.daughters) << c.decay.parentZ << " " << c.decay.massNumber;
    }
}

TEST(BranchRecognition, NothingToGoOn) {
    const NuclideTable empty;
    check(empty, {"empty table", kCs, 514.0, A, Default, kCs, false, ""});
}

}  // namespace
}  // namespace kestrel
