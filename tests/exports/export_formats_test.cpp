// Every test spectrum through every writer of the export table, read back by a parser of that
// format's grammar; the table itself; what the options change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "exports/export_messages.h"
#include "exports/export_text.h"
#include "exports/format_readers.h"
#include "exports/export_formats.h"
#include "exports/sample_exports.h"
#include "support/whole_file.h"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::function<ExportSpectrum()> make;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{{"Cs137Like", cs137Like},
                                       {"F18Like", f18Like},
                                       {"PositronWithLines", positronWithLine},
                                       {"LinesOnly", linesOnly},
                                       {"Cs137WithPhotons", cs137WithPhotons},
                                       {"PhotonsOnly", photonsOnly}};
    return all;
}

std::vector<std::string> formatNames()
{
    std::vector<std::string> names;
    for (const ExportFormat* format : exportFormats()) names.push_back(format->name);
    return names;
}

constexpr std::uint64_t kParticles = 50'000;

// A folder of its own, so a temporary file left behind would show.
fs::path freshFolder(const std::string& name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / ("exports-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

double energyIn(const ReadBack& rb, double keV) { return rb.mev ? mevOf(keV) : keV; }

bool listsEveryLine(const ExportFormat& format) { return !(format.uses & kChoosesParticles); }

// The lines a file of these options holds, in the spectrum's order.
std::vector<ExportLine> linesHeld(const ExportSpectrum& s, const ExportFormat& format, const ExportOptions& options)
{
    return listsEveryLine(format) ? s.lines : emittedLines(s, options);
}

// Every file names the nuclide, the data source, Kestrel's version, the units, the particles it
// holds and their number per decay, so a user can scale.
void expectHead(const ReadBack& rb, const ExportSpectrum& s, const ExportFormat& format, const ExportOptions& options)
{
    const ExportOptions held = listsEveryLine(format) ? everyParticle(options) : options;
    // An ASCII format writes each other character as '?'.
    EXPECT_TRUE(rb.head.find(s.nuclide) != std::string::npos || rb.head.find(asciiOnly(s.nuclide)) != std::string::npos)
        << rb.head;
    EXPECT_NE(rb.head.find(s.dataSource), std::string::npos) << rb.head;
    EXPECT_NE(rb.head.find("Kestrel " + s.kestrelVersion), std::string::npos) << rb.head;
    EXPECT_NE(rb.head.find(rb.mev ? "MeV" : "keV"), std::string::npos) << rb.head;
    EXPECT_NE(rb.head.find(headNumber(s.totals.electronsPerDecay)), std::string::npos) << rb.head;
    // MCNP's comment cards break long lines: compared without the breaks.
    std::string head = rb.head;
    std::erase(head, '\n');
    std::string particles = heldParticles(s, held);
    EXPECT_NE(head.find(particles), std::string::npos) << particles << "\n" << rb.head;
    if (!listsEveryLine(format))
        EXPECT_NE(head.find(headNumber(particlesPerDecayIn(s, options))), std::string::npos) << rb.head;
}

// The tables come back exactly (shortest round-trip numbers), the continuum's weights add up to
// the beta particles per decay, each line stays one discrete energy with its particle.
void expectTables(const ReadBack& rb, const ExportSpectrum& s, const ExportFormat& format, const ExportOptions& options)
{
    const bool continuum = s.totals.betaPerDecay > 0.0;
    if (continuum || listsEveryLine(format)) {
        ASSERT_EQ(rb.edges.size(), s.edgesKeV.size());
        for (std::size_t i = 0; i < rb.edges.size(); ++i) ASSERT_EQ(rb.edges[i], energyIn(rb, s.edgesKeV[i])) << i;
        ASSERT_EQ(rb.binPerDecay, s.binPerDecay);
        if (listsEveryLine(format)) {
            // Each bin's 1σ as written, and "none given" kept apart from any number.
            ASSERT_EQ(rb.binSigma.size(), s.binPerDecay.size());
            for (std::size_t i = 0; i < rb.binSigma.size(); ++i) {
                const double sigma = i < s.binSigma.size() ? s.binSigma[i] : std::nan("");
                if (std::isnan(sigma))
                    EXPECT_TRUE(std::isnan(rb.binSigma[i])) << "bin " << i << ": " << rb.binSigma[i];
                else
                    EXPECT_EQ(rb.binSigma[i], sigma) << "bin " << i;
            }
            EXPECT_NE(rb.head.find(s.binSigmaNote.empty() ? "no uncertainty given" : s.binSigmaNote), std::string::npos)
                << rb.head;
        }
        double sum = 0.0;
        for (double w : rb.binPerDecay) sum += w;
        EXPECT_NEAR(sum, s.totals.betaPerDecay, 1e-6);
        if (continuum) EXPECT_EQ(rb.betaParticle, betaParticle(s.mode));
    } else {
        EXPECT_TRUE(rb.edges.empty()) << "a continuum without particles";
    }
    const std::vector<ExportLine> lines = linesHeld(s, format, options);
    ASSERT_EQ(rb.lines.size(), lines.size());
    ASSERT_EQ(rb.lineParticles.size(), lines.size());
    // MCNP groups the lines by particle; each comes back once.
    std::multiset<std::tuple<double, double, std::string>> expected, got;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expected.insert({energyIn(rb, lines[i].energyKeV), lines[i].perDecay, std::string(lineParticle(lines[i].kind))});
        got.insert({rb.lines[i].energyKeV, rb.lines[i].perDecay, rb.lineParticles[i]});
        if (listsEveryLine(format)) {
            EXPECT_EQ(rb.lines[i].label, lines[i].label);
            EXPECT_EQ(rb.lines[i].kind, lines[i].kind);
        }
    }
    EXPECT_EQ(got, expected);
}

// The particle list: each line's particles at its exact energy (as stored, a float) with its PDG
// code, the rest within the continuum; the share of the lines and the mean energy within 5 sigma.
void expectSample(const ReadBack& rb, const ExportSpectrum& s, const ExportOptions& options)
{
    ASSERT_EQ(rb.particles.size(), kParticles);
    const int betaPdg = s.mode == DecayMode::BetaPlus ? -11 : 11;
    const std::vector<ExportLine> lines = emittedLines(s, options);
    double total = s.totals.betaPerDecay, linesPerDecay = 0.0;
    double mean = 0.0, square = 0.0;
    for (std::size_t i = 0; i < s.binPerDecay.size(); ++i) {
        const double lo = mevOf(s.edgesKeV[i]), hi = mevOf(s.edgesKeV[i + 1]);
        mean += s.binPerDecay[i] * (lo + hi) / 2.0;
        square += s.binPerDecay[i] * (lo * lo + lo * hi + hi * hi) / 3.0;
    }
    for (const ExportLine& l : lines) {
        mean += l.perDecay * mevOf(l.energyKeV);
        square += l.perDecay * mevOf(l.energyKeV) * mevOf(l.energyKeV);
        total += l.perDecay;
        linesPerDecay += l.perDecay;
    }
    EXPECT_NEAR(total, particlesPerDecayIn(s, options), 1e-9);
    mean /= total;
    const double variance = square / total - mean * mean;

    std::size_t atLines = 0;
    double sampledSum = 0.0;
    std::set<float> continuum;  // uniform within a bin, not stacked on a few values
    const float top = static_cast<float>(mevOf(s.edgesKeV.back()));
    for (const ReadBack::Particle& p : rb.particles) {
        sampledSum += p.energyMeV;
        const ExportLine* line = nullptr;
        for (const ExportLine& l : lines)
            if (p.energyMeV == static_cast<float>(mevOf(l.energyKeV))) line = &l;
        if (line) {
            ++atLines;
            EXPECT_EQ(p.pdg, emitsElectron(line->kind) ? 11 : 22);
        } else {
            EXPECT_EQ(p.pdg, betaPdg);
            EXPECT_GE(p.energyMeV, static_cast<float>(mevOf(s.edgesKeV.front())));
            EXPECT_LE(p.energyMeV, top);
            continuum.insert(p.energyMeV);
        }
    }
    const double n = static_cast<double>(kParticles);
    const double share = linesPerDecay / total;
    EXPECT_NEAR(atLines / n, share, 5.0 * std::sqrt(share * (1.0 - share) / n) + 1.0 / n);
    EXPECT_NEAR(sampledSum / n, mean, 5.0 * std::sqrt(variance / n) + 1e-7 * mean);
    EXPECT_GE(continuum.size(), 0.9 * (n - atLines));
}

class ExportFormats : public ::testing::TestWithParam<std::tuple<Case, std::string, ExportParticles>> {};

TEST_P(ExportFormats, ReadBackGivesTheSpectrum)
{
    const auto& [c, name, particles] = GetParam();
    const ExportFormat& format = *exportFormatNamed(name);
    const ExportSpectrum s = c.make();
    ASSERT_EQ(exportSpectrumFault(s), std::nullopt);
    ExportOptions options;
    options.particles = particles;
    options.count = kParticles;
    options.seed = 20;
    // ctest runs the cases as processes side by side: each in a folder of its own.
    const fs::path folder =
        freshFolder(std::string(c.name) + "-" + name + (particles == ExportParticles::All ? "-all" : "-electrons"));
    const fs::path file = folder / ("out" + format.suffix);
    const ExportFileResult result = writeExportFile(file, s, format, options);
    if (!listsEveryLine(format) && particlesPerDecayIn(s, options) == 0.0) {
        // Photons alone, electrons asked for: nothing to write, and the reason says so.
        EXPECT_EQ(result.refusal, exportMessage(ExportMessage::NoElectrons));
        EXPECT_TRUE(fs::is_empty(folder));
        return;
    }
    ASSERT_TRUE(result.ok()) << result.refusal << " " << int(result.write.error);
    const ReadBack rb = readExportFile(format, file);
    expectHead(rb, s, format, options);
    if (format.uses & kUsesParticleList)
        expectSample(rb, s, options);
    else
        expectTables(rb, s, format, options);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no temporary left";
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ExportFormats,
                         ::testing::Combine(::testing::ValuesIn(cases()), ::testing::ValuesIn(formatNames()),
                                            ::testing::Values(ExportParticles::Electrons, ExportParticles::All)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param) +
                                 (std::get<2>(info.param) == ExportParticles::All ? "_all" : "_electrons");
                         });

