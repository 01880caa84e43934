#include "library/nuclide_library.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <tuple>

#include "calc/compute_sheet.h"
#include "decay/decay_build.h"
#include "solver/decimal_text.h"
#include "common/program_state.h"
#include "common/sheet.h"

namespace kestrel {
namespace {

// The daughter must live this many times shorter than its parent to count as in equilibrium.
constexpr double kSecularHalfLifeRatio = 100.0;
// A chain ends at its first nuclide living this long or longer (210-Pb after 226-Ra, 228-Th after
// 228-Ra): its own activity takes years to grow into equilibrium, so a source holds it in any share.
constexpr double kLongLivedSeconds = 365.25 * 24 * 3600;
// Rows weaker than this add nothing a graph could show; like the rows beyond the sheet's limit,
// they are left out and counted in the remainder (the data file drops lines below it already).
constexpr double kNegligiblePercent = 0.001;

std::string lowered(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (c != '-' && c != ' ' && c != '_' && c != '\t')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool allLetters(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "99m-Tc" -> {"99m", "Tc"}: the mass part (with its isomer mark) and the element symbol.
std::pair<std::string_view, std::string_view> nameParts(std::string_view name)
{
    const auto dash = name.find('-');
    if (dash == std::string_view::npos) return {name, {}};
    return {name.substr(0, dash), name.substr(dash + 1)};
}

std::string formatted(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// A sum of left-out percentages, to two figures and never in exponent form ("100", "0.22").
std::string sumText(double percent)
{
    if (percent >= 10.0) return formatted("%.0f", percent);
    if (percent >= 1e-4) return formatted("%.2g", percent);
    return "< 0.0001";
}

LocalText libraryText(const char* source, std::vector<std::string> values = {})
{
    return {"NuclideLibrary", source, std::move(values)};
}

// What the notes say of the rows of one kind the sheet does not take.
struct RowNotes {
    const char* tooEnergetic;  // %1 the limit in MeV, %2 how many rows, %3 their sum in %
    const char* beyondSheet;  // %1 how many rows, %2 their sum in %
};
const RowNotes kBetaNotes{QT_TRANSLATE_NOOP("NuclideLibrary", "β線: %1 MeV を超える %2 本 (合計 %3 %) を除外"),
                          QT_TRANSLATE_NOOP("NuclideLibrary", "β線: シートの外に %1 本, 合計 %2 %")};
const RowNotes kLineNotes{QT_TRANSLATE_NOOP("NuclideLibrary", "内部転換電子: %1 MeV を超える %2 本 (合計 %3 %) を除外"),
                          QT_TRANSLATE_NOOP("NuclideLibrary", "内部転換電子: シートの外に %1 本, 合計 %2 %")};

// A row of the data as the library takes it: its values already those its text reads as.
struct Row {
    double energyKeV = 0.0;
    double percentPerDecay = 0.0;
    std::string nuclide;  // the data set it comes from
    std::string shell;
    double energySigmaKeV = kUnknownSigma;
    double percentSigma = kUnknownSigma;  // the row's own part; the data set's normalisation apart
    int normalisation = -1;  // which data set's
    LineKind kind = LineKind::Conversion;  // lines only
    Transition nucleus{};  // branches only: the data set's decay
};

double sumOf(const std::vector<Row>& rows)
{
    double sum = 0.0;
    for (const Row& r : rows) sum += r.percentPerDecay;
    return sum;
}

// A percentage as the sheet holds it: the data's own decimals, a scaled one to six figures (the
// digits of a product beyond the data's mean nothing).
double sheetPercent(double percent) { return roundedDecimal(percent, 6); }

// The rows of one data set, scaled by how often it decays per decay of the first (its share of a
// chain), every kind of line; its notes.
void offerDataSet(const EvaluatedNuclide& n, double scale, int normalisation, std::vector<Row>& branches,
                  std::vector<Row>& lines, std::vector<LocalText>& notes)
{
    for (const auto& b : n.branches)
        if (b.endpointKeV > 0.0 && b.percentPerDecay > 0.0)
            branches.push_back({b.endpointKeV, sheetPercent(b.percentPerDecay * scale), n.name, {}, b.endpointSigmaKeV,
                                b.percentSigma * scale, normalisation, LineKind::Conversion, transitionOf(n)});
    for (const auto& l : n.lines)
        if (l.energyKeV > 0.0 && l.percentPerDecay > 0.0)
            lines.push_back({l.energyKeV, sheetPercent(l.percentPerDecay * scale), n.name, l.label, kUnknownSigma,
                             lineSigma(l) * scale, normalisation, l.kind, {}});
    for (const auto& note : n.notes) notes.push_back(dataNoteText(n.name, note));
}

// Rows above the energies the program computes are left out, and the user told so.
void leaveOutAboveRange(std::vector<Row>& rows, const RowNotes& what, std::vector<LocalText>& notes)
{
    std::vector<Row> tooEnergetic;
    std::erase_if(rows, [&](const Row& r) {
        const bool drop = energyAboveLimit(r.energyKeV / 1000.0);  // the sheet would refuse it
        if (drop) tooEnergetic.push_back(r);
        return drop;
    });
    if (!tooEnergetic.empty())
        notes.push_back(libraryText(what.tooEnergetic, {limitText(kMaxEnergyMeV, 0), std::to_string(tooEnergetic.size()),
                                                        sumText(sumOf(tooEnergetic))}));
}

// The rows the sheet takes (the `limit` most intense of those above 0.001 %; at least `least` of
// them, weak or not) and the rest, each by energy.
std::pair<std::vector<Row>, std::vector<Row>> splitForSheet(std::vector<Row> rows, std::size_t limit, std::size_t least)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.percentPerDecay > b.percentPerDecay; });
    std::size_t keep = std::min(limit, rows.size());
    while (keep > least && rows[keep - 1].percentPerDecay < kNegligiblePercent) --keep;
    std::vector<Row> rest(rows.begin() + static_cast<std::ptrdiff_t>(keep), rows.end());
    rows.resize(keep);
    const auto byEnergy = [](const Row& a, const Row& b) { return a.energyKeV < b.energyKeV; };
    std::stable_sort(rows.begin(), rows.end(), byEnergy);
    std::stable_sort(rest.begin(), rest.end(), byEnergy);
    return {std::move(rows), std::move(rest)};
}

std::string shortestText(double value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

}  // namespace

std::vector<std::size_t> nuclidesNamed(const NuclideTable& table, std::string_view text)
{
    const std::string query = lowered(text);
    std::vector<std::size_t> named;
    if (query.empty() || allLetters(query) || allDigits(query)) return named;
    for (std::size_t i = 0; i < table.nuclides.size(); ++i) {
        const auto [mass, symbol] = nameParts(table.nuclides[i].name);
        const std::string massKey = lowered(mass);
        const std::string symbolKey = lowered(symbol);
        if (massKey + symbolKey == query || symbolKey + massKey == query) named.push_back(i);
    }
    return named;
}

std::vector<std::size_t> searchNuclides(const NuclideTable& table, std::string_view text)
{
    const std::string query = lowered(text);
    std::vector<std::size_t> exact;
    std::vector<std::size_t> prefix;
    if (query.empty()) return exact;
    const bool letters = allLetters(query);
    const bool digits = allDigits(query);
    for (std::size_t i = 0; i < table.nuclides.size(); ++i) {
        const EvaluatedNuclide& n = table.nuclides[i];
        const auto [mass, symbol] = nameParts(n.name);
        const std::string massKey = lowered(mass);
        const std::string symbolKey = lowered(symbol);
        if (letters) {
            if (symbolKey == query) exact.push_back(i);
            continue;
        }
        if (digits) {
            if (std::to_string(n.a) == query) exact.push_back(i);
            continue;
        }
        const std::string keys[] = {massKey + symbolKey, symbolKey + massKey};
        if (keys[0] == query || keys[1] == query)
            exact.push_back(i);
        else if (keys[0].starts_with(query) || keys[1].starts_with(query))
            prefix.push_back(i);
    }
    std::vector<std::size_t>& found = exact.empty() ? prefix : exact;
    std::stable_sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
        const auto& x = table.nuclides[a];
        const auto& y = table.nuclides[b];
        return std::tie(x.z, x.a, x.levelKeV) < std::tie(y.z, y.a, y.levelKeV);
    });
    return found;
}

