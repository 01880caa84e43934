#pragma once
#include <optional>
#include <string>
#include <variant>

#include "decay/decay_report.h"
#include "results/result_reader.h"
#include "translations/local_text.h"

// The decay a result file holds: its rows and the extension after its points, with the shapes
// recognised as the solver recognised them. The results panel, its copy and the status line read it;
// nothing here parses the solver's numbers.
namespace kestrel {

// The rows of a result file (Z, Zd, A and the rows the solver read); none when its nucleus is not
// one the solver computes (the file cannot be the solver's).
std::optional<DecayScheme> schemeOfResult(const ResultRead& read);

// The report of a result file read whole, with the nuclide data found beside the program as the
// solver finds it; or why there is none (a nucleus the solver does not compute, an extension that
// is not the solver's).
std::variant<DecayReport, LocalText> reportResult(const std::string& name, const ResultRead& read,
                                                  const std::string& programFolder);

}  // namespace kestrel