TEST(ExportFormatTable, FormatsAreFoundByTheirNames)
{
    std::vector<std::string> names, suffixes;
    for (const ExportFormat* format : exportFormats()) {
        EXPECT_EQ(exportFormatNamed(format->name), format);
        EXPECT_NE(!format->bytes, !format->fill) << format->name << ": one writer";
        EXPECT_TRUE(format->suffix.starts_with(".")) << format->name;
        names.push_back(format->name);
        suffixes.push_back(format->suffix);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"csv", "gps", "mcnp", "mcpl", "json"}));
    EXPECT_EQ(suffixes, (std::vector<std::string>{".csv", ".mac", ".sdef", ".mcpl", ".json"}));
    EXPECT_EQ(exportFormatNamed("CSV"), nullptr);
    EXPECT_EQ(exportFormatNamed("xml"), nullptr);
    EXPECT_EQ(exportFormatsUsing(kUsesParticleList), std::vector<std::string>{"mcpl"});
    EXPECT_EQ(exportFormatsUsing(kUsesMcnpFirst), std::vector<std::string>{"mcnp"});
}

// A format is one row: registered, it is listed, found and written like the others, and taken
// out again, the others stay where they were.
TEST(ExportFormatTable, ANewFormatIsOneRow)
{
    const std::vector<const ExportFormat*> before = exportFormats();
    const ExportFormat& added = registerExportFormat(
        {"nuclide", ".nuc", "Nuclide name", [](const ExportSpectrum& s, const ExportOptions& o) {
             return ExportResult{s.nuclide + (o.gpsAppend ? " appended\n" : "\n"), {}};
         }, {}, {}, kUsesGpsAppend, false});
    EXPECT_EQ(exportFormats().back(), &added);
    EXPECT_EQ(exportFormatNamed("nuclide"), &added);
    EXPECT_EQ(exportFormatsUsing(kUsesGpsAppend), (std::vector<std::string>{"gps", "nuclide"}));
    const fs::path folder = freshFolder("new-format");
    ExportOptions options;
    options.gpsAppend = true;
    ASSERT_TRUE(writeExportFile(folder / "cs.nuc", cs137Like(), added, options).ok());
    EXPECT_EQ(kestrel::testing::readWholeFile(folder / "cs.nuc"), "137-Cs appended\n");
    // A spectrum the check refuses reaches no writer, new or old.
    ExportSpectrum broken = cs137Like();
    broken.z = 0;
    EXPECT_FALSE(writeExportFile(folder / "broken.nuc", broken, added).ok());
    EXPECT_FALSE(fs::exists(folder / "broken.nuc"));

    unregisterExportFormat("nuclide");
    EXPECT_EQ(exportFormats(), before);
    EXPECT_EQ(exportFormatNamed("nuclide"), nullptr);
}

