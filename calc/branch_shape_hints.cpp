#include "calc/branch_shape_hints.h"

#include <cmath>

#include "limits/input_limits.h"
#include "solver/transition.h"

namespace kestrel {

std::optional<Transition> sheetTransition(double parentZ, double massNumber, bool betaMinus)
{
    if (parentZ != std::floor(parentZ) || massNumber != std::floor(massNumber) || std::abs(parentZ) > 1000 ||
        std::abs(massNumber) > 1000)
        return std::nullopt;
    const int z = static_cast<int>(parentZ);
    const Transition t{z, daughterZFor(z, betaMinus), static_cast<int>(massNumber)};
    if (!isComputable(t)) return std::nullopt;
    return t;
}

LocalText shapeHint(const RecognisedBranch& branch)
{
    const auto hint = [](const char* source, std::vector<std::string> values) {
        return LocalText{"BranchShapeHints", source, std::move(values)};
    };
    const int order = spinChange(branch.shape) - 1;
    const std::string code = shapeCode(branch.shape);
    // A measured factor is what the solver takes, whatever the transition's order.
    if (branch.measured && branch.fromDaughter)
        return hint(QT_TRANSLATE_NOOP("BranchShapeHints", "実測シェイプファクター — %1（娘核種 %2 の分岐として計算）"),
                    {branch.measured->reference, branch.nuclideName});
    if (branch.measured)
        return hint(QT_TRANSLATE_NOOP("BranchShapeHints", "実測シェイプファクター — %1"), {branch.measured->reference});
    if (order > 0 && branch.fromDaughter)
        return hint(QT_TRANSLATE_NOOP("BranchShapeHints",
                                      "第%1禁止ユニーク遷移 (%2) — 評価済みデータ（娘核種 %3 の分岐として計算）"),
                    {std::to_string(order), code, branch.nuclideName});
    if (order > 0)
        return hint(QT_TRANSLATE_NOOP("BranchShapeHints", "第%1禁止ユニーク遷移 (%2) — 評価済みデータ"),
                    {std::to_string(order), code});
    if (branch.fromDaughter)
        return hint(QT_TRANSLATE_NOOP("BranchShapeHints", "許容遷移 — 評価済みデータ（娘核種 %1 の分岐として計算）"),
                    {branch.nuclideName});
    return {};
}

std::vector<LocalText> branchShapeHints(const NuclideTable* table, const MeasuredShapeTable* measured,
                                        const Transition& sheet, const std::vector<double>& endpointsMeV)
{
    std::vector<LocalText> hints;
    for (double endpointMeV : endpointsMeV) {
        RecognisedBranch r;
        if (endpointMeV > 0.0) r = recogniseSheetBranch(table, measured, sheet, endpointMeV * 1000.0);
        hints.push_back(shapeHint(r));
    }
    return hints;
}

}  // namespace kestrel
