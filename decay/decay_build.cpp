#include "decay/decay_build.h"

#include <algorithm>
#include <utility>

namespace kestrel {

std::variant<DecayModel, ShapeRefusal> decayOfSheet(std::string name, const DecayScheme& sheetRows,
                                                    const SheetExtension& extension, const NuclideTable* table,
                                                    const MeasuredShapeTable* measured)
{
    PhysicsChoices choices;
    if (extension.shapePolicy) choices.shapes = *extension.shapePolicy;
    if (extension.exchange) choices.exchange = *extension.exchange;

    // The sheet's branches are recognised from its nucleus, with the shapes section's words; each
    // further branch from the nucleus of the data set it names, or the sheet's.
    std::vector<std::optional<BetaShape>> words = extension.shapes;
    words.resize(sheetRows.branches.size());
    auto resolved = resolveBranchShapes(sheetRows, words, table, measured, choices.shapes);
    if (auto* unmet = std::get_if<UnmetShapeRequest>(&resolved))
        return ShapeRefusal{extension.shapesLine + 1 + static_cast<int>(unmet->branch), std::move(unmet->reason)};
    std::vector<RecognisedBranch> shapes = std::get<std::vector<RecognisedBranch>>(std::move(resolved));
    for (std::size_t i = 0; i < extension.branches.size(); ++i) {
        const ExtraBranch& b = extension.branches[i];
        DecayScheme one;
        one.transition = b.nucleus.value_or(sheetRows.transition);
        one.branches.push_back({b.endpointMeV, b.ratioPercent});
        auto found = resolveBranchShapes(one, {b.shape}, table, measured, choices.shapes);
        if (auto* unmet = std::get_if<UnmetShapeRequest>(&found))
            return ShapeRefusal{extension.branchesLine + 1 + static_cast<int>(i), std::move(unmet->reason)};
        shapes.push_back(std::get<std::vector<RecognisedBranch>>(std::move(found)).front());
    }

    DecayModel decay;
    decay.name = std::move(name);
    decay.transition = sheetRows.transition;
    decay.mode = decayMode(sheetRows.transition);
    decay.choices = choices;
    if (extension.dataSet) {
        decay.dataSet = extension.dataSet->name;
        decay.mode = extension.dataSet->mode;
        decay.coveredPercent = extension.dataSet->coveredPercent;
    }
    for (std::size_t i = 0; i < sheetRows.branches.size(); ++i) {
        DecayBranch branch;
        branch.endpointMeV = sheetRows.branches[i].endpointMeV;
        branch.ratioPercent = sheetRows.branches[i].ratioPercent;
        branch.shape = std::move(shapes[i]);
        decay.branches.push_back(std::move(branch));
    }
    for (std::size_t i = 0; i < extension.branches.size(); ++i) {
        const ExtraBranch& b = extension.branches[i];
        DecayBranch branch;
        branch.endpointMeV = b.endpointMeV;
        branch.ratioPercent = b.ratioPercent;
        branch.shape = std::move(shapes[sheetRows.branches.size() + i]);
        branch.origin = RowOrigin::Library;
        branch.source = b.source;
        branch.dataNucleus = b.nucleus;
        decay.branches.push_back(std::move(branch));
    }
    for (std::size_t i = 0; i < sheetRows.lines.size(); ++i) {
        DecayLine line;
        line.energyMeV = sheetRows.lines[i].energyMeV;
        line.ratioPercent = sheetRows.lines[i].ratioPercent;
        if (i < extension.lineLabels.size()) {
            line.source = extension.lineLabels[i].source;
            line.label = extension.lineLabels[i].label;
        }
        decay.lines.push_back(std::move(line));
    }
    for (const ExtraLine& l : extension.lines)
        decay.lines.push_back({l.kind, l.source, l.label, l.energyMeV, l.ratioPercent, RowOrigin::Library});
    if (const auto& u = extension.uncertainties) {
        for (const NormalisationSigma& n : u->normalisations) decay.normalisations.push_back({n.branches, n.lines, n.mode});
        for (std::size_t i = 0; i < decay.branches.size() && i < u->branches.size(); ++i) {
            decay.branches[i].endpointSigmaMeV = u->branches[i].energyMeV;
            decay.branches[i].ratioSigmaPercent = u->branches[i].ratioPercent;
            decay.branches[i].normalisation = u->branches[i].normalisation;
        }
        for (std::size_t i = 0; i < decay.lines.size() && i < u->lines.size(); ++i) {
            decay.lines[i].ratioSigmaPercent = u->lines[i].ratioPercent;
            decay.lines[i].normalisation = u->lines[i].normalisation;
        }
    }
    return decay;
}

std::string nuclideNameOfResultFile(const std::string& fileName)
{
    constexpr std::string_view kSuffix = ".csv";
    if (fileName.size() > kSuffix.size() && fileName.ends_with(kSuffix))
        return fileName.substr(0, fileName.size() - kSuffix.size());
    return fileName;
}

std::variant<DecayModel, ShapeRefusal> decayOfInput(const InputSheet& sheet, const NuclideTable* table,
                                                    const MeasuredShapeTable* measured)
{
    return decayOfSheet(nuclideNameOfResultFile(sheet.resultFileName), sheet.scheme, sheet.extension, table,
                        measured);
}

void recogniseShapes(DecayModel& decay, const NuclideTable* table, const MeasuredShapeTable* measured)
{
    if (decay.choices.shapes == ShapePolicy::Evaluation) measured = nullptr;
    for (DecayBranch& b : decay.branches)
        b.shape = recogniseSheetBranch(table, measured, b.dataNucleus.value_or(decay.transition), b.endpointMeV * 1000.0);
}

std::vector<std::pair<int, int>> nuclidesToRecognise(const InputSheet& sheet)
{
    const auto own = nuclidesToRecognise(sheet.scheme.transition);
    std::vector<std::pair<int, int>> pairs(own.begin(), own.end());
    for (const ExtraBranch& b : sheet.extension.branches) {
        if (!b.nucleus) continue;
        for (const auto& pair : nuclidesToRecognise(*b.nucleus))
            if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
    }
    return pairs;
}

SheetExtension extensionOf(const DecayModel& decay, std::size_t sheetBranches, std::size_t sheetLines)
{
    SheetExtension e;
    for (std::size_t i = sheetBranches; i < decay.branches.size(); ++i) {
        const DecayBranch& b = decay.branches[i];
        // The library's branches are recognised as the sheet's are; a shape set otherwise is kept.
        std::optional<BetaShape> shape;
        if (b.shape.source == ShapeSource::File) shape = b.shape.shape;
        e.branches.push_back({b.endpointMeV, b.ratioPercent, shape, b.source, b.dataNucleus});
    }
    for (std::size_t i = sheetLines; i < decay.lines.size(); ++i) {
        const DecayLine& l = decay.lines[i];
        e.lines.push_back({l.kind, l.source, l.label, l.energyMeV, l.ratioPercent});
    }
    bool labelled = false;
    for (std::size_t i = 0; i < sheetLines && i < decay.lines.size(); ++i)
        labelled = labelled || !decay.lines[i].label.empty() || !decay.lines[i].source.empty();
    if (labelled)
        for (std::size_t i = 0; i < sheetLines && i < decay.lines.size(); ++i)
            e.lineLabels.push_back({decay.lines[i].source, decay.lines[i].label});
    const bool anySigma =
        !decay.normalisations.empty() ||
        std::any_of(decay.branches.begin(), decay.branches.end(),
                    [](const DecayBranch& b) { return isKnown(b.endpointSigmaMeV) || isKnown(b.ratioSigmaPercent); }) ||
        std::any_of(decay.lines.begin(), decay.lines.end(), [](const DecayLine& l) { return isKnown(l.ratioSigmaPercent); });
    if (anySigma) {
        RowUncertainties u;
        for (const Normalisation& n : decay.normalisations)
            u.normalisations.push_back({n.branchesRelSigma, n.linesRelSigma, n.modeRelSigma});
        for (const DecayBranch& b : decay.branches) u.branches.push_back({b.endpointSigmaMeV, b.ratioSigmaPercent, b.normalisation});
        for (const DecayLine& l : decay.lines) u.lines.push_back({kUnknownSigma, l.ratioSigmaPercent, l.normalisation});
        e.uncertainties = std::move(u);
    }
    if (decay.choices.shapes != PhysicsChoices{}.shapes) e.shapePolicy = decay.choices.shapes;
    if (decay.choices.exchange != PhysicsChoices{}.exchange) e.exchange = decay.choices.exchange;
    if (decay.fromLibrary())
        e.dataSet = DataSetOrigin{decay.dataSet, decay.mode,
                                  std::isfinite(decay.coveredPercent) ? decay.coveredPercent : 100.0};
    return e;
}

}  // namespace kestrel
