#pragma once
#include <string>
#include <vector>

#include "decay/decay_report.h"
#include "translations/local_text.h"

// The evaluation beside Kestrel's numbers: for each branch and for the decay, the computed mean
// energy, the evaluated one (ENSDF, as nuclides.txt carries it), their difference, and why they
// differ, in words. Kestrel computes shapes the evaluators' program does not (measured factors, the
// atomic exchange effect); a user quoting either number should see which is which.
namespace kestrel {

// Why a computed mean differs from the evaluated one.
enum class Difference {
    MeasuredShape,  // a measured shape factor, where the evaluation computes the branch as allowed
    UniqueTheory,  // the unique forbidden shape, with its waves averaged over the nucleus
    Exchange,  // the atomic exchange effect, which the evaluators' program leaves out
    NonUniqueAsAllowed,  // a non-unique forbidden branch computed as allowed, as the evaluation does
    SheetShape,  // a shape the sheet sets
};

struct BranchComparison {
    double computedKeV = 0.0;
    double evaluatedKeV = kUnknownSigma;  // NaN: the data gives none for this branch
    double differencePercent = kUnknownSigma;  // (computed - evaluated) / evaluated
    std::string evaluatedType;  // the evaluation's transition type ("1U", "2NU", "A", "-"); empty: no match
    std::vector<Difference> reasons;
};

struct DecayComparison {
    std::vector<BranchComparison> branches;  // one per branch of the report
    double computedBetaKeVPerDecay = 0.0;
    double evaluatedBetaKeVPerDecay = kUnknownSigma;  // NaN unless every branch with a spectrum has one
    double differencePercent = kUnknownSigma;
    std::vector<Difference> reasons;  // those of its branches, each once
};

DecayComparison compareWithEvaluation(const DecayReport& report);

// Why one branch's computed mean differs from the evaluated one.
std::vector<Difference> differencesOf(const DecayModel& decay, const DecayBranch& branch);

// The reason in the user's words, and in English for the export files' heads: for one branch (a
// measured factor's words name its reference, a non-unique branch its type), or for the decay
// (`branch` null).
LocalText differenceText(Difference reason, const DecayBranch* branch);
std::string differenceNote(Difference reason, const DecayBranch* branch);

}  // namespace kestrel