const EvaluatedNuclide* secularDaughter(const NuclideTable& table, const EvaluatedNuclide& parent)
{
    if (!(parent.halfLifeSeconds > 0.0)) return nullptr;
    for (const EvaluatedNuclide* d : betaDaughterDataSets(table, transitionOf(parent))) {
        if (d->levelKeV != 0.0 || d->branches.empty() || !(d->halfLifeSeconds > 0.0)) continue;
        if (d->halfLifeSeconds * kSecularHalfLifeRatio <= parent.halfLifeSeconds) return d;
    }
    return nullptr;
}

bool emitsElectrons(const EvaluatedNuclide& nuclide)
{
    return !nuclide.branches.empty() || std::any_of(nuclide.lines.begin(), nuclide.lines.end(), [](const EvaluatedLine& l) {
               return emitsElectron(l.kind) && l.percentPerDecay > 0.0;
           });
}

std::vector<ChainMember> decayChain(const NuclideTable& table, const EvaluatedNuclide& head)
{
    std::vector<ChainMember> members{{&head, 1.0}};
    if (!(head.halfLifeSeconds > 0.0)) return members;
    // Nuclides by (Z, A), each with how often it decays per decay of the head; a nuclide's data sets
    // (one per mode) share its decays as their branchings say, so each is taken at the nuclide's
    // rate. Every step lowers A (α) or keeps it and moves Z one way (β), so taking the nuclides by
    // A downwards and by the order the steps reach them sums every path into a nuclide before it
    // passes its own decays on.
    struct Nuclide {
        int z, a;
        double rate;
    };
    std::vector<Nuclide> queue;
    const auto reach = [&](int z, int a, double rate) {
        for (Nuclide& n : queue)
            if (n.z == z && n.a == a) {
                n.rate += rate;
                return;
            }
        queue.push_back({z, a, rate});
    };
    const auto passOn = [&](const EvaluatedNuclide& d, double rate) {
        reach(d.daughterZ, daughterMassNumber(d), rate * d.modeBranchingPercent / 100.0);
    };
    passOn(head, 1.0);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        // The heaviest of those left goes first.
        std::stable_sort(queue.begin() + static_cast<std::ptrdiff_t>(next), queue.end(),
                         [](const Nuclide& x, const Nuclide& y) { return x.a > y.a; });
        const Nuclide n = queue[next];
        std::vector<const EvaluatedNuclide*> sets;
        for (const EvaluatedNuclide& d : table.nuclides)
            if (d.z == n.z && d.a == n.a && d.levelKeV == 0.0) sets.push_back(&d);
        // A stable nuclide (no data set) or a long-lived one ends the chain.
        if (sets.empty() || !(sets.front()->halfLifeSeconds > 0.0) ||
            sets.front()->halfLifeSeconds >= head.halfLifeSeconds || sets.front()->halfLifeSeconds >= kLongLivedSeconds)
            continue;
        for (const EvaluatedNuclide* d : sets) {
            members.push_back({d, n.rate});
            passOn(*d, n.rate);
        }
    }
    return members;
}

