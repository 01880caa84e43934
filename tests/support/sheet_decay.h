#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "decay/decay_build.h"
#include "decay/decay_report.h"

namespace kestrel::testing {

// The report of a sheet's rows as the solver computes them without data files (every branch
// allowed on the sheet's nucleus unless a shapes word sets it), its lines named by `labels`.
inline DecayReport reportOfSheet(const std::string& name, const DecayScheme& scheme,
                                 std::vector<std::optional<BetaShape>> words = {},
                                 const std::vector<std::string>& labels = {})
{
    SheetExtension extension;
    extension.shapes = std::move(words);
    if (!extension.shapes.empty()) extension.shapesLine = 1;
    for (const std::string& label : labels) extension.lineLabels.push_back({{}, label});
    return reportOf(std::get<DecayModel>(decayOfSheet(name, scheme, extension, nullptr, nullptr)));
}

}  // namespace kestrel::testing