// Quotes, backslashes and control characters escaped, UTF-8 as it is: the name comes back the
// same through a strict parser.
TEST(ExportFormats, JsonEscapesWhatItMust)
{
    ExportSpectrum s = f18Like();
    s.nuclide = "a \"quoted\" \\ name\x01\t\n with β and 𝛽";
    const Json doc = parseJson(jsonExport(s, {}).bytes);
    EXPECT_EQ(doc["nuclide"].text, s.nuclide);
}

// A spectrum the check refuses gives its reason instead of a file, in every format.
TEST(ExportFormats, RefusedSpectrumGivesNoFile)
{
    ExportSpectrum s = cs137Like();
    s.binPerDecay[3] = -1e-9;
    const fs::path folder = freshFolder("refused");
    for (const ExportFormat* format : exportFormats()) {
        const ExportFileResult result = writeExportFile(folder / ("out" + format->suffix), s, *format);
        EXPECT_FALSE(result.refusal.empty()) << format->name;
        if (format->bytes) EXPECT_FALSE(exportSpectrum(s, *format).ok()) << format->name;
    }
    EXPECT_TRUE(fs::is_empty(folder));
}

// A head is for a person: a sum that lost its last bit reads as the sum, while the data keep
// every digit that reads back as the same number.
TEST(ExportFormats, HeadsShowSensibleDigitsAndTheDataAll)
{
    ExportSpectrum s = makeSpectrum("18-F", 9, 18, DecayMode::BetaPlus, {{633.5, 1.0, "allowed"}}, {}, 2.0);
    s.totals.betaPerDecay = 0.999999999999999;
    s.totals.electronsPerDecay = 0.999999999999999;
    ASSERT_EQ(exportSpectrumFault(s), std::nullopt);
    const std::string csv = csvExport(s, {}).bytes;
    EXPECT_NE(csv.find("# electrons and positrons per decay: 1 (beta 1, conversion 0)"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("0.999999999999999"), std::string::npos);
    EXPECT_NE(csv.find("," + numberText(s.binPerDecay[7]) + ","), std::string::npos) << "a bin keeps its digits";
    const Json doc = parseJson(jsonExport(s, {}).bytes);
    EXPECT_EQ(doc["totals"]["betaPerDecay"].number, 1.0);
    EXPECT_EQ(doc["continuum"]["binPerDecay"].items[7].number, s.binPerDecay[7]);
    for (const auto& [value, text] : {std::pair{173.07328147, "173.07328"}, {5.8e-06, "5.8e-06"}, {0.0, "0"},
                                      {1176.0, "1176"}, {1.0000057999999996, "1.0000058"}})
        EXPECT_EQ(headNumber(value), text);
}

// The options that change a source file name themselves in its head, and do what they say: every
// GPS source added to the user's; MCNP's distributions numbered from the first asked for, within
// MCNP's 1 to 999.
TEST(ExportFormats, SourceOptionsDoWhatTheHeadSays)
{
    const fs::path folder = freshFolder("options");
    ExportOptions options;
    options.particles = ExportParticles::All;
    options.gpsAppend = true;
    ASSERT_TRUE(writeExportFile(folder / "a.mac", cs137WithPhotons(), *exportFormatNamed("gps"), options).ok());
    const std::string macro = kestrel::testing::readWholeFile(folder / "a.mac");
    EXPECT_EQ(macro.find("/gps/source/intensity"), std::string::npos);
    EXPECT_NE(macro.find("added to those defined before"), std::string::npos);
    EXPECT_TRUE(readGpsMacro(macro).appends);
    EXPECT_FALSE(readGpsMacro(gpsMacroExport(cs137WithPhotons(), {}).bytes).appends);

    const struct {
        std::function<ExportSpectrum()> make;
        ExportParticles particles;
        int first;
        std::vector<int> numbers;  // the SI cards' numbers
    } mcnp[] = {
        {f18Like, ExportParticles::Electrons, 1, {1}},
        {cs137Like, ExportParticles::Electrons, 7, {7, 8, 9}},
        {positronWithLine, ExportParticles::Electrons, 40, {40, 42, 43}},
        {cs137WithPhotons, ExportParticles::All, 995, {995, 997, 998, 999}},
        {positronWithLine, ExportParticles::All, 995, {995, 997, 998, 999}},
    };
    for (const auto& c : mcnp) {
        options.particles = c.particles;
        options.mcnpFirst = c.first;
        const ExportResult cards = mcnpSdefExport(c.make(), options);
        ASSERT_TRUE(cards.ok()) << c.first;
        EXPECT_EQ(readMcnpCards(cards.bytes).distributions, c.numbers) << c.first;
        const std::string uses = c.numbers.size() == 1
            ? "Uses distribution " + std::to_string(c.first)
            : "Uses distributions " + std::to_string(c.first) + " to " + std::to_string(c.numbers.back());
        EXPECT_NE(cards.bytes.find(uses), std::string::npos) << cards.bytes.substr(0, 1500);
    }
    for (int first : {0, kMaxMcnpFirst + 1, -3}) {
        options.mcnpFirst = first;
        EXPECT_EQ(mcnpSdefExport(cs137Like(), options).error,
                  exportMessage(ExportMessage::McnpFirstDistribution, {std::to_string(kMaxMcnpFirst)}))
            << first;
    }
}

// A script reads the CSV as one table in one call: Python's csv module (as pandas.read_csv(name,
// comment="#") would) finds one header, six fields in every row, every bin and line with its kind.
TEST(ExportFormats, CsvIsOneTableForAScript)
{
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const ExportSpectrum s = cs137WithPhotons();
    const fs::path folder = freshFolder("csv-python");
    ASSERT_TRUE(writeExportFile(folder / "cs137.csv", s, *exportFormatNamed("csv")).ok());
    const std::string script =
        "import csv, sys\n"
        "rows = list(csv.DictReader(l for l in open(sys.argv[1], newline='') if not l.startswith('#')))\n"
        "assert all(None not in r and None not in r.values() for r in rows), 'a row of other fields'\n"
        "kinds = {}\n"
        "for r in rows:\n"
        "    n, s = kinds.get(r['kind'], (0, 0.0))\n"
        "    kinds[r['kind']] = (n + 1, s + float(r['per_decay']))\n"
        "print(','.join(csv.DictReader(l for l in open(sys.argv[1]) if not l.startswith('#')).fieldnames))\n"
        "for k in sorted(kinds): print(k, kinds[k][0], repr(kinds[k][1]))\n";
    std::ofstream(folder / "read.py") << script;
    FILE* run = ::popen(("python3 '" + (folder / "read.py").string() + "' '" + (folder / "cs137.csv").string() + "'")
                            .c_str(),
                        "r");
    ASSERT_NE(run, nullptr);
    std::string out;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;) out.append(buffer, n);
    ASSERT_EQ(::pclose(run), 0) << out;

    std::istringstream lines(out);
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, "kind,low_keV,high_keV,energy_keV,per_decay,label,sigma_per_decay");
    std::map<std::string, std::pair<std::size_t, double>> kinds;
    for (std::string kind; lines >> kind;) lines >> kinds[kind].first >> kinds[kind].second;
    const ExportTotals& t = s.totals;
    const std::map<std::string, std::pair<std::size_t, double>> expected{
        {"beta", {s.binPerDecay.size(), t.betaPerDecay}}, {"ce", {4, t.conversionPerDecay}},
        {"auger", {2, t.augerPerDecay}},                  {"xray", {2, t.xRayPerDecay}},
        {"gamma", {1, t.gammaPerDecay}}};
    ASSERT_EQ(kinds.size(), expected.size()) << out;
    for (const auto& [kind, countAndSum] : expected) {
        EXPECT_EQ(kinds[kind].first, countAndSum.first) << kind;
        EXPECT_NEAR(kinds[kind].second, countAndSum.second, 1e-12) << kind;
    }
}

}  // namespace
}  // namespace kestrel::test
