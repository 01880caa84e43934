#include "data/branch_recognition.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

double endpointToleranceKeV(double evaluatedKeV) { return std::max(3.0, 0.005 * evaluatedKeV); }

bool endpointsMatch(double sheetKeV, double evaluatedKeV) {
    return std::abs(sheetKeV - evaluatedKeV) <= endpointToleranceKeV(evaluatedKeV);
}

namespace {

struct Match {
    const EvaluatedNuclide* nuclide = nullptr;
    const EvaluatedBranch* branch = nullptr;
};

// The most intense matching branch of one data set, kept only when it beats `best`.
void bestIn(const EvaluatedNuclide& nuclide, double endpointKeV, Match& best) {
    for (const EvaluatedBranch& b : nuclide.branches) {
        if (!endpointsMatch(endpointKeV, b.endpointKeV)) continue;
        if (!best.branch || b.percentPerDecay > best.branch->percentPerDecay) best = {&nuclide, &b};
    }
}

RecognisedBranch fromMatch(const Match& m, bool fromDaughter) {
    RecognisedBranch r;
    r.nucleus = {m.nuclide->z, m.nuclide->daughterZ, m.nuclide->a};
    r.fromDaughter = fromDaughter;
    r.nuclideName = m.nuclide->name;
    r.evaluatedType = m.branch->type;
    r.evaluatedMeanKeV = m.branch->meanKeV;
    if (m.branch->type != "-") {
        r.shape = m.branch->shape;
        r.source = ShapeSource::Table;
    }
    return r;
}

}  // namespace

RecognisedBranch recogniseBranch(const NuclideTable& table, const Transition& sheet, double endpointKeV) {
    const DecayMode mode = decayMode(sheet);
    Match parent;
    for (const EvaluatedNuclide& n : table.nuclides)
        if (n.z == sheet.parentZ && n.a == sheet.massNumber && n.mode == mode) bestIn(n, endpointKeV, parent);
    if (parent.branch) return fromMatch(parent, false);

    for (const EvaluatedNuclide* n : betaDaughterDataSets(table, sheet)) {
        Match daughter;
        bestIn(*n, endpointKeV, daughter);
        if (daughter.branch) return fromMatch(daughter, true);
    }

    RecognisedBranch none;
    none.nucleus = sheet;
    return none;
}

RecognisedBranch recogniseComputableBranch(const NuclideTable& table, const Transition& sheet, double endpointKeV) {
    RecognisedBranch r = recogniseBranch(table, sheet, endpointKeV);
    if (!isComputable(r.nucleus)) {
        RecognisedBranch uncomputable{BetaShape::Allowed, ShapeSource::Default, sheet, false, ""};
        uncomputable.evaluatedType = r.evaluatedType;
        uncomputable.evaluatedMeanKeV = r.evaluatedMeanKeV;
        return uncomputable;
    }
    return r;
}

const MeasuredShapeRow* findMeasuredShape(const MeasuredShapeTable& table, const Transition& nucleus,
                                          double endpointKeV) {
    const MeasuredShapeRow* best = nullptr;
    for (const MeasuredShapeRow& row : table.rows) {
        if (!(row.decay == nucleus) || !endpointsMatch(endpointKeV, row.endpointKeV)) continue;
        if (!best || std::abs(endpointKeV - row.endpointKeV) < std::abs(endpointKeV - best->endpointKeV)) best = &row;
    }
    return best;
}

std::array<std::pair<int, int>, 2> nuclidesToRecognise(const Transition& sheet) {
    return {{{sheet.parentZ, sheet.massNumber}, {sheet.daughterZ, sheet.massNumber}}};
}

}  // namespace kestrel
