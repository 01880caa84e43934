// The measured shape table: its reader and checks, and where its rows take part in the shapes a
// sheet is computed with (before the unique rule, under the shapes section's words).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/branch_shapes.h"
#include "data/damaged_measured_shape_tables.h"
#include "data/measured_shapes.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

MeasuredShapeTable shippedTable() {
    auto parsed = parseMeasuredShapeTable(testing::readWholeFile(KESTREL_MEASURED_SHAPES));
    if (const auto* error = std::get_if<NuclideTableError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<MeasuredShapeTable>(std::move(parsed));
}

NuclideTable shippedDataFor(const Transition& sheet) {
    return std::get<NuclideTable>(parseNuclideTableFor(testing::readWholeFile(KESTREL_NUCLIDE_DATA), nuclidesToRecognise(sheet)));
}

// Each row names a branch of the evaluated data: same nuclide, Z, A and mode, an evaluated branch
// within the recognition's tolerance, of the type the row gives. A row with a slip in its key would
// never be found.
TEST(MeasuredShapeTable, EveryRowIsABranchOfTheEvaluatedData) {
    const MeasuredShapeTable table = shippedTable();
    std::vector<std::string> names;
    for (const MeasuredShapeRow& row : table.rows) {
        names.push_back(row.nuclide);
        const NuclideTable data = shippedDataFor(row.decay);
        bool found = false;
        for (const EvaluatedNuclide& n : data.nuclides)
            for (const EvaluatedBranch& b : n.branches)
                if (n.name == row.nuclide && transitionOf(n) == row.decay &&
                    endpointsMatch(row.endpointKeV, b.endpointKeV))
                    found = found || b.type == row.type;
        EXPECT_TRUE(found) << row.nuclide << " " << row.endpointKeV << " keV " << row.type;
        EXPECT_FALSE(row.reference.empty()) << row.nuclide;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"99-Tc", "137-Cs", "36-Cl", "129-I", "210-Bi"}));
    // The theory is kept where a measured factor and the unique theory disagree.
    for (const MeasuredShapeRow& row : table.rows) EXPECT_TRUE(row.nuclide != "204-Tl" && row.nuclide != "40-K");
}

TEST(MeasuredShapeTable, ReadsTheFormsAsPublished) {
    const MeasuredShapeTable table = shippedTable();
    ASSERT_EQ(table.rows.size(), 5u);
    const MeasuredShapeRow& caesium = table.rows[1];
    EXPECT_EQ(caesium.decay, (Transition{55, 56, 137}));
    EXPECT_EQ(caesium.factor.form, ShapeFactorForm::MomentumSquares);
    EXPECT_EQ(caesium.factor.neutrinoSquared, 1.0);
    EXPECT_EQ(caesium.factor.momentumSquared, 0.0);
    EXPECT_EQ(caesium.factor.lambda2MomentumSquared, 0.005);
    EXPECT_TRUE(caesium.factor.needsLambda2());
    const MeasuredShapeRow& bismuth = table.rows[4];
    EXPECT_EQ(bismuth.factor.form, ShapeFactorForm::TotalEnergyPolynomial);
    EXPECT_EQ(bismuth.factor.power, (std::array<double, 6>{0.0, 1.0, -0.4363, 0.0523, 0.0, 0.0}));
    EXPECT_EQ(bismuth.check, (std::array<double, 3>{900.0, 100.0, 0.3508052351}));
    // The published 1σ in the last digits (Alekseev et al.: -0.4363 +- 0.0037, 0.0523 +- 0.0010); the
    // 1 that sets the scale has none. A row that gives none has no uncertainty at all.
    ASSERT_TRUE(bismuth.factorSigma);
    EXPECT_EQ(bismuth.factorSigma->form, ShapeFactorForm::TotalEnergyPolynomial);
    EXPECT_DOUBLE_EQ(bismuth.factorSigma->power[1], 0.0);
    EXPECT_DOUBLE_EQ(bismuth.factorSigma->power[2], 0.0037);
    EXPECT_DOUBLE_EQ(bismuth.factorSigma->power[3], 0.0010);
    EXPECT_FALSE(caesium.factorSigma) << "the quote gives no uncertainty";
    ASSERT_TRUE(table.rows[0].factorSigma);
    EXPECT_DOUBLE_EQ(table.rows[0].factorSigma->momentumSquared, 0.0066);
    // Digits after a point with no decimals, and a number without a point.
    const auto sigmaOf = [](const std::string& coefficients) {
        const std::string row = "99-Tc | 43 | 99 | B- | 295.82 | 0 | 2NU | POLY_E | " + coefficients +
            " | 220 30 1 | FIT | r | w | n\n";
        const auto parsed = parseMeasuredShapeTable(row);
        const auto* table = std::get_if<MeasuredShapeTable>(&parsed);
        return table && table->rows[0].factorSigma ? table->rows[0].factorSigma->power[1] : -1.0;
    };
    EXPECT_DOUBLE_EQ(sigmaOf("k0=12(3)"), 3.0);
    EXPECT_DOUBLE_EQ(sigmaOf("k0=1.50(25)"), 0.25);
    EXPECT_DOUBLE_EQ(sigmaOf("k0=1"), -1.0) << "none given";
    EXPECT_EQ(elementFirstName(bismuth.nuclide), "Bi-210");
    EXPECT_EQ(elementFirstName("99m-Tc"), "Tc-99m");
}

