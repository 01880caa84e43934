#pragma once
#include <filesystem>
#include <optional>

#include "translations/local_text.h"

// What an export may not write over. Every export goes through the one writer, which replaces
// whatever file bears the name; these names hold what the program itself reads, and an export
// there would leave it unreadable. The window's and the command line's export commands ask here
// before they write.
namespace kestrel {

enum class ProtectedTarget {
    None,
    ShownResult,  // the result file the spectrum shown was read from (the export would cite itself)
    SavedResult,  // a file the result reader takes for a result: a saved calculation
    SolverInput,  // B2F.dat, the solver's input
};

// Why `target` may not be written by an export, or None. `shownResult` is the result file of the
// spectrum shown (empty: none); names are compared in their folders as the writer meets them, so
// "./137-Cs.csv" and the absolute path are the same file. The target itself is read only when it
// is an existing regular file (or a link to one).
ProtectedTarget protectedTarget(const std::filesystem::path& target, const std::filesystem::path& shownResult = {});

// The refusal in the user's words, naming the file (its bare name).
LocalText protectedTargetText(ProtectedTarget why, const std::filesystem::path& target);

}  // namespace kestrel
