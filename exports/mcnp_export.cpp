#include <algorithm>
#include <vector>

#include "exports/export_formats.h"
#include "exports/export_messages.h"
#include "exports/export_text.h"
#include "solver/decimal_text.h"

namespace kestrel {
namespace {

constexpr std::size_t kColumns = 80;

// Comment cards: "c " and at most 80 columns, broken at blanks where possible.
void comment(std::string& out, std::string_view text)
{
    const std::string ascii = asciiOnly(text);
    std::string_view rest = ascii;
    const std::size_t room = kColumns - 2;
    do {
        std::size_t take = rest.size();
        if (take > room) {
            const std::size_t blank = rest.rfind(' ', room);
            take = blank != std::string_view::npos && blank > 0 ? blank : room;
        }
        out += "c " + std::string(rest.substr(0, take)) + "\n";
        rest.remove_prefix(take);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    } while (!rest.empty());
}

// A data card of entries, continued on lines that begin with five blanks.
void card(std::string& out, const std::string& head, const std::vector<std::string>& entries)
{
    std::string line = head;
    for (const std::string& entry : entries) {
        if (line.size() + 1 + entry.size() > kColumns) {
            out += line + "\n";
            line = "    ";
        }
        line += " " + entry;
    }
    out += line + "\n";
}

void histogram(std::string& out, int number, const ExportSpectrum& s)
{
    const std::string n = std::to_string(number);
    comment(out, "beta continuum: SI" + n + " bin edges in MeV (the first the lower edge), SP" + n +
                     " particles per decay in each bin");
    std::vector<std::string> edges{"H"};
    for (double edge : s.edgesKeV) edges.push_back(numberText(mevOf(edge)));
    card(out, "SI" + n, edges);
    std::vector<std::string> weights{"D", "0"};
    for (double value : s.binPerDecay) weights.push_back(numberText(value));
    card(out, "SP" + n, weights);
}

// "conversion and Auger lines": the kinds a discrete distribution holds.
std::string kindsOf(const std::vector<ExportLine>& lines)
{
    std::vector<std::string> kinds;
    for (const ExportLine& line : lines) {
        const std::string words(lineKindWords(line.kind));
        if (std::find(kinds.begin(), kinds.end(), words) == kinds.end()) kinds.push_back(words);
    }
    std::string text;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        text += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
    return text + " lines";
}

void discrete(std::string& out, int number, const std::vector<ExportLine>& lines)
{
    const std::string n = std::to_string(number);
    std::string labels;
    for (const ExportLine& line : lines) labels += " " + (line.label.empty() ? std::string("-") : line.label);
    comment(out, kindsOf(lines) + ": SI" + n + " energies in MeV, SP" + n + " particles per decay;" + labels);
    std::vector<std::string> energies{"L"};
    std::vector<std::string> intensities{"D"};
    for (const ExportLine& line : lines) {
        energies.push_back(numberText(mevOf(line.energyKeV)));
        intensities.push_back(numberText(line.perDecay));
    }
    card(out, "SI" + n, energies);
    card(out, "SP" + n, intensities);
}

// One distribution under the source: the continuum or a group of lines, with its particle
// (MCNP6's E electron, F positron, P photon) and its particles per decay.
struct Part {
    std::string particle;
    double perDecay = 0.0;
    std::string what;
    std::vector<ExportLine> lines;  // empty: the continuum
};

}  // namespace

ExportResult mcnpSdefExport(const ExportSpectrum& s, const ExportOptions& options)
{
    if (options.mcnpFirst < 1 || options.mcnpFirst > kMaxMcnpFirst)
        return {{}, exportMessage(ExportMessage::McnpFirstDistribution, {std::to_string(kMaxMcnpFirst)})};
    if (auto empty = nothingToWrite(s, options)) return {{}, *empty};

    std::vector<Part> parts;
    if (s.totals.betaPerDecay > 0.0)
        parts.push_back({s.mode == DecayMode::BetaPlus ? "F" : "E", s.totals.betaPerDecay, "continuum", {}});
    Part electrons{"E", 0.0, "electron lines", {}};
    Part photons{"P", 0.0, "photon lines", {}};
    // A discrete distribution needs weights: lines without particles are left out.
    for (const ExportLine& line : emittedLines(s, options)) {
        Part& part = emitsElectron(line.kind) ? electrons : photons;
        part.lines.push_back(line);
        part.perDecay += line.perDecay;
    }
    for (Part* part : {&electrons, &photons}) {
        // A sum of the data's decimals, to 15 digits: 0.095634, not 0.09563399999999999.
        part->perDecay = roundedDecimal(part->perDecay, 15);
        if (!part->lines.empty()) parts.push_back(std::move(*part));
    }

    const int first = options.mcnpFirst;
    const bool oneParticle =
        std::all_of(parts.begin(), parts.end(), [&](const Part& p) { return p.particle == parts.front().particle; });
    // One distribution; several of one particle under a distribution of distributions; several
    // particles drawn first, each part's energy depending on the part drawn.
    const int last = parts.size() == 1 ? first : oneParticle ? first + static_cast<int>(parts.size())
                                                             : first + 1 + static_cast<int>(parts.size());
    std::vector<std::string> transported;
    for (const char* particle : {"F", "E", "P"}) {
        if (std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.particle == particle; }))
            transported.push_back(particle);
    }
    std::string transports;
    for (std::size_t i = 0; i < transported.size(); ++i)
        transports += (i == 0 ? "" : i + 1 == transported.size() ? " and " : ", ") + transported[i];

    std::string out;
    for (const std::string& line : describeSpectrum(s, EnergyUnit::MeV, options)) comment(out, line);
    comment(out, "MCNP tallies are per source particle: times " + headNumber(particlesPerDecayIn(s, options)) +
                     " they are per decay. A point source at the origin, isotropic (the SDEF defaults).");
    comment(out, (first == last ? "Uses distribution " + std::to_string(first)
                                : "Uses distributions " + std::to_string(first) + " to " + std::to_string(last)) +
                     (first == 1 ? std::string() : " (--mcnp-first " + std::to_string(first) + ")") +
                     "; MODE must transport " + transports + ".");

    const auto write = [&](const Part& part, int number) {
        if (part.lines.empty())
            histogram(out, number, s);
        else
            discrete(out, number, part.lines);
    };
    const std::string d = std::to_string(first);
    if (parts.size() == 1) {
        out += "SDEF PAR=" + parts.front().particle + " ERG=D" + d + "\n";
        write(parts.front(), first);
        return {out, {}};
    }
    std::string shares;
    std::vector<std::string> weights;
    const int sub = oneParticle ? first + 1 : first + 2;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        shares += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i].what + " (" +
            (i == 0 ? "distribution " : "") + std::to_string(sub + static_cast<int>(i)) + ")";
        weights.push_back(numberText(parts[i].perDecay));
    }
    std::vector<std::string> numbers{"S"};
    for (std::size_t i = 0; i < parts.size(); ++i) numbers.push_back(std::to_string(sub + static_cast<int>(i)));
    if (oneParticle) {
        out += "SDEF PAR=" + parts.front().particle + " ERG=D" + d + "\n";
        comment(out, "SI" + d + "/SP" + d + ": " + shares + " by their particles per decay");
        card(out, "SI" + d, numbers);
    } else {
        // The particle drawn first, one entry a part (a particle may come twice), its energy from
        // the part drawn.
        const std::string dependent = std::to_string(first + 1);
        out += "SDEF PAR=D" + d + " ERG=FPAR=D" + dependent + "\n";
        comment(out, "SI" + d + "/SP" + d + ": the particle of the " + shares + ", by their particles per decay");
        std::vector<std::string> particles{"L"};
        for (const Part& part : parts) particles.push_back(part.particle);
        card(out, "SI" + d, particles);
        card(out, "SP" + d, weights);
        card(out, "DS" + dependent, numbers);
        for (std::size_t i = 0; i < parts.size(); ++i) write(parts[i], sub + static_cast<int>(i));
        return {out, {}};
    }
    card(out, "SP" + d, weights);
    for (std::size_t i = 0; i < parts.size(); ++i) write(parts[i], sub + static_cast<int>(i));
    return {out, {}};
}

}  // namespace kestrel