TEST(MeasuredShapeTable, ADamagedTableIsRefusedWithItsLine) {
    for (const auto& damaged : testing::damagedMeasuredShapeTables(testing::readWholeFile(KESTREL_MEASURED_SHAPES))) {
        const auto parsed = parseMeasuredShapeTable(damaged.text);
        const auto* error = std::get_if<NuclideTableError>(&parsed);
        ASSERT_NE(error, nullptr) << damaged.what;
        EXPECT_EQ(error->line, damaged.line) << damaged.what << ": " << error->reason;
        EXPECT_NE(error->reason.japanese().find(damaged.reason), std::string::npos) << damaged.what << ": " << error->reason;
    }
}

constexpr Transition kTc{43, 44, 99};
constexpr Transition kCs{55, 56, 137};
constexpr Transition kSr{38, 39, 90};
constexpr Transition kY{39, 40, 90};
constexpr Transition kPb{82, 83, 210};
constexpr Transition kBi{83, 84, 210};

std::string shapeOf(const RecognisedBranch& r) {
    return std::string(shapeCode(r.shape)) + " from " + shapeSourceName(r.source) +
        (r.measured ? " (" + r.measured->nuclide + ")" : "");
}

// The order of the rule: the nucleus from the evaluated data, then a measured factor of that
// nucleus's branch, then the evaluated type; a word of the shapes section sets the shape only.
TEST(MeasuredShapeTable, RecognitionTakesAMeasuredFactorBeforeTheUniqueRule) {
    const MeasuredShapeTable measured = shippedTable();
    const auto no = std::nullopt;
    const auto W = [](BetaShape s) { return std::optional<BetaShape>(s); };
    const struct {
        const char* what;
        Transition sheet;
        double endpointKeV;
        std::optional<BetaShape> word;  // nullopt: auto
        const char* shape;
        Transition nucleus;
    } cases[] = {
        {"Tc-99 from the library", kTc, 297.5, no, "measured from table (99-Tc)", kTc},
        {"Tc-99 from an older table", kTc, 293.8, no, "measured from table (99-Tc)", kTc},
        {"Cs-137 to the ground state", kCs, 1176.0, no, "measured from table (137-Cs)", kCs},
        {"Cs-137's main branch stays unique", kCs, 514.0, no, "1U from table", kCs},
        {"Tl-204 keeps the unique theory", {81, 82, 204}, 763.4, no, "1U from table", {81, 82, 204}},
        {"K-40 keeps the unique theory", {19, 20, 40}, 1310.89, no, "3U from table", {19, 20, 40}},
        {"Bi-210 as Pb-210's daughter", kPb, 1161.5, no, "measured from table (210-Bi)", kBi},
        {"I-129 at 151 keV", {53, 54, 129}, 151.0, no, "measured from table (129-I)", {53, 54, 129}},
        {"allowed overrides", kCs, 1176.0, W(BetaShape::Allowed), "allowed from file", kCs},
        {"1U overrides", kTc, 293.8, W(BetaShape::Unique1), "1U from file", kTc},
        {"measured asked for", kCs, 1176.0, W(BetaShape::Measured), "measured from file (137-Cs)", kCs},
        {"measured on the daughter's branch", kPb, 1161.5, W(BetaShape::Measured), "measured from file (210-Bi)", kBi},
        {"allowed keeps the daughter's charge", kSr, 2279.0, W(BetaShape::Allowed), "allowed from file", kY},
        {"2U keeps the daughter's charge", kSr, 2279.0, W(BetaShape::Unique2), "2U from file", kY},
    };
    for (const auto& c : cases) {
        const NuclideTable data = shippedDataFor(c.sheet);
        const DecayScheme scheme{c.sheet, {{c.endpointKeV / 1000.0, 100.0}}, {}};
        const auto resolved = resolveBranchShapes(scheme, {c.word}, &data, &measured);
        const auto* shapes = std::get_if<std::vector<RecognisedBranch>>(&resolved);
        ASSERT_NE(shapes, nullptr) << c.what;
        EXPECT_EQ(shapeOf(shapes->at(0)), c.shape) << c.what;
        EXPECT_EQ(shapes->at(0).nucleus, c.nucleus) << c.what;
        // The scheme the physics gets carries the factor and the nucleus.
        const DecayScheme computed = schemeWithShapes(scheme, *shapes);
        EXPECT_EQ(computed.branches[0].measured.has_value(), shapes->at(0).shape == BetaShape::Measured) << c.what;
        EXPECT_EQ(computed.branches[0].nucleus.value_or(c.sheet), c.nucleus) << c.what;
    }
}

