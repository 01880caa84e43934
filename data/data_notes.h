#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "translations/local_text.h"

// The notes of the nuclide data file: its generator writes a code and its values
// ("S weak-ce 3 0.0012"), never a sentence, and this one table gives each code its text in the
// user's language (a LocalText of context "NuclideNotes", translated like any other text).
namespace kestrel {

struct DataNote {
    std::string code;  // "weak-ce", "branch-no-intensity", ...
    std::vector<std::string> values;  // as the file writes them, each without blanks
    bool operator==(const DataNote&) const = default;
};

// Whether the file may write this note: a known code with the values it takes. The reader
// refuses any other.
bool isKnownDataNote(std::string_view code, std::size_t valueCount);

// The note as the user reads it, with the data set's name first ("137-Cs: ..."): every note
// speaks of one data set, and a sheet may hold two. A list of energies ("0,646") reads "0, 646".
LocalText dataNoteText(std::string_view dataSetName, const DataNote& note);

// A data set's half-life as the library lists it: the evaluation's text ("30.08 y"), or
// "unknown" in the user's language where the file has none (an empty halfLifeText).
LocalText halfLifeLabel(std::string_view halfLifeText);

}  // namespace kestrel
