// Measured shape factors through the recognition, as sub_Kestrel computes them: the shipped
// table's factors against its own check values, and the means of its branches against a
// computation that shares neither the factor nor the integration with the solver.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "data/branch_shapes.h"
#include "solver/beta_emission.h"
#include "solver/measured_shape.h"
#include "solver/unique_shape.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

const MeasuredShapeTable& shippedTable() {
    static const MeasuredShapeTable table =
        std::get<MeasuredShapeTable>(parseMeasuredShapeTable(testing::readWholeFile(KESTREL_MEASURED_SHAPES)));
    return table;
}

// The branch as sub_Kestrel resolves it, every shape `auto`, beside the shipped data files.
BetaBranch resolved(const Transition& sheet, double endpointKeV, Transition& nucleus) {
    const auto data = parseNuclideTableFor(testing::readWholeFile(KESTREL_NUCLIDE_DATA), nuclidesToRecognise(sheet));
    const DecayScheme scheme{sheet, {{endpointKeV / 1000.0, 100.0}}, {}};
    const auto shapes = std::get<std::vector<RecognisedBranch>>(
        resolveBranchShapes(scheme, {}, &std::get<NuclideTable>(data), &shippedTable()));
    nucleus = shapes.at(0).nucleus;
    return schemeWithShapes(scheme, shapes).branches.at(0);
}

// Each row's check value S(Ea) / S(Eb) was computed from the row by tools/measured_shape_means.py,
// with its own log-gamma and lambda_2. The two agree to 1e-7: the script's electron mass (CODATA
// 2018) differs from the solver's by 1e-7 relative, which moves W and q by as much.
TEST(MeasuredShapes, TheSolversFactorGivesEveryRowsCheckValue) {
    ASSERT_EQ(shippedTable().rows.size(), 5u);
    for (const MeasuredShapeRow& row : shippedTable().rows) {
        const NuclearConstants nc = makeNuclearConstants(row.decay);
        const UniqueShapeConstants unique(nc, 2);
        const double endpointW = totalEnergyFromKeV(row.endpointKeV);
        const auto factorAt = [&](double keV) {
            const Electron e = electronFromKineticKeV(keV);
            std::array<double, kMaxUniqueL> lambda{};
            unique.lambdas(nc, e, lambda);
            return measuredShapeFactor(row.factor, e.total, e.momentum, endpointW - e.total, lambda[1]);
        };
        const double ratio = factorAt(row.check[0]) / factorAt(row.check[1]);
        EXPECT_NEAR(ratio / row.check[2], 1.0, 2e-7) << row.nuclide << " line " << row.line;
    }
}

// Expected means: tools/measured_shape_means.py --solver, "points": the solver's 2 keV points of the
// allowed shape with every correction (and the part below 1 keV from its report) weighted with the
// script's own S at each point's centre. That shares the allowed shape with the solver, not the
// factor, lambda_2 or the quadrature; weighting at the centres of 2 keV points is good to about
// 1e-4 (I-129's steep q^2 over a 149 keV branch the most), hence 2e-4.
TEST(MeasuredShapes, MeansAgreeWithAnIndependentComputation) {
    const struct {
        const char* name;
        Transition sheet;
        double endpointKeV;
        double expectedKeV;
        Transition nucleus;
    } cases[] = {
        {"Tc-99 at the measured Q", {43, 44, 99}, 295.82, 98.451, {43, 44, 99}},
        {"Tc-99 at an older table's end point", {43, 44, 99}, 293.8, 97.797, {43, 44, 99}},
        {"Tc-99 at ENSDF 2023's end point", {43, 44, 99}, 297.5, 98.995, {43, 44, 99}},
        {"Cs-137 to the ground state", {55, 56, 137}, 1175.63, 270.713, {55, 56, 137}},
        {"Cl-36", {17, 18, 36}, 709.55, 310.927, {17, 18, 36}},
        {"I-129", {53, 54, 129}, 149.42, 34.580, {53, 54, 129}},
        {"Bi-210", {83, 84, 210}, 1161.5, 313.931, {83, 84, 210}},
        {"Bi-210 on a Pb-210 sheet", {82, 83, 210}, 1161.5, 313.931, {83, 84, 210}},
    };
    for (const auto& c : cases) {
        Transition nucleus;
        const BetaBranch branch = resolved(c.sheet, c.endpointKeV, nucleus);
        ASSERT_EQ(branch.shape, BetaShape::Measured) << c.name;
        EXPECT_EQ(nucleus, c.nucleus) << c.name;
        const double mean = meanEnergyKeV(makeNuclearConstants(nucleus), branch);
        EXPECT_NEAR(mean / c.expectedKeV, 1.0, 2e-4) << c.name << ": " << mean << " keV";
    }
}

// The calorimetric mean of Tc-99, 98.45(20) keV (Paulsen et al., Q 295.82 keV), for every end point
// a user may type: the library's (ENSDF 2023), an older table's, the measured Q.
TEST(MeasuredShapes, TechnetiumMeetsItsCalorimetricMean) {
    for (double endpointKeV : {293.8, 295.82, 297.5}) {
        Transition nucleus;
        const BetaBranch branch = resolved({43, 44, 99}, endpointKeV, nucleus);
        const double mean = meanEnergyKeV(makeNuclearConstants(nucleus), branch);
        EXPECT_NEAR(mean / 98.45, 1.0, 0.01) << endpointKeV << " keV: " << mean << " keV";
    }
}

TEST(MeasuredShapes, SpectrumOfAMeasuredBranchCarriesItsRatioAndItsMean) {
    for (const MeasuredShapeRow& row : shippedTable().rows) {
        Transition nucleus;
        const BetaBranch branch = resolved(row.decay, row.endpointKeV, nucleus);
        const NuclearConstants nc = makeNuclearConstants(nucleus);
        const BranchContribution b = branchContribution(nc, branch);
        double weight = b.belowFirstPoint, moment = 0.5 * b.belowFirstPoint;
        for (int k = 0; k < kPointCount; ++k) {
            ASSERT_TRUE(std::isfinite(b.pointsPerMeV[k]) && b.pointsPerMeV[k] >= 0.0)
                << row.nuclide << " point " << k + 1;
            weight += b.pointsPerMeV[k] * kPointWidthMeV;
            moment += b.pointsPerMeV[k] * kPointWidthMeV * kPointWidthKeV * (k + 1);
        }
        EXPECT_NEAR(weight, 1.0, 1e-9) << row.nuclide;
        // The points' own mean, each at its centre: within a few 1e-4 of the exact one.
        EXPECT_NEAR(moment / weight / meanEnergyKeV(nc, branch), 1.0, 1e-3) << row.nuclide;
    }
}

}  // namespace
}  // namespace kestrel
