#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/data_notes.h"
#include "solver/transition.h"
#include "translations/local_text.h"

// Reader of the nuclide data file "nuclides.txt" that tools/make_nuclide_data.py writes from
// evaluated decay data. One record a line, fields separated by blanks, "-" for an unknown number
// (every uncertainty is 1 sigma):
//   N <name> <Z> <A> <levelKeV> <B-|B+|A> <daughterZ> <halfLifeSeconds> <modeBranchingPercent>
//     <meanBetaKeVPerDecay> <halfLifeText...>        starts one data set ("-": no half-life text)
//   U <dHalfLifeSeconds> <dNB/NB> <dNR/NR> <dBR/BR>  right after it: the half-life's and the
//                                                    normalisation's uncertainties
//   B <endpointKeV> <percentPerDecay> <type> <meanKeV> <dEndpointKeV> <dPercent> <dMeanKeV>
//                                                    one beta branch
//   E <shell> <energyKeV> <percentPerDecay> <dPercent> <dPercentCoefficient>
//                                                    one conversion-electron line
//   A <group> <energyKeV> <percentPerDecay> <dPercent>   one group of Auger electrons
//   X <label> <energyKeV> <percentPerDecay> <dPercent>   one X-ray line (or group)
//   G <energyKeV> <percentPerDecay> <dPercent>           one gamma ray
//   S <code> <values...>                                 a note (data/data_notes.h)
// Lines starting with '#' are comments; "# source <text>" names the data's origin, and
// "# checksum <16 hex digits>" as the file's last line seals the bytes before it (see
// readNuclideTableFor).
namespace kestrel {

inline constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

struct EvaluatedBranch {
    double endpointKeV = 0.0;
    double percentPerDecay = 0.0;
    std::string type;  // "A", "1NU", "1U".."4U", "2NU".., "-" when not evaluated
    BetaShape shape = BetaShape::Allowed;
    double meanKeV = 0.0;  // NaN when none
    // 1 sigma, NaN when the evaluation gives none. The percentage's is the branch's own; the
    // normalisation's part, shared by every row of the data set, is NuclideNormalisation's.
    double endpointSigmaKeV = kUnknown;
    double percentSigma = kUnknown;
    double meanSigmaKeV = kUnknown;
};

// Every discrete line of a data set, whatever it emits.
struct EvaluatedLine {
    LineKind kind = LineKind::Conversion;
    // Conversion: the shell, "K", "L", "M", "N+"; Auger: the group, "KLL", "KLX", "KXY", "LMM",
    // "LMX", "LXY", "M"; X-ray: "Ka1", "Ka2", "Ka3", "Kb1", "Kb2", "Kb3", "Kb5", "KO", "Ll", "La",
    // "Ln", "Lb", "Lg", "M"; gamma: empty.
    std::string label;
    double energyKeV = 0.0;
    double percentPerDecay = 0.0;
    // 1 sigma of the line's own intensity, NaN when unknown: of the gamma intensity (gamma and
    // conversion lines), of the vacancies' intensities (Auger and X-ray lines).
    double percentSigma = kUnknown;
    // Conversion lines: the conversion coefficient's part, NaN when the evaluation gives none;
    // 0 for the other kinds.
    double coefficientSigma = 0.0;
};

// The line's whole own uncertainty (both parts of a conversion line together); NaN when a part
// is unknown.
double lineSigma(const EvaluatedLine& line);

// Relative 1-sigma uncertainties of the normalisation, NaN when unknown. They move rows
// together: NB every beta branch and electron capture, NR every gamma and conversion line, BR
// every row of the data set. Auger and X-ray lines follow their vacancies: NB's share from
// capture, NR's from conversion.
struct NuclideNormalisation {
    double branchesSigma = kUnknown;  // dNB / NB
    double linesSigma = kUnknown;  // dNR / NR
    double modeBranchingSigma = kUnknown;  // dBR / BR
};

struct EvaluatedNuclide {
    std::string name;  // "137-Cs", "99m-Tc"
    int z = 0;
    int a = 0;
    double levelKeV = 0.0;
    DecayMode mode = DecayMode::BetaMinus;
    int daughterZ = 0;  // Z + 1, Z - 1, Z - 2 (alpha: the daughter's A is A - 4)
    double halfLifeSeconds = 0.0;  // NaN when none
    double halfLifeSigmaSeconds = kUnknown;
    double modeBranchingPercent = 100.0;
    double meanBetaKeVPerDecay = 0.0;  // NaN when none
    std::string halfLifeText;  // "30.08 y"; empty when none (halfLifeLabel shows it)
    NuclideNormalisation normalisation;
    std::vector<EvaluatedBranch> branches;
    std::vector<EvaluatedLine> lines;
    std::vector<DataNote> notes;
};

struct NuclideTable {
    std::string source;
    std::vector<EvaluatedNuclide> nuclides;
};

// Why a text or a file is refused. `line` is 1-based where the text is at fault (for a text
// without any data set, the line after its last); 0 where the file as a whole is. The reason is
// shown inside the readers' callers' messages, so it is translated with them.
struct NuclideTableError {
    enum class Kind { Damaged, NoDataSets, NotRegularFile, Unreadable };
    int line = 0;
    LocalText reason;
    Kind kind = Kind::Damaged;
};

// Every reader of the file refuses by the same checks, the first fault in the file's order:
//   - records: known kinds only, in a data set, with their fields; a U line right after each data
//     set line and nowhere else; labels and note codes of the known ones with their values; no
//     beta branch in an alpha data set; a data set has a branch, a line or a note (none: it was cut
//     off), and the file ends with a line end (no record cut off);
//   - numbers: finite; Z 0..200, A 1..400 and not below Z, the daughter's Z that of the mode;
//     energies above 0 (levels from 0) and below 100 MeV, a branch's mean below its end point,
//     intensities of branches, conversion and gamma lines and the mode's branching from 0 to
//     100 % per decay (the 0.1 % of the evaluation's rounding above it allowed), of Auger and X-ray
//     lines up to 10000 % (a hundred a decay: a heavy atom's cascade leaves up to 17);
//     uncertainties from 0 within the same ranges;
//   - a data set's branches together at most its share of the decays (modeBranchingPercent), the
//     1 % of the evaluation's rounding allowed: a branch listed twice is refused on its line;
//   - data sets in (Z, A) order, as the bisection below needs, and none listed twice (the same name
//     and mode; an isomer of uncertain level may share its ground state's level);
//   - at least one data set;
//   - a checksum line, where the file ends with one, that matches the bytes before it.
std::variant<NuclideTable, NuclideTableError> parseNuclideTable(std::string_view text);

// Only the data sets of the given (Z, A) pairs. It checks the order of every data set line, the
// records of the asked data sets in full and the checksum line; the records of the others it
// passes over.
std::variant<NuclideTable, NuclideTableError> parseNuclideTableFor(std::string_view text,
                                                                   std::span<const std::pair<int, int>> zaPairs);

inline constexpr const char* kNuclideDataFileName = "nuclides.txt";

// Where a data file of Kestrel is (nuclides.txt, measured_shapes.txt): beside the executable
// (folder given), then <folder>/../share/kestrel/; the first place holding a regular file of that
// name. Where neither does, the first place where something else has that name (a folder, a pipe,
// a device), which the readers then refuse as no regular file; empty when neither place has
// anything of that name.
std::optional<std::string> findDataFile(const std::string& executableFolder, const char* fileName);
std::optional<std::string> findNuclideDataFile(const std::string& executableFolder);

// The whole file in one read, or why not (not a regular file, unreadable); for either data file.
std::variant<std::string, NuclideTableError> readNuclideDataFile(const std::string& path);

// The whole file, parsed: the library's read.
std::variant<NuclideTable, NuclideTableError> readNuclideTable(const std::string& path);

// parseNuclideTableFor on the file at `path`: the solver's start-up path, with the verdict the
// whole read gives. It finds the asked data sets by bisection over the sorted file, reading a few
// 4 kB blocks, and checks what it reads: the records of the asked data sets and of the header,
// the order of the data set lines it meets (among them the neighbours of the asked ones and those
// of the file's first and last block) and the file's last line end. The rest of the file it does
// not parse: it checks the file's checksum line instead, which the generator writes over every
// byte before it, streaming the file through the checksum (its cost grows with the file, a few
// tenths of a millisecond for the shipped one, against tens for parsing it whole). A sealed file is
// the generator's, whose every record the tests check. Where anything is wrong, the checksum
// differs or is missing (a file changed by hand), it reads the whole file and refuses it as
// readNuclideTable does, with the same line and reason, or takes the asked data sets from it.
std::variant<NuclideTable, NuclideTableError> readNuclideTableFor(const std::string& path,
                                                                  std::span<const std::pair<int, int>> zaPairs);

// One line for a message: "<path> の <n> 行目: <reason>", or "<path>: <reason>" for the whole file.
LocalText describeNuclideTableError(const std::string& path, const NuclideTableError& error);

// "1U".."4U" are unique forbidden shapes; every other type is computed with the allowed one.
BetaShape shapeOfType(std::string_view type);

// The decay of a data set: its Z, its daughter's Z and A (the parent's: for a beta decay).
Transition transitionOf(const EvaluatedNuclide& nuclide);

// The daughter's mass number: A, or A - 4 after an alpha decay.
int daughterMassNumber(const EvaluatedNuclide& nuclide);

// The checksum of the data file's bytes, as its last line "# checksum <16 hex digits>" gives it for
// the bytes before that line: 64 bits from four lanes of 8-byte words (the generator computes the
// same). It seals the generator's output against any change, not against someone who recomputes it.
std::string nuclideDataChecksum(std::string_view bytes);

// The β daughter of a decay: the data sets of the daughter nuclide (the decay's daughter Z, the same
// A) that decay in the same mode, ground state first, then by level (the table's order among
// equal levels); none for an alpha decay. The one definition of "the daughter": the branch
// recognition tries each of them, the library's secular equilibrium asks more of it.
std::vector<const EvaluatedNuclide*> betaDaughterDataSets(const NuclideTable& table, const Transition& decay);

}  // namespace kestrel