TEST(MeasuredShapeTable, MeasuredIsRefusedWhereTheTableHasNoRow) {
    const MeasuredShapeTable measured = shippedTable();
    const NuclideTable data = shippedDataFor(kCs);
    const DecayScheme scheme{kCs, {{0.514, 94.7}, {1.176, 5.3}}, {}};
    const auto measuredWord = std::optional<BetaShape>(BetaShape::Measured);
    const struct {
        const char* what;
        std::vector<std::optional<BetaShape>> words;
        const MeasuredShapeTable* table;
        std::size_t branch;
        const char* reason;
    } cases[] = {
        {"no row for the unique branch",
         {measuredWord, std::nullopt},
         &measured,
         0,
         "にその行がありません (Z 55, A 137, B-"},
        {"no table at all", {std::nullopt, measuredWord}, nullptr, 1, "にも measured_shapes.txt がありません"},
    };
    for (const auto& c : cases) {
        const auto resolved = resolveBranchShapes(scheme, c.words, &data, c.table);
        const auto* unmet = std::get_if<UnmetShapeRequest>(&resolved);
        ASSERT_NE(unmet, nullptr) << c.what;
        EXPECT_EQ(unmet->branch, c.branch) << c.what;
        EXPECT_NE(unmet->reason.japanese().find(c.reason), std::string::npos) << c.what << ": " << unmet->reason;
    }
    // Without any data file an auto branch is allowed on the sheet's nucleus; with the table alone
    // its measured factor still applies.
    const DecayScheme technetium{kTc, {{0.2975, 100.0}}, {}};
    const auto alone = std::get<std::vector<RecognisedBranch>>(resolveBranchShapes(technetium, {}, nullptr, nullptr));
    EXPECT_EQ(shapeOf(alone.at(0)), "allowed from default");
    const auto tableOnly =
        std::get<std::vector<RecognisedBranch>>(resolveBranchShapes(technetium, {}, nullptr, &measured));
    EXPECT_EQ(shapeOf(tableOnly.at(0)), "measured from table (99-Tc)");
}

TEST(MeasuredShapeTable, TheReportNamesTheNuclideAndTheReference) {
    const MeasuredShapeTable measured = shippedTable();
    const RecognisedBranch r = recogniseSheetBranch(nullptr, &measured, kTc, 293.8);
    EXPECT_EQ(shapeReportText(r),
              "measured from table (Tc-99, Paulsen et al., arXiv:2309.14014 (2023); Phys. Rev. C "
              "110, 055503 (2024))");
    RecognisedBranch unique;
    unique.shape = BetaShape::Unique1;
    unique.source = ShapeSource::File;
    EXPECT_EQ(shapeReportText(unique), "1U from file");
}

}  // namespace
}  // namespace kestrel
