/*
 * Compares each branch's computed mean β energy with the evaluated one and gathers the reasons
 * they may differ, then turns each reason into translatable text or an English note.
 * compareWithEvaluation walks the model's branches in order and calls differencesOf only for
 * branches that have an evaluated mean. It merges their reasons into the decay's list and weights
 * the evaluated means into a per-decay total. differenceText and differenceNote map the same
 * Difference values to words.
 */
#include "decay/evaluation.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

LocalText evaluationText(const char* source, std::vector<std::string> values = {})
{
    return {"Evaluation", source, std::move(values)};
}

// True only for types of three or more characters ending in "NU": "2NU" matches, while "NU" and
// "1U" do not.
bool nonUnique(const std::string& type) { return type.size() >= 3 && type.ends_with("NU"); }

}  // namespace

std::vector<Difference> differencesOf(const DecayModel& decay, const DecayBranch& b)
{
    std::vector<Difference> reasons;
    const RecognisedBranch& shape = b.shape;
    if (shape.source == ShapeSource::File) reasons.push_back(Difference::SheetShape);
    if (shape.shape == BetaShape::Measured) reasons.push_back(Difference::MeasuredShape);
    // Counted as the unique theory only when spinChange gives more than 1 for the branch's shape.
    if (spinChange(shape.shape) > 1) reasons.push_back(Difference::UniqueTheory);
    if (shape.shape == BetaShape::Allowed && nonUnique(shape.evaluatedType))
        reasons.push_back(Difference::NonUniqueAsAllowed);
    // Uses the branch's own nucleus when it names a non-zero parent Z, otherwise the decay's
    // transition. Exchange is then listed only when exchange is chosen and that nucleus decays by
    // β−.
    const Transition nucleus = shape.nucleus.parentZ ? shape.nucleus : decay.transition;
    if (decay.choices.exchange && decayMode(nucleus) == DecayMode::BetaMinus) reasons.push_back(Difference::Exchange);
    return reasons;
}

DecayComparison compareWithEvaluation(const DecayReport& report)
{
    DecayComparison c;
    const DecayModel& decay = report.decay;
    double evaluated = 0.0;
    bool complete = true;
    // report.summary.branches is read at the same index, so the summary must hold at least one
    // entry per model branch.
    for (std::size_t i = 0; i < decay.branches.size(); ++i) {
        const DecayBranch& b = decay.branches[i];
        BranchComparison branch;
        branch.computedKeV = report.summary.branches[i].meanKeV;
        branch.evaluatedType = b.shape.evaluatedType;
        branch.evaluatedKeV = b.shape.evaluatedMeanKeV;
        const bool spectrum = b.endpointMeV > 0.0 && b.ratioPercent != 0.0;
        // Example: computed 105 keV against evaluated 100 keV gives 5%. A branch at 60% with 100
        // keV evaluated adds 60 keV to the total.
        if (std::isfinite(branch.evaluatedKeV) && branch.evaluatedKeV > 0.0) {
            branch.differencePercent = 100.0 * (branch.computedKeV - branch.evaluatedKeV) / branch.evaluatedKeV;
            branch.reasons = differencesOf(decay, b);
            evaluated += b.ratioPercent / 100.0 * branch.evaluatedKeV;
        } else if (spectrum) {
            complete = false;
        }
        // Adds each reason once, keeping the order in which it was first met.
        for (Difference reason : branch.reasons)
            if (std::find(c.reasons.begin(), c.reasons.end(), reason) == c.reasons.end()) c.reasons.push_back(reason);
        c.branches.push_back(std::move(branch));
    }
    c.computedBetaKeVPerDecay = report.summary.betaEnergyKeVPerDecay;
    // If the total is not complete or not positive, the evaluated total and difference keep their
    // NaN defaults.
    if (complete && evaluated > 0.0) {
        c.evaluatedBetaKeVPerDecay = evaluated;
        c.differencePercent = 100.0 * (c.computedBetaKeVPerDecay - evaluated) / evaluated;
    }
    return c;
}

LocalText differenceText(Difference reason, const DecayBranch* branch)
{
    switch (reason) {
    case Difference::MeasuredShape:
        // Without a branch or a measured factor, the wording omits the reference.
        if (!branch || !branch->shape.measured)
            return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "実測シェイプファクター。評価は許容のシェイプで計算"));
        return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "実測シェイプファクター (%1)。評価は許容のシェイプで計算"),
                              {branch->shape.measured->reference});
    case Difference::UniqueTheory:
        return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "ユニーク禁止遷移の理論 (電子の波を核内で平均)"));
    case Difference::Exchange:
        return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "原子の交換効果 (評価には入っていない)"));
    case Difference::NonUniqueAsAllowed:
        if (!branch)
            return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "非ユニーク禁止遷移を許容として計算 (評価も同じ)"));
        return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "非ユニーク禁止遷移 (%1) を許容として計算 (評価も同じ)"),
                              {branch->shape.evaluatedType});
    case Difference::SheetShape: return evaluationText(QT_TRANSLATE_NOOP("Evaluation", "シートが指定したシェイプ"));
    }
    // Reached only for a value outside the listed enumerators, and gives empty text.
    return {};
}

std::string differenceNote(Difference reason, const DecayBranch* branch)
{
    switch (reason) {
    case Difference::MeasuredShape:
        return "measured shape factor" +
            (branch && branch->shape.measured ? " (" + branch->shape.measured->reference + ")" : std::string()) +
            "; the evaluation computes it as allowed";
    case Difference::UniqueTheory: return "unique forbidden theory (the electron's waves averaged over the nucleus)";
    case Difference::Exchange: return "atomic exchange effect (left out by the evaluation)";
    case Difference::NonUniqueAsAllowed:
        return "non-unique forbidden" + (branch ? " (" + branch->shape.evaluatedType + ")" : std::string()) +
            " computed as allowed, as the evaluation does";
    case Difference::SheetShape: return "shape set by the sheet";
    }
    return {};
}

}  // namespace kestrel
