// Each correction factor against the check values of docs/physics.md (end points taken as
// W0 = 1 + E0 / m_e c^2): 32P (beta-minus) and 18F (beta-plus).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "solver/corrections.h"
#include "solver/nucleus.h"

namespace kestrel {
namespace {

constexpr double kTolerance = 1e-8;

struct ReferenceNuclide {
    const char* name;
    Transition transition;
    double endpointKeV;
};
const ReferenceNuclide kPhosphorus32{"32P", {15, 16, 32}, 1710.66};
const ReferenceNuclide kFluorine18{"18F", {9, 8, 18}, 633.5};

constexpr std::array<double, 4> kEnergiesKeV = {1.0, 10.0, 100.0, 500.0};

struct FactorCase {
    const char* factor;
    const ReferenceNuclide* nuclide;
    std::array<double, 4> expected;  // at kEnergiesKeV
};

double evaluate(const std::string& factor, const NuclearConstants& nc, const Electron& e, double w0) {
    if (factor == "phase space") return phaseSpace(e, w0);
    if (factor == "F0") return fermiFunction(nc, e);
    if (factor == "L0") return finiteSizeL0(nc, e);
    if (factor == "C") return finiteSizeC(nc, e, w0);
    if (factor == "C_I") return isovectorCI(nc, e, w0);
    if (factor == "U") return diffuseSurfaceU(nc, e);
    if (factor == "Q") return coulombRecoilQ(nc, e, w0);
    if (factor == "R_rad") return radiativeRrad(nc, e, w0);
    if (factor == "R_N") return kinematicRecoilRN(nc, e, w0);
    if (factor == "S") return screeningS(nc, e);
    if (factor == "X") return exchangeX(nc, e);
    ADD_FAILURE() << "unknown factor " << factor;
    return 0.0;
}

class FactorTest : public ::testing::TestWithParam<FactorCase> {};

TEST_P(FactorTest, MatchesReferenceTable) {
    const FactorCase& c = GetParam();
    const NuclearConstants nc = makeNuclearConstants(c.nuclide->transition);
    const double w0 = totalEnergyFromKeV(c.nuclide->endpointKeV);
    for (std::size_t i = 0; i < kEnergiesKeV.size(); ++i) {
        const Electron e = electronFromKineticKeV(kEnergiesKeV[i]);
        const double value = evaluate(c.factor, nc, e, w0);
        EXPECT_NEAR(value / c.expected[i], 1.0, kTolerance)
            << c.factor << " of " << c.nuclide->name << " at " << kEnergiesKeV[i] << " keV: " << value;
    }
}

// Phase space is limited to ~1e-8 near the end point by the 10-digit W0 of the table.
const FactorCase kFactorCases[] = {
    {"phase space", &kPhosphorus32, {0.7020143896, 2.245077415, 7.786894882, 18.95864168}},
    {"F0", &kPhosphorus32, {13.03672807, 4.260954867, 1.98183524, 1.60153937}},
    {"L0", &kPhosphorus32, {1.004599983, 1.004589229, 1.004465275, 1.003731483}},
    {"C", &kPhosphorus32, {0.9931725149, 0.9931612115, 0.9930455594, 0.992484643}},
    {"C_I", &kPhosphorus32, {0.9991423435, 0.9991410558, 0.9991280168, 0.9990665082}},
    {"U", &kPhosphorus32, {0.9991727137, 0.9991796017, 0.9992027048, 0.9992559497}},
    {"Q", &kPhosphorus32, {0.9999003317, 0.9999686198, 0.999990483, 0.9999963457}},
    {"R_rad", &kPhosphorus32, {1.027408184, 1.027353504, 1.026680648, 1.022223857}},
    {"R_N", &kPhosphorus32, {0.9999961887, 0.9999973827, 1.000009006, 1.000057139}},
    {"S", &kPhosphorus32, {0.9945764788, 0.9878218019, 0.9922016423, 0.9966518758}},
    {"X", &kPhosphorus32, {1.167140857, 1.021473197, 1.000214625, 1.000000538}},
    {"phase space", &kFluorine18, {0.09608322514, 0.3017652608, 0.8543295199, 0.2305288918}},
    {"F0", &kFluorine18, {0.01707781697, 0.3473907165, 0.7187258855, 0.818356362}},
    {"L0", &kFluorine18, {1.002299505, 1.002303925, 1.002354645, 1.002652542}},
    {"C", &kFluorine18, {0.9987256337, 0.9987315624, 0.9987897251, 0.9990234526}},
    {"C_I", &kFluorine18, {0.9998267834, 0.9998274836, 0.9998343615, 0.9998622103}},
    {"U", &kFluorine18, {1.00034233, 1.000340461, 1.000334161, 1.00031945}},
    {"Q", &kFluorine18, {1.000088594, 1.000027893, 1.00000846, 1.000003248}},
    {"R_rad", &kFluorine18, {1.022278358, 1.022200399, 1.021226854, 1.012848505}},
    {"R_N", &kFluorine18, {1.000035718, 1.000037841, 1.000058506, 1.000144086}},
    {"S", &kFluorine18, {3.373043566, 1.071463642, 1.005631654, 1.001628586}},
    {"X", &kFluorine18, {1.0, 1.0, 1.0, 1.0}},
};

INSTANTIATE_TEST_SUITE_P(TableB, FactorTest, ::testing::ValuesIn(kFactorCases),
                         [](const ::testing::TestParamInfo<FactorCase>& info) {
                             std::string name = std::string(info.param.nuclide->name) + "_" + info.param.factor;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CoulombFactors, CombinedFermiAndScreeningEqualsTheProduct) {
    // The spectrum uses ln(F0 S) with the shared Gamma function cancelled; it must agree
    // with the separately tested factors, including the complex-momentum region (32P
    // below 3.2 keV), strong positron suppression and the Moliere range of heavy atoms.
    const Transition transitions[] = {{15, 16, 32}, {9, 8, 18}, {82, 83, 210}, {83, 82, 200}, {95, 96, 241}, {1, 2, 3}};
    for (const Transition& t : transitions) {
        const NuclearConstants nc = makeNuclearConstants(t);
        for (double keV : {0.01, 0.5, 1.0, 3.0, 3.3, 10.0, 100.0, 1000.0, 5999.0}) {
            const Electron e = electronFromKineticKeV(keV);
            const double separate = logFermiFunction(nc, e) + logScreeningS(nc, e);
            EXPECT_NEAR(logFermiTimesScreening(nc, e), separate, 1e-12 * (1.0 + std::abs(separate)))
                << "daughter Z " << t.daughterZ << " at " << keV << " keV";
        }
    }
}

// The other screening potential the uncertainties' model term compares with: Molière's for an atom
// of Salvat's table, Salvat's heaviest (uranium) above it, with ln(F0 S) still the product of the
// two factors, and nothing else of the nucleus changed.
TEST(CoulombFactors, OtherScreeningIsTheOtherPotentialWithItsOwnConstant) {
    const NuclearConstants caesium = withOtherScreening(makeNuclearConstants({55, 56, 137}));
    EXPECT_EQ(caesium.screeningA, (std::array<double, 3>{0.10, 0.55, 0.35}));
    const NuclearConstants uranium = makeNuclearConstants({92, 93, 237});
    const NuclearConstants americium = makeNuclearConstants({95, 96, 241});
    const NuclearConstants other = withOtherScreening(americium);
    EXPECT_EQ(other.screeningA, uranium.screeningA);
    EXPECT_EQ(other.screeningB, uranium.screeningB);
    EXPECT_EQ(other.parentZ, 95);
    EXPECT_EQ(other.alphaZ, americium.alphaZ);
    EXPECT_EQ(other.exchange.a, americium.exchange.a);
    for (const Transition& t : {Transition{15, 16, 32}, Transition{9, 8, 18}, Transition{95, 96, 241}, Transition{1, 2, 3}}) {
        const NuclearConstants nc = withOtherScreening(makeNuclearConstants(t));
        for (double keV : {0.01, 1.0, 3.3, 100.0, 5999.0}) {
            const Electron e = electronFromKineticKeV(keV);
            const double separate = logFermiFunction(nc, e) + logScreeningS(nc, e);
            EXPECT_NEAR(logFermiTimesScreening(nc, e), separate, 1e-12 * (1.0 + std::abs(separate)))
                << "daughter Z " << t.daughterZ << " at " << keV << " keV";
        }
    }
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// X at a few (Z, T) points, among them T = 0 (X = 1 + a where c > 0), a row with c < 0, one
// below its floor and the last row, H-3's (Z 1), C-14's, Ni-63's, Pm-147's and Pu-241's. The
// expected values were computed apart from this code: Python with mpmath (30 digits) from the
// published parameter table, X = 1 + max((a + b x^c) exp(-d x^e), 0).
TEST(ExchangeX, MatchesThePublishedFormAtChosenPoints) {
    const struct {
        int parentZ;
        double kineticKeV;
        double expected;
    } cases[] = {
        {1, 0.0, 41.878},
        {1, 0.001, 6.7778275013913831},
        {1, 1.0, 1.0052872500151459},
        {6, 0.0, 3.1398},
        {6, 0.1, 1.5405818688036906},
        {6, 1.0, 1.093997994973642},
        {6, 10.0, 1.0037882011889705},
        {6, 100.0, 1.0000192232664401},
        {28, 0.0, 2.2568},
        {28, 1.0, 1.174455627060409},
        {28, 3.0, 1.1004931304048563},
        {28, 4.0, 1.0843611154787155},
        {61, 1.0, 1.163177878763238},
        {61, 10.0, 1.0605323554958556},
        {87, 100.0, 1.0150889596852778},
        {87, 1000.0, 1.0},  // eta = -0.0116: the floor
        {89, 0.001, 2.1341210317235756},  // c = -0.31: X grows as T -> 0
        {89, 1.0, 1.1689421637766926},
        {94, 0.0, 6.5119},
        {94, 1.0, 1.1728967280386982},
        {94, 10.0, 1.0736924672323448},
        {99, 1.0, 1.1777519580358596},
    };
    for (const auto& c : cases) {
        const NuclearConstants nc = makeNuclearConstants({c.parentZ, c.parentZ + 1, 2 * c.parentZ + 1});
        const double x = exchangeX(nc, electronFromKineticKeV(c.kineticKeV));
        EXPECT_NEAR(x / c.expected, 1.0, 1e-12) << "Z " << c.parentZ << " at " << c.kineticKeV << " keV: " << x;
    }
    // The table holds every published row, Z 1 to 102, beyond the parents a sheet can name.
    ASSERT_EQ(kExchangeTable.size(), 102u);
    EXPECT_NEAR(1.0 + exchangeEta(kExchangeTable.back(), 1.0), 1.1813036723868747, 1e-12);
    // Beta-plus has none.
    EXPECT_EQ(exchangeX(makeNuclearConstants({29, 28, 64}), electronFromKineticKeV(1.0)), 1.0);
}

// The column form runs its powers and exponentials without library calls; it must agree with
// exchangeX for every kind of row: H-3's (Z 1, large a), Ni-63's, Z 87 (small exponents, below
// the floor above 290 keV), Z 89 (c < 0, unbounded as T -> 0), Z 99, and a beta-plus parent
// (X = 1); from T = 0 to 6 MeV.
TEST(ExchangeColumn, AgreesWithTheFactorAtEveryEnergy) {
    const Transition parents[] = {{1, 2, 3}, {28, 29, 63}, {87, 88, 223}, {89, 90, 227}, {99, 100, 253}, {9, 8, 18}};
    std::vector<Electron> electrons{electronFromKineticKeV(0.0)};
    for (double keV = 1e-9; keV < 6000.0; keV *= 1.07) electrons.push_back(electronFromKineticKeV(keV));
    for (const Transition& t : parents) {
        const NuclearConstants nc = makeNuclearConstants(t);
        std::vector<double> column(electrons.size());
        exchangeColumn(nc, electrons, column);
        for (std::size_t i = 0; i < electrons.size(); ++i) {
            const double expected = exchangeX(nc, electrons[i]);
            if (!std::isfinite(expected)) {
                EXPECT_EQ(column[i], expected) << "Z " << t.parentZ << " at T = 0";
                continue;
            }
            EXPECT_NEAR(column[i], expected, 1e-13 * expected)
                << "Z " << t.parentZ << " at " << electrons[i].kinetic << " m_e c^2";
        }
    }
}

}  // namespace
}  // namespace kestrel
