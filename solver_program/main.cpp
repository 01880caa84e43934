// sub_Kestrel: reads "B2F.dat" from the working folder, computes the beta and conversion
// electron spectrum and writes the result file named on its first line beside it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <optional>
#include <utility>

#include "data/branch_shapes.h"
#include "decay/decay_build.h"
#include "decay/decay_report.h"
#include "files/atomic_file.h"
#include "formats/input_sheet.h"
#include "formats/result_file.h"
#include "solver/beta_emission.h"

namespace {

using namespace kestrel;

const std::string kInputName(kInputFileName);
constexpr std::size_t kMaxInputBytes = 1 << 20;

enum ExitStatus : int {
    kSuccess = 0,
    kBadInput = 1,  // B2F.dat missing, unreadable or invalid
    kCannotWrite = 2,  // the result could not be written
    kBadArguments = 3,
    kInternalFailure = 4,
    kBadNuclideData = 5,  // nuclides.txt damaged, unreadable or not a regular file
    kNoNumbers = 6,  // --report: the result is written, but the decay gives no numbers to report
};

// The help, with the contract's values filled in where it names them.
constexpr std::string_view kHelp = R"(Usage: sub_Kestrel [--report] [--shapes measured|evaluation] [--exchange on|off] | --help

Reads "{input}" from the current folder and writes the electron spectrum to the file
named on its first line, in the same folder.

{input}, one value per line (CR LF or LF):
  result file name, Z of the parent, Z of the daughter (Z+1: beta-minus, Z-1: beta-plus),
  mass number A, number of beta branches NB (at most {branches}), then per branch the end-point
  energy (MeV, at most {energy}) and the emission ratio (% per decay), then the number of
  conversion lines NC (at most {lines}), then per line its energy (MeV) and ratio (%).
  A count selects rows 1, 2, ... up to the count (2.5 -> 2 rows, negative -> none).

Result file (LF line ends, shortest round-trip numbers):
  Z, Zd, A, NB on their own lines; NB lines "energy,ratio"; NC; NC lines "energy,ratio";
  {points} lines "energy,value": energy 2k keV in MeV ({width} ... {last}), value the mean of dN/dE
  over [2k-1, 2k+1] keV in electrons per MeV per decay. Each branch has the allowed
  Gamow-Teller shape with Coulomb, finite-size, screening, exchange, radiative and recoil
  corrections, times C_L(W) for a unique forbidden branch (1U .. 4U), normalised to its
  ratio; a conversion line adds ratio/100/{width} to the point holding its energy. The
  result is written under a temporary name and renamed.

Shapes: a branch whose end point lies within max(3 keV, 0.5 %) of an evaluated branch of
the parent (same Z and A; {data} beside the program) takes its type; one that matches
only a branch of the beta daughter (same A, the daughter's Z: a source in equilibrium) is
computed as the daughter's, with its charge. A branch of that nucleus within the same
tolerance of a row of {measured} (beside the program) takes the row's measured
shape factor, before its evaluated type. Anything else is allowed.

After the conversion lines, optional sections, each at most once and in this order (the
result file repeats them after its points):
  shapes            one line per beta branch of the sheet: auto, allowed, measured, 1U .. 4U
                    (exact words); sets the shape, not the nucleus
  branches <n>      n further beta branches: <end point MeV> <ratio %> <shape word>
  lines <n>         n further lines: <kind> <source> <label> <energy MeV> <ratio %>,
                    kind ce, auger, xray or gamma (photons are not in the electron spectrum),
                    source and label "-" where there is none
  line-labels       one line "<source> <label>" per conversion line of the sheet
  data-set <name> <beta-|beta+|alpha> <covered %>
                    the library data set the rows come from
Nothing else may follow the conversion lines. A damaged {data} or {measured}
is refused with its line. Without {data} (neither beside the program nor in
../share/kestrel) no type is recognised; without {measured}, no measured factor.

  --shapes measured|evaluation
             where a branch's shape comes from when nothing sets it: the measured shape
             factors before the evaluated type (the default), or the evaluated type alone;
             chooses over the file's shape-policy section
  --exchange on|off
             the atomic exchange effect (on by default); chooses over the file's section
  --report   also print per branch (the sheet's, then the further ones) "branch <i> endpoint_keV <E0> intensity_pct <I>
             mean_keV <mean> shape <allowed|1U|2U|3U|4U|measured> from <table|file|default>"
             (a measured one adds its nuclide and reference in brackets), then
             "electrons_per_decay <total>"; when the shapes were looked for without
             {measured}, then "{noMeasured}";
             without {data}, last "{noData}".

Exit status: 0 done; 1 {input} missing, unreadable or invalid, or a "measured" branch
without its row in {measured} (nothing written); 2 the result could not be
written (no partial file left; a result file without any write permission is kept, not
replaced); 3 unknown argument; 5 {data} or {measured} damaged, unreadable
or not a regular file (nothing written); 6 with --report: the result is written, but the
decay gives no numbers to report (a negative ratio, an end point below 1 eV), said on
standard error. A spectrum that is not finite (a factor that overflows) is status 1.
)";

// The last lines of --report when the shapes were looked for without a data file.
constexpr const char* kNoMeasuredShapesReport = "measured_shapes none: no measured shape factors";
constexpr const char* kNoNuclideDataReport = "nuclide_data none: auto shapes allowed";

// "2k keV" and "[2k-1, 2k+1]" above describe a grid of 2 keV points.
static_assert(kPointWidthKeV == 2.0, "the help describes the point grid in words");

std::string helpText() {
    const std::pair<std::string_view, std::string> values[] = {
        {"{input}", kInputFileName},
        {"{branches}", std::to_string(kMaxBetaBranches)},
        {"{lines}", std::to_string(kMaxConversionLines)},
        {"{energy}", limitText(kMaxEnergyMeV, 1)},
        {"{points}", std::to_string(kPointCount)},
        {"{width}", formatNumber(kPointWidthMeV)},
        {"{last}", pointEnergyText(kPointCount)},
        {"{noData}", kNoNuclideDataReport},
        {"{noMeasured}", kNoMeasuredShapesReport},
        {"{data}", kNuclideDataFileName},
        {"{measured}", kMeasuredShapesFileName},
    };
    std::string text(kHelp);
    for (const auto& [name, value] : values)
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
            text.replace(at, name.size(), value);
    return text;
}

int fail(int status, const std::string& message) {
    std::cerr << "sub_Kestrel: " << message << '\n';
    return status;
}

// Why the result was not written, in the one line the program shows.
std::string writeFailureText(const WriteResult& result) {
    switch (result.error) {
    case WriteError::ReadOnlyFile: return "the result file is read-only";
    case WriteError::FolderInTheWay: return "a folder has the result's name";
    default: return "cannot write the result: " + std::string(std::strerror(result.systemError));
    }
}

// The folder of the running program, where the nuclide data lies beside it.
std::string programFolder(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path().string();
    return std::filesystem::path(argv0 ? argv0 : "").parent_path().string();
}

// What the command line chose of the physics, over what the file says.
struct Choices {
    std::optional<ShapePolicy> shapes;
    std::optional<bool> exchange;
};

int run(bool report, const Choices& choices, const std::string& folder) {
    // The one place the leftovers of a killed writer (this solver or the program) are cleared.
    removeStaleTemporaries(".");
    // Opening a pipe would wait for a writer that never comes.
    std::error_code statusError;
    const auto input = std::filesystem::status(kInputName, statusError);
    if (std::filesystem::exists(input) && !std::filesystem::is_regular_file(input))
        return fail(kBadInput, kInputName + ": not a regular file");
    std::ifstream in(kInputName, std::ios::binary);
    if (!in) return fail(kBadInput, kInputName + ": cannot open the input file");
    // Read in small steps: a sheet is a few hundred bytes, and zeroing a buffer of the
    // full limit up front cost more than the whole computation of a small sheet.
    std::string bytes;
    char chunk[4096];
    while (bytes.size() <= kMaxInputBytes) {
        in.read(chunk, sizeof chunk);
        if (in.gcount() <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return fail(kBadInput, kInputName + ": cannot read the input file");
    if (bytes.size() > kMaxInputBytes) return fail(kBadInput, kInputName + ": larger than 1 MiB");

    const ParsedInput parsed = parseInputSheet(bytes);
    if (const auto* error = std::get_if<InputError>(&parsed))
        return fail(kBadInput, kInputName + " line " + std::to_string(error->line) + ": " + error->reason.japanese());
    InputSheet sheet = std::get<InputSheet>(parsed);
    if (choices.shapes) sheet.extension.shapePolicy = choices.shapes;
    if (choices.exchange) sheet.extension.exchange = choices.exchange;

    // The nuclide data tells every branch's nucleus, whatever sets its shape; the measured shapes
    // are looked for only where a branch's shape is to be recognised or asked to be measured.
    std::vector<std::optional<BetaShape>> words = sheet.extension.shapes;
    words.resize(sheet.scheme.branches.size());
    for (const ExtraBranch& b : sheet.extension.branches) words.push_back(b.shape);
    const bool recognises = words.empty() || std::any_of(words.begin(), words.end(), [](const auto& shape) { return !shape.has_value(); });
    const bool wantsMeasured = recognises || std::find(words.begin(), words.end(), BetaShape::Measured) != words.end();
    const SheetNuclideData data = nuclideDataFor(folder, nuclidesToRecognise(sheet), wantsMeasured);
    if (data.fault) return fail(kBadNuclideData, data.fault->japanese());
    auto built = decayOfInput(sheet, data.table ? &*data.table : nullptr, data.measured ? &*data.measured : nullptr);
    if (const auto* refused = std::get_if<ShapeRefusal>(&built))
        return fail(kBadInput, kInputName + " line " + std::to_string(refused->line) + ": " + refused->reason.japanese());
    const DecayModel& decay = std::get<DecayModel>(built);
    const DecayScheme scheme = electronScheme(decay);
    const SpectrumPoints points = computeSpectrum(scheme);
    // A result file holds numbers only; a factor that overflows must not leave "inf" in it.
    if (!std::all_of(points.begin(), points.end(), [](double p) { return std::isfinite(p); }))
        return fail(kBadInput, nonFiniteResultText().japanese());
    const WriteResult written = writeFileAtomically(sheet.resultFileName, formatResult(sheet, points));
    if (!written.ok()) return fail(kCannotWrite, sheet.resultFileName + ": " + writeFailureText(written));

    if (report) {
        const DecayReport numbers = reportOf(decay);
        if (const auto fault = decayNumbersFault(numbers)) return fail(kNoNumbers, fault->japanese());
        const DecaySummary& summary = numbers.summary;
        for (std::size_t i = 0; i < scheme.branches.size(); ++i) {
            const BetaBranch& b = scheme.branches[i];
            // Printed on the micro-keV grid the MeV value was written on (18.6, not 18.599999999999998).
            const double shownKeV =
                std::abs(b.endpointMeV) < 1e3 ? std::round(b.endpointMeV * 1e9) / 1e6 : b.endpointMeV * 1000.0;
            std::cout << "branch " << i + 1 << " endpoint_keV " << formatNumber(shownKeV) << " intensity_pct "
                      << formatNumber(b.ratioPercent) << " mean_keV " << formatNumber(summary.branches[i].meanKeV)
                      << " shape " << shapeReportText(decay.branches[i].shape) << '\n';
        }
        std::cout << "electrons_per_decay " << formatNumber(summary.particlesPerDecay) << '\n';
        if (recognises && !data.measured) std::cout << kNoMeasuredShapesReport << '\n';
        if (recognises && !data.table) std::cout << kNoNuclideDataReport << '\n';
    }
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    bool report = false;
    Choices choices;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << helpText();
            return kSuccess;
        }
        if (argument == "--report") {
            report = true;
            continue;
        }
        if ((argument == "--shapes" || argument == "--exchange") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (argument == "--shapes" && (value == "measured" || value == "evaluation")) {
                choices.shapes = value == "evaluation" ? ShapePolicy::Evaluation : ShapePolicy::Measured;
                continue;
            }
            if (argument == "--exchange" && (value == "on" || value == "off")) {
                choices.exchange = value == "on";
                continue;
            }
            return fail(kBadArguments, std::string(argument) + " does not take '" + std::string(value) + "' (see --help)");
        }
        return fail(kBadArguments, "unknown argument '" + std::string(argument) + "' (see --help)");
    }
    try {
        return run(report, choices, programFolder(argc > 0 ? argv[0] : nullptr));
    } catch (const std::exception& e) {
        return fail(kInternalFailure, std::string("internal failure: ") + e.what());
    }
}