LibraryDecay libraryDecayFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, bool withDaughter)
{
    return libraryDecayFor(table, nuclide, withDaughter ? Daughters::Secular : Daughters::None);
}

LibraryDecay libraryDecayFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, Daughters daughters)
{
    LibraryDecay result;
    DecayModel& decay = result.decay;
    std::vector<ChainMember> members{{&nuclide, 1.0}};
    const EvaluatedNuclide* secular = daughters != Daughters::None ? secularDaughter(table, nuclide) : nullptr;
    if (daughters == Daughters::Secular && secular) members.push_back({secular, nuclide.modeBranchingPercent / 100.0});
    if (daughters == Daughters::Chain) members = decayChain(table, nuclide);

    decay.name = nuclide.name;
    if (daughters == Daughters::Secular && secular) decay.name += "+" + secular->name;
    if (daughters == Daughters::Chain && members.size() > 1) decay.name += "+daughters";
    decay.dataSet = decay.name;
    decay.mode = nuclide.mode;
    decay.coveredPercent = nuclide.modeBranchingPercent;
    // The sheet's β mode: an α decay's stand-in is β+, its branches none and its lines the daughter's.
    decay.transition = nuclide.mode == DecayMode::Alpha ? Transition{nuclide.z, nuclide.z - 1, nuclide.a}
                                                        : transitionOf(nuclide);
    result.chain = members;

    std::vector<Row> branches;
    std::vector<Row> lines;
    const auto normalisationOf = [](const EvaluatedNuclide& n) {
        return Normalisation{n.normalisation.branchesSigma, n.normalisation.linesSigma, n.normalisation.modeBranchingSigma};
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        const EvaluatedNuclide& n = *members[i].dataSet;
        Normalisation own = normalisationOf(n);
        // A daughter's rows are scaled by the branchings before it too: the head's joins its own
        // (their correlation with the head's rows is left out).
        if (i > 0) own.modeRelSigma = std::hypot(own.modeRelSigma, nuclide.normalisation.modeBranchingSigma);
        decay.normalisations.push_back(own);
        offerDataSet(n, members[i].rate, static_cast<int>(i), branches, lines, result.dataNotes);
    }
    // In a chain every line names the data set it comes from.
    if (members.size() == 1)
        for (Row& r : lines) r.nuclide.clear();

    const auto electrons = [](const std::vector<Row>& rows) {
        return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return emitsElectron(r.kind); });
    };
    if (branches.empty() && !electrons(lines)) {
        result.refusal = libraryText(QT_TRANSLATE_NOOP(
            "NuclideLibrary", "このデータにはβ線も、内部転換電子・オージェ電子の線もありません (計算する電子がありません)。"));
        return result;
    }
    // The compute command would refuse this sheet; say so before it is filled.
    if (!isComputable(decay.transition)) {
        result.refusal = kUncomputableNucleusMessage;
        return result;
    }
    leaveOutAboveRange(branches, kBetaNotes, result.leftOut);
    {
        // Photons lie off the electron grid; only electron lines above its end are left out.
        std::vector<Row> electronLines, photonLines;
        for (Row& r : lines) (emitsElectron(r.kind) ? electronLines : photonLines).push_back(std::move(r));
        leaveOutAboveRange(electronLines, kLineNotes, result.leftOut);
        lines = std::move(electronLines);
        lines.insert(lines.end(), photonLines.begin(), photonLines.end());
    }
    if (branches.empty() && !electrons(lines)) {
        result.refusal = libraryText(QT_TRANSLATE_NOOP("NuclideLibrary", "β線の分岐がすべて %1 MeV を超えています (計算できるのは %1 MeV まで)。"),
                                     {limitText(kMaxEnergyMeV, 0)});
        return result;
    }

    // The sheet takes the branches its own recognition finds (the nuclide's and its β daughter's)
    // and conversion lines; the rest stays with the library's part.
    const std::string sheetDaughter = secular ? secular->name : std::string();
    std::vector<Row> sheetable, unsheetable;
    for (Row& r : branches)
        (r.nuclide == nuclide.name || r.nuclide == sheetDaughter ? sheetable : unsheetable).push_back(std::move(r));
    std::vector<Row> conversion, otherLines;
    for (Row& r : lines) (r.kind == LineKind::Conversion ? conversion : otherLines).push_back(std::move(r));
    auto [sheetBranches, moreBranches] = splitForSheet(std::move(sheetable), kMaxBetaBranches, 1);
    auto [sheetLines, moreLines] = splitForSheet(std::move(conversion), kMaxConversionLines, 0);
    moreBranches.insert(moreBranches.end(), unsheetable.begin(), unsheetable.end());
    std::stable_sort(moreBranches.begin(), moreBranches.end(),
                     [](const Row& a, const Row& b) { return a.energyKeV < b.energyKeV; });
    for (const auto& [rows, what] : {std::pair{&moreBranches, &kBetaNotes}, {&moreLines, &kLineNotes}})
        if (!rows->empty())
            result.beyondSheet.push_back(libraryText(what->beyondSheet, {std::to_string(rows->size()), sumText(sumOf(*rows))}));
    // Auger electrons, X-rays and γ rays: the library's part, by kind and energy.
    std::stable_sort(otherLines.begin(), otherLines.end(), [](const Row& a, const Row& b) {
        return std::tie(a.kind, a.energyKeV) < std::tie(b.kind, b.energyKeV);
    });
    moreLines.insert(moreLines.end(), otherLines.begin(), otherLines.end());

    result.sheetBranches = sheetBranches.size();
    result.sheetLines = sheetLines.size();
    for (const auto& [rows, origin] : {std::pair{&sheetBranches, RowOrigin::Sheet}, {&moreBranches, RowOrigin::Library}})
        for (const Row& r : *rows) {
            DecayBranch b;
            b.endpointMeV = shiftedDecimal(r.energyKeV, -3);
            b.ratioPercent = r.percentPerDecay;
            b.origin = origin;
            b.source = r.nuclide;
            b.endpointSigmaMeV = r.energySigmaKeV / 1000.0;
            b.ratioSigmaPercent = r.percentSigma;
            b.normalisation = r.normalisation;
            // Beyond the sheet a branch says whose it is; the sheet's are recognised from its nucleus.
            if (origin == RowOrigin::Library) b.dataNucleus = r.nucleus;
            decay.branches.push_back(std::move(b));
        }
    for (const auto& [rows, origin] : {std::pair{&sheetLines, RowOrigin::Sheet}, {&moreLines, RowOrigin::Library}})
        for (const Row& r : *rows) {
            DecayLine l;
            l.kind = r.kind;
            l.source = r.nuclide;
            l.label = r.shell;
            l.energyMeV = shiftedDecimal(r.energyKeV, -3);
            l.ratioPercent = r.percentPerDecay;
            l.origin = origin;
            l.ratioSigmaPercent = r.percentSigma;
            l.normalisation = r.normalisation;
            decay.lines.push_back(std::move(l));
        }
    return result;
}

