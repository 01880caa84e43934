#include "data/branch_shapes.h"

#include <charconv>

namespace kestrel {
namespace {

// An end point as the refusal names it, in the sheet's MeV.
std::string megaElectronVolts(double endpointKeV) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, endpointKeV / 1000.0);
    return std::string(buffer, written.ptr);
}

LocalText noMeasuredShape(std::size_t branch, double endpointKeV, const Transition& nucleus, bool tableFound) {
    if (!tableFound)
        return {"BranchShapes",
                QT_TRANSLATE_NOOP("BranchShapes",
                                  "β線 %1 本目 (%2 MeV) は実測シェイプファクターの指定ですが、プログラムと同じ場所にも "
                                  "../share/kestrel にも %3 がありません"),
                {std::to_string(branch + 1), megaElectronVolts(endpointKeV), kMeasuredShapesFileName}};
    return {"BranchShapes",
            QT_TRANSLATE_NOOP("BranchShapes",
                              "β線 %1 本目 (%2 MeV) は実測シェイプファクターの指定ですが、%3 にその行がありません "
                              "(Z %4, A %5, %6, 端点が max(3 keV, 0.5 %) 以内)"),
            {std::to_string(branch + 1), megaElectronVolts(endpointKeV), kMeasuredShapesFileName,
             std::to_string(nucleus.parentZ), std::to_string(nucleus.massNumber),
             decayMode(nucleus) == DecayMode::BetaMinus ? "B-" : "B+"}};
}

}  // namespace

RecognisedBranch recogniseSheetBranch(const NuclideTable* table, const MeasuredShapeTable* measured,
                                      const Transition& sheet, double endpointKeV) {
    RecognisedBranch r;
    r.nucleus = sheet;
    if (table) r = recogniseComputableBranch(*table, sheet, endpointKeV);
    if (measured) {
        if (const MeasuredShapeRow* row = findMeasuredShape(*measured, r.nucleus, endpointKeV)) {
            r.shape = BetaShape::Measured;
            r.source = ShapeSource::Table;
            r.measured = *row;
        }
    }
    return r;
}

std::variant<std::vector<RecognisedBranch>, UnmetShapeRequest> resolveBranchShapes(
    const DecayScheme& scheme, const std::vector<std::optional<BetaShape>>& overrides, const NuclideTable* table,
    const MeasuredShapeTable* measured, ShapePolicy policy) {
    const MeasuredShapeTable* automatic = policy == ShapePolicy::Measured ? measured : nullptr;
    std::vector<RecognisedBranch> shapes;
    for (std::size_t i = 0; i < scheme.branches.size(); ++i) {
        const double endpointKeV = scheme.branches[i].endpointMeV * 1000.0;
        const std::optional<BetaShape> word = i < overrides.size() ? overrides[i] : std::nullopt;
        if (!word) {
            shapes.push_back(recogniseSheetBranch(table, automatic, scheme.transition, endpointKeV));
            continue;
        }
        // The section sets the shape; the nucleus stays the one the evaluated data gives.
        RecognisedBranch r = recogniseSheetBranch(table, nullptr, scheme.transition, endpointKeV);
        r.shape = *word;
        r.source = ShapeSource::File;
        if (*word == BetaShape::Measured) {
            const MeasuredShapeRow* row = measured ? findMeasuredShape(*measured, r.nucleus, endpointKeV) : nullptr;
            if (!row) return UnmetShapeRequest{i, noMeasuredShape(i, endpointKeV, r.nucleus, measured != nullptr)};
            r.measured = *row;
        }
        shapes.push_back(std::move(r));
    }
    return shapes;
}

DecayScheme schemeWithShapes(const DecayScheme& sheetScheme, const std::vector<RecognisedBranch>& shapes) {
    DecayScheme scheme = sheetScheme;
    for (std::size_t i = 0; i < scheme.branches.size() && i < shapes.size(); ++i) {
        scheme.branches[i].shape = shapes[i].shape;
        if (shapes[i].measured) scheme.branches[i].measured = shapes[i].measured->factor;
        if (!(shapes[i].nucleus == scheme.transition)) scheme.branches[i].nucleus = shapes[i].nucleus;
    }
    return scheme;
}

const char* shapeSourceName(ShapeSource source) {
    switch (source) {
    case ShapeSource::Table: return "table";
    case ShapeSource::File: return "file";
    case ShapeSource::Default: break;
    }
    return "default";
}

std::string shapeReportText(const RecognisedBranch& branch) {
    std::string text = std::string(shapeCode(branch.shape)) + " from " + shapeSourceName(branch.source);
    if (branch.measured)
        text += " (" + elementFirstName(branch.measured->nuclide) + ", " + branch.measured->reference + ")";
    return text;
}

SheetNuclideData nuclideDataFor(const std::string& programFolder, const Transition& sheet, bool withMeasuredShapes) {
    const auto pairs = nuclidesToRecognise(sheet);
    return nuclideDataFor(programFolder, std::span<const std::pair<int, int>>(pairs), withMeasuredShapes);
}

SheetNuclideData nuclideDataFor(const std::string& programFolder, std::span<const std::pair<int, int>> zaPairs,
                                bool withMeasuredShapes) {
    SheetNuclideData data;
    if (const auto path = findNuclideDataFile(programFolder)) {
        auto read = readNuclideTableFor(*path, zaPairs);
        if (auto* error = std::get_if<NuclideTableError>(&read)) {
            data.fault = describeNuclideTableError(*path, *error);
            return data;
        }
        data.table = std::get<NuclideTable>(std::move(read));
    }
    if (!withMeasuredShapes) return data;
    auto measured = measuredShapesBeside(programFolder);
    if (auto* fault = std::get_if<LocalText>(&measured)) {
        data.table.reset();
        data.fault = *fault;
        return data;
    }
    data.measured = std::get<std::optional<MeasuredShapeTable>>(std::move(measured));
    return data;
}

}  // namespace kestrel
