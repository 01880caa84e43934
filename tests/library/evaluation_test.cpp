// The evaluation beside Kestrel's numbers, over the nuclide library: with the evaluation's shapes
// and no exchange effect Kestrel gives the evaluated (ENSDF) means; with the defaults the measured
// shapes and the exchange effect move them, and the reasons say which.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "decay/evaluation.h"
#include "library/library_export.h"
#include "library/nuclide_library.h"

namespace kestrel {
namespace {

const NuclideTable& library()
{
    static const NuclideTable table = std::get<NuclideTable>(loadNuclideLibrary(KESTREL_DATA_FOLDER));
    return table;
}

const MeasuredShapeTable* measuredShapes()
{
    static const std::optional<MeasuredShapeTable> table =
        std::get<std::optional<MeasuredShapeTable>>(measuredShapesBeside(KESTREL_DATA_FOLDER));
    return table ? &*table : nullptr;
}

// Nuclides of metrology, medicine and radiation protection whose decay data are evaluated again
// and again (the DDEP's list and the PET and therapy nuclides).
const std::string kWellKnown[] = {
    "3-H",    "14-C",   "24-Na",  "32-P",   "33-P",   "35-S",   "36-Cl",  "41-Ar",  "42-K",   "45-Ca",  "46-Sc",  "47-Sc",
    "51-Cr",  "54-Mn",  "56-Mn",  "59-Fe",  "60-Co",  "63-Ni",  "64-Cu",  "67-Cu",  "65-Zn",  "76-As",  "82-Br",  "85-Kr",
    "86-Rb",  "89-Sr",  "90-Sr",  "90-Y",   "91-Y",   "95-Zr",  "95-Nb",  "99-Mo",  "99-Tc",  "103-Ru", "106-Ru", "106-Rh",
    "110m-Ag", "111-Ag", "115-Cd", "124-Sb", "125-Sb", "131-I",  "132-Te", "133-I",  "133-Xe", "134-Cs", "136-Cs", "137-Cs",
    "140-Ba", "140-La", "141-Ce", "144-Ce", "144-Pr", "147-Pm", "153-Sm", "152-Eu", "154-Eu", "155-Eu", "161-Tb", "166-Ho",
    "169-Er", "170-Tm", "177-Lu", "186-Re", "188-Re", "192-Ir", "198-Au", "199-Au", "203-Hg", "204-Tl", "210-Bi", "212-Pb",
    "212-Bi", "214-Pb", "214-Bi", "228-Ac", "233-Pa", "239-Np", "241-Pu", "18-F",   "11-C",   "13-N",   "15-O",   "22-Na",
    "68-Ga",  "82-Rb",  "89-Zr",  "124-I",  "26-Al",  "38-K"};

constexpr PhysicsChoices kAsTheEvaluation{ShapePolicy::Evaluation, false};

DecayReport reportFor(const EvaluatedNuclide& n, PhysicsChoices choices)
{
    LibraryDecay decay = libraryDecayFor(library(), n, false);
    decay.decay.choices = choices;
    return reportOf(recognisedDecay(library(), measuredShapes(), decay));
}

const EvaluatedNuclide& groundState(const std::string& name)
{
    for (const EvaluatedNuclide& n : library().nuclides)
        if (n.name == name && n.mode == DecayMode::BetaMinus) return n;
    throw std::runtime_error("no " + name);
}

bool has(const std::vector<Difference>& reasons, Difference d)
{
    return std::find(reasons.begin(), reasons.end(), d) != reasons.end();
}

// β energy per decay, computed and evaluated, for each physics choice. The published figures:
// ENSDF's means as nuclides.txt carries them; with the defaults, 137-Cs's measured 1176 keV shape
// (Behrens and Christmas, 1968) and 210-Bi's measured first-forbidden shape give the 178.3
// and 314 keV where ENSDF and ICRP-107 say 187.1/188.3 and 389.
TEST(Evaluation, NuclidesTimesSettings)
{
    struct Case {
        const char* name;
        double defaultKeV, defaultTolerance;  // NaN: within 2 % of the evaluation
        bool measured;  // a measured shape factor is a reason of the default's difference
    };
    const double evaluated = kUnknownSigma;
    const Case cases[] = {
        {"137-Cs", 178.3, 0.1, true}, {"210-Bi", 314.0, 1.0, true},       {"14-C", evaluated, 0, false},
        {"32-P", evaluated, 0, false}, {"60-Co", evaluated, 0, false},    {"131-I", evaluated, 0, false},
        {"90-Y", evaluated, 0, false},  {"89-Sr", evaluated, 0, false},
    };
    for (const Case& c : cases) {
        const EvaluatedNuclide& n = groundState(c.name);
        const DecayReport ours = reportFor(n, {});
        const DecayComparison defaults = compareWithEvaluation(ours);
        ASSERT_TRUE(std::isfinite(defaults.evaluatedBetaKeVPerDecay)) << c.name;
        EXPECT_NEAR(defaults.evaluatedBetaKeVPerDecay, n.meanBetaKeVPerDecay, 1e-3 * n.meanBetaKeVPerDecay) << c.name;
        if (std::isfinite(c.defaultKeV))
            EXPECT_NEAR(ours.summary.betaEnergyKeVPerDecay, c.defaultKeV, c.defaultTolerance) << c.name;
        else
            EXPECT_LT(std::abs(defaults.differencePercent), 2.0) << c.name;
        EXPECT_EQ(has(defaults.reasons, Difference::MeasuredShape), c.measured) << c.name;
        EXPECT_TRUE(has(defaults.reasons, Difference::Exchange)) << c.name << ": on by default";

        const DecayReport asEvaluated = reportFor(n, kAsTheEvaluation);
        const DecayComparison evaluation = compareWithEvaluation(asEvaluated);
        EXPECT_LT(std::abs(evaluation.differencePercent), c.measured ? 2.0 : 1.0) << c.name;
        EXPECT_FALSE(has(evaluation.reasons, Difference::MeasuredShape)) << c.name;
        EXPECT_FALSE(has(evaluation.reasons, Difference::Exchange)) << c.name;
    }
    // The reasons in both languages, the measured factor named by its reference.
    const DecayReport cs = reportFor(groundState("137-Cs"), {});
    const auto measured = std::find_if(cs.decay.branches.begin(), cs.decay.branches.end(),
                                       [](const DecayBranch& b) { return b.shape.measured.has_value(); });
    ASSERT_NE(measured, cs.decay.branches.end());
    EXPECT_NE(differenceNote(Difference::MeasuredShape, &*measured).find(measured->shape.measured->reference), std::string::npos);
    EXPECT_EQ(differenceNote(Difference::Exchange, nullptr), "atomic exchange effect (left out by the evaluation)");
    EXPECT_STREQ(differenceText(Difference::Exchange, nullptr).source, "原子の交換効果 (評価には入っていない)");
}

// The well-known nuclides as a regulator's tables are made: every non-unique branch of a ground
// state with at least 1 % of the decays and an evaluated mean, computed as the evaluation computes
// it. The evaluated means are not all consistent with their own end points: 67-Cu's 377 keV
// allowed branch has 121 keV where the allowed shape with the point-nucleus Fermi function alone
// gives 115.8 keV (this program 115.7), 132-Te's 239 keV branch 59.8 keV where it gives 66.7 (this program 66.4)
// (means kept from an older Q value). Such are most of the branches outside 2 %; the bulk agrees
// to a few tenths of a percent.
TEST(Evaluation, TheEvaluationsSettingsReproduceItsBranchMeans)
{
    std::vector<double> differences;
    std::string outside;
    for (const EvaluatedNuclide& n : library().nuclides) {
        if (n.levelKeV != 0.0 || n.mode == DecayMode::Alpha) continue;
        if (std::find(std::begin(kWellKnown), std::end(kWellKnown), n.name) == std::end(kWellKnown)) continue;
        if (!libraryDecayFor(library(), n, false).refusal.empty()) continue;
        const DecayReport report = reportFor(n, kAsTheEvaluation);
        const DecayComparison comparison = compareWithEvaluation(report);
        for (std::size_t i = 0; i < comparison.branches.size(); ++i) {
            const BranchComparison& b = comparison.branches[i];
            const std::string& type = b.evaluatedType;
            const bool unique = !type.empty() && type.back() == 'U' && type.find("NU") == std::string::npos;
            if (unique || !std::isfinite(b.evaluatedKeV) || report.decay.branches[i].ratioPercent < 1.0) continue;
            differences.push_back(std::abs(b.differencePercent));
            if (differences.back() > 2.0) outside += n.name + " " + std::to_string(b.differencePercent) + " %; ";
        }
    }
    ASSERT_GT(differences.size(), 150u);
    const auto within = std::count_if(differences.begin(), differences.end(), [](double d) { return d <= 2.0; });
    const double share = static_cast<double>(within) / static_cast<double>(differences.size());
    std::nth_element(differences.begin(), differences.begin() + differences.size() / 2, differences.end());
    const double median = differences[differences.size() / 2];
    std::printf("%td of %zu non-unique branches within 2 %% (%.1f %%), median |difference| %.2f %%\n", within,
                differences.size(), 100.0 * share, median);
    EXPECT_GE(share, 0.9) << "outside 2 %: " << outside;
    EXPECT_LT(median, 0.5);
}

}  // namespace
}  // namespace kestrel