SheetFill sheetFillFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, bool withDaughter)
{
    return sheetFillFor(table, nuclide, withDaughter ? Daughters::Secular : Daughters::None);
}

SheetFill sheetFillFor(const NuclideTable& table, const EvaluatedNuclide& nuclide, Daughters daughters)
{
    SheetFill fill;
    fill.whole = libraryDecayFor(table, nuclide, daughters);
    const LibraryDecay& whole = fill.whole;
    fill.name = whole.decay.name;
    fill.massNumber = nuclide.a;
    fill.atomicNumber = nuclide.z;
    fill.betaMinus = fill.whole.decay.betaMinus();
    fill.refusal = whole.refusal;
    fill.notes = whole.dataNotes;
    for (const auto* notes : {&whole.leftOut, &whole.beyondSheet}) fill.notes.insert(fill.notes.end(), notes->begin(), notes->end());
    for (std::size_t i = 0; i < whole.sheetBranches; ++i) {
        const DecayBranch& b = whole.decay.branches[i];
        fill.branches.push_back({shiftedDecimal(b.endpointMeV, 3), b.ratioPercent, b.source, {}});
    }
    for (std::size_t i = 0; i < whole.sheetLines; ++i) {
        const DecayLine& l = whole.decay.lines[i];
        fill.lines.push_back({shiftedDecimal(l.energyMeV, 3), l.ratioPercent, l.source.empty() ? nuclide.name : l.source, l.label});
    }
    return fill;
}

std::string megaElectronVoltText(double keV) { return shortestText(shiftedDecimal(keV, -3)); }

std::string percentText(double percent) { return shortestText(percent); }

Sheet sheetOf(const SheetFill& fill)
{
    Sheet sheet;
    sheet.name = fill.name;
    sheet.massNumber = std::to_string(fill.massNumber);
    sheet.atomicNumber = std::to_string(fill.atomicNumber);
    sheet.betaMinus = fill.betaMinus;
    sheet.betaCount = std::to_string(fill.branches.size());
    sheet.conversionCount = std::to_string(fill.lines.size());
    // The texts read back as the very values the decay computes with.
    const DecayModel& decay = fill.whole.decay;
    for (std::size_t r = 0; r < fill.branches.size() && r < sheet.betaRows.size(); ++r)
        sheet.betaRows[r] = {shortestText(decay.branches[r].endpointMeV), shortestText(decay.branches[r].ratioPercent)};
    for (std::size_t r = 0; r < fill.lines.size() && r < sheet.conversionRows.size(); ++r)
        sheet.conversionRows[r] = {shortestText(decay.lines[r].energyMeV), shortestText(decay.lines[r].ratioPercent)};
    return sheet;
}

SheetExtension libraryExtension(const SheetFill& fill, const Sheet& current)
{
    const Sheet filled = sheetOf(fill);
    const bool sameLines = current.conversionCount == filled.conversionCount &&
        std::equal(current.conversionRows.begin(), current.conversionRows.end(), filled.conversionRows.begin(),
                   [](const RowTexts& a, const RowTexts& b) { return a.energy == b.energy && a.ratio == b.ratio; });
    SheetExtension extension = extensionOf(fill.whole.decay, fill.whole.sheetBranches, fill.whole.sheetLines);
    if (!sameLines) extension.lineLabels.clear();
    return extension;
}

std::variant<NuclideTable, LocalText> openNuclideLibrary(const std::string& programFolder)
{
    const auto path = findNuclideDataFile(programFolder);
    if (!path)
        return libraryText(QT_TRANSLATE_NOOP("NuclideLibrary", "核種データファイル %1 が見つかりません。\n探した場所: %2 と %3"),
                           {kNuclideDataFileName, programFolder, programFolder + "/../share/kestrel"});
    auto read = readNuclideTable(*path);
    if (auto* error = std::get_if<NuclideTableError>(&read)) {
        switch (error->kind) {
        case NuclideTableError::Kind::NotRegularFile:
            return libraryText(
                QT_TRANSLATE_NOOP("NuclideLibrary", "核種データファイル %1 が通常のファイルではありません。\n%2"),
                {kNuclideDataFileName, *path});
        case NuclideTableError::Kind::Unreadable:
            return libraryText(QT_TRANSLATE_NOOP("NuclideLibrary", "核種データファイルを読めませんでした。\n%1"), {*path});
        case NuclideTableError::Kind::NoDataSets:
            return libraryText(QT_TRANSLATE_NOOP("NuclideLibrary", "核種データファイルに核種がありません。\n%1"), {*path});
        case NuclideTableError::Kind::Damaged: break;
        }
        LocalText damaged = libraryText(
            QT_TRANSLATE_NOOP("NuclideLibrary", "核種データファイルが壊れています (%1 行目: %3)。\n%2"),
            {std::to_string(error->line), *path});
        damaged.nested.push_back(error->reason);
        return damaged;
    }
    return std::get<NuclideTable>(std::move(read));
}

std::variant<NuclideTable, std::string> loadNuclideLibrary(const std::string& programFolder)
{
    auto opened = openNuclideLibrary(programFolder);
    if (auto* problem = std::get_if<LocalText>(&opened)) return problem->japanese();
    return std::get<NuclideTable>(std::move(opened));
}

}  // namespace kestrel
