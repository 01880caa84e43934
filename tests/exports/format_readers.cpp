/*
 * Reads each export format (CSV table, Geant4 GPS macro, MCNP source cards, MCPL particle file,
 * JSON) back into one ReadBack record, so tests can compare what different formats say about the
 * same spectrum. Each reader splits the bytes into lines or tokens and collects the comment head
 * into rb.head. It fills bin edges, per-bin weights, discrete lines with their particles, or MCPL
 * particles, checking the format's rules with gtest expectations as it goes. Problems are reported
 * through ADD_FAILURE/EXPECT rather than exceptions, so a reader keeps going and returns whatever
 * it gathered. readExportFile picks a reader by the format's name, and readJson runs on a small
 * strict JSON parser defined here.
 */
#include "exports/format_readers.h"

#include "exports/export_text.h"
#include "support/whole_file.h"

#include <gtest/gtest.h>
#include <mcpl.h>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace kestrel::test {
namespace {

// Splits on '\n' only, so a '\r' stays in the line. For example "a\n\nb\n" gives {"a", "", "b"},
// "a\nb" gives {"a", "b"} plus a test failure, and empty input gives no lines.
std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find('\n', start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the last line has no line end";
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits on any run of whitespace through stream extraction; a blank line gives an empty vector.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The whole text as one number, as a C library would read it; anything else fails the test.
double number(const std::string& text)
{
    // from_chars takes no leading '+' or blank, so " 1" fails. "1.5x" fails but still returns 1.5,
    // and text with no number at all leaves 0.0.
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) ADD_FAILURE() << "not a number: '" << text << "'";
    return value;
}

// RFC 4180 fields of one record.
std::vector<std::string> csvFields(const std::string& line)
{
    // Starts with one empty field, so an empty line gives {""} and "a," gives {"a", ""}.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, so the field "a""b" (quoted)
            // reads as a"b.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    EXPECT_FALSE(quoted) << "unclosed quote: " << line;
    return fields;
}

}  // namespace

// The kind a file names a line by ("ce", "auger", "xray", "gamma"); fails the test on any other.
static LineKind kindNamed(const std::string& code)
{
    // Tries the four kinds in turn against lineKindCode. With no match it returns Conversion so
    // the caller can keep reading.
    for (LineKind kind : {LineKind::Conversion, LineKind::Auger, LineKind::XRay, LineKind::Gamma})
        if (code == lineKindCode(kind)) return kind;
    ADD_FAILURE() << "no line kind: " << code;
    return LineKind::Conversion;
}

// Expects '#' head lines, then the exact seven-column header, then every beta or positron bin row,
// then the line rows. Column text is kept as written, in keV.
ReadBack readCsv(const std::string& bytes)
{
    ReadBack rb;
    bool headerRead = false;
    std::string binKind;
    for (const std::string& line : splitLines(bytes)) {
        EXPECT_FALSE(line.empty()) << "one table, no empty line";
        if (line.empty()) continue;
        if (line[0] == '#') {
            EXPECT_FALSE(headerRead) << "the head comes before the table";
            rb.head += line.substr(1) + "\n";
            continue;
        }
        const std::vector<std::string> f = csvFields(line);
        if (!headerRead) {
            EXPECT_EQ(f, (std::vector<std::string>{"kind", "low_keV", "high_keV", "energy_keV", "per_decay", "label",
                                                   "sigma_per_decay"}));
            headerRead = true;
            continue;
        }
        if (f.size() != 7) {
            ADD_FAILURE() << "not seven fields: " << line;
            continue;
        }
        if (f[0] == "beta" || f[0] == "positron") {
            EXPECT_TRUE(rb.lines.empty()) << "the bins come first";
            EXPECT_TRUE(binKind.empty() || binKind == f[0]) << line;
            binKind = f[0];
            EXPECT_EQ(f[3], "") << line;
            EXPECT_EQ(f[5], "") << line;
            const double low = number(f[1]);
            // The first bin's low edge opens the edge list, and each later low must equal the
            // previous high. Rows 0–10 and 10–20 thus give edges {0, 10, 20} for two bins.
            if (rb.edges.empty()) rb.edges.push_back(low);
            EXPECT_EQ(low, rb.edges.back()) << "bins do not join";
            rb.edges.push_back(number(f[2]));
            rb.binPerDecay.push_back(number(f[4]));
            // An empty sigma becomes NaN, so binSigma stays index-aligned with binPerDecay.
            rb.binSigma.push_back(f[6].empty() ? std::nan("") : number(f[6]));
        } else {
            EXPECT_EQ(f[1], "") << line;
            EXPECT_EQ(f[2], "") << line;
            EXPECT_EQ(f[6], "") << "a line has no sigma of its own: " << line;
            const LineKind kind = kindNamed(f[0]);
            // A line row leaves the bin columns empty; its particle follows from whether its kind
            // emits an electron.
            rb.lines.push_back({number(f[3]), number(f[4]), f[5], kind});
            rb.lineParticles.push_back(emitsElectron(kind) ? "e-" : "gamma");
        }
    }
    EXPECT_TRUE(headerRead) << "no table";
    // With no bin rows, binKind stays empty and the particle defaults to "e-".
    rb.betaParticle = binKind == "positron" ? "e+" : "e-";
    return rb;
}

ReadBack readGpsMacro(const std::string& bytes)
{
    // One GPS source as the macro sets it up. configured records that some command touched it, and
    // mono stays -1 when no /gps/ene/mono was given.
    struct Source {
        bool configured = false;
        double intensity = 1.0;
        std::string particle, posType, centre, angType, eneType, histType;
        std::vector<std::pair<double, double>> points;
        double mono = -1.0;
    };
    // Index 0 stands for the source a fresh GPS already holds; commands before any /gps/source/add
    // go to it.
    std::vector<Source> sources(1);  // a new GPS holds one source
    std::size_t current = 0;
    bool intensitySet = false;
    ReadBack rb;
    rb.mev = true;
    for (const std::string& line : splitLines(bytes)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            rb.head += line.substr(1) + "\n";
            continue;
        }
        const std::vector<std::string> w = words(line);
        const std::string& command = w[0];
        const auto args = w.size() - 1;
        if (command == "/gps/source/multiplevertex" && args == 1) {
            EXPECT_EQ(w[1], "false");
            continue;
        }
        // /gps/source/add makes a new source current, with its intensity taken from the argument.
        if (command == "/gps/source/add" && args == 1) {
            sources.push_back({});
            current = sources.size() - 1;
            sources[current].configured = true;
            sources[current].intensity = number(w[1]);
            continue;
        }
        // Every other command applies to the current source and marks it configured.
        Source& s = sources[current];
        s.configured = true;
        if (command == "/gps/source/intensity" && args == 1) {
            EXPECT_EQ(current, 0u) << "the intensity of the first source only";
            s.intensity = number(w[1]);
            intensitySet = true;
        } else if (command == "/gps/particle" && args == 1) {
            s.particle = w[1];
        } else if (command == "/gps/pos/type" && args == 1) {
            s.posType = w[1];
        } else if (command == "/gps/pos/centre" && args == 4) {
            s.centre = w[1] + " " + w[2] + " " + w[3] + " " + w[4];
        } else if (command == "/gps/ang/type" && args == 1) {
            s.angType = w[1];
        } else if (command == "/gps/ene/type" && args == 1) {
            s.eneType = w[1];
            s.points.clear();  // as GPS does when the type is set to User
        } else if (command == "/gps/hist/type" && args == 1) {
            s.histType = w[1];
        } else if (command == "/gps/hist/point" && args == 2) {
            s.points.emplace_back(number(w[1]), number(w[2]));
        } else if (command == "/gps/ene/mono" && args == 2) {
            EXPECT_EQ(w[2], "MeV");
            s.mono = number(w[1]);
        } else {
            ADD_FAILURE() << "not a GPS command this macro should hold: " << line;
        }
    }
    // Appended sources leave the GPS's first one as the user had it; otherwise it is set here.
    rb.appends = !sources.front().configured;
    // When source 0 was never touched, the macro only appends sources, so the untouched one is
    // left out of the checks below.
    if (rb.appends)
        sources.erase(sources.begin());
    else
        EXPECT_TRUE(intensitySet) << "the first source keeps intensity 1";
    for (const Source& s : sources) {
        EXPECT_GT(s.intensity, 0.0);
        EXPECT_EQ(s.posType, "Point");
        EXPECT_EQ(s.centre, "0 0 0 cm");
        EXPECT_EQ(s.angType, "iso");
        // In a User histogram the first point is the lower edge with weight 0, and each later
        // point is a bin's upper edge with its weight. Points (0,0), (0.1,0.3), (0.2,0.2) give
        // edges {0, 0.1, 0.2}, bins {0.3, 0.2} and weight 0.5, which the intensity must equal.
        if (s.eneType == "User") {
            EXPECT_EQ(s.histType, "energy");
            EXPECT_LE(s.points.size(), 1024u) << "Geant4 drops points past 1024";
            EXPECT_GE(s.points.size(), 2u);
            if (s.points.empty()) continue;
            EXPECT_EQ(s.points.front().second, 0.0) << "the first point is the lower edge, weight 0";
            // Several User sources must chain into one continuum: each one's first edge equals the
            // last edge gathered so far.
            if (rb.edges.empty()) rb.edges.push_back(s.points.front().first);
            EXPECT_EQ(s.points.front().first, rb.edges.back()) << "the parts of the continuum do not join";
            double weight = 0.0;
            for (std::size_t i = 1; i < s.points.size(); ++i) {
                EXPECT_GT(s.points[i].first, s.points[i - 1].first);
                rb.edges.push_back(s.points[i].first);
                rb.binPerDecay.push_back(s.points[i].second);
                weight += s.points[i].second;
            }
            EXPECT_NEAR(s.intensity, weight, 1e-12 * weight) << "a source's intensity is its particles per decay";
            // Every User source must carry the same particle, which becomes the beta particle.
            if (!rb.betaParticle.empty()) EXPECT_EQ(s.particle, rb.betaParticle);
            rb.betaParticle = s.particle;
        } else if (s.eneType == "Mono") {
            // A Mono source becomes one line at its energy in MeV, with its intensity as particles
            // per decay.
            rb.lines.push_back({s.mono, s.intensity, ""});
            rb.lineParticles.push_back(s.particle);
        } else {
            ADD_FAILURE() << "a source without an energy type";
        }
    }
    return rb;
}

// Each line must be at most 80 printable ASCII characters and not blank. Lines are "c" comments,
// cards, or continuations starting with five spaces.
ReadBack readMcnpCards(const std::string& bytes)
{
    struct Card {
        std::string name;
        std::vector<std::string> entries;
    };
    std::vector<Card> cards;
    ReadBack rb;
    rb.mev = true;
    for (const std::string& line : splitLines(bytes)) {
        EXPECT_LE(line.size(), 80u) << line;
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "not printable ASCII: " << line;
        EXPECT_FALSE(line.find_first_not_of(' ') == std::string::npos) << "a blank line ends the data block";
        if (line == "c" || line.rfind("c ", 0) == 0) {
            // A comment's text after "c " joins the head, separated by spaces.
            rb.head += (line.size() > 2 ? line.substr(2) : "") + " ";
            continue;
        }
        EXPECT_EQ(line.find_first_of("$&"), std::string::npos) << line;
        std::vector<std::string> w = words(line);
        // Five leading spaces mark a continuation; its words extend the previous card's entries.
        if (line.rfind("     ", 0) == 0) {
            if (cards.empty()) {
                ADD_FAILURE() << "a continuation before any card";
                continue;
            }
            cards.back().entries.insert(cards.back().entries.end(), w.begin(), w.end());
            continue;
        }
        EXPECT_LT(line.find_first_not_of(' '), 5u) << "a card name starts within columns 1-5";
        // The first word is the card name (e.g. "SI12"), and the rest are its entries.
        cards.push_back({w[0], {w.begin() + 1, w.end()}});
    }

    std::map<std::string, std::vector<std::string>> byName;
    for (const Card& c : cards) {
        EXPECT_EQ(byName.count(c.name), 0u) << "card twice: " << c.name;
        byName[c.name] = c.entries;
        // Each SI card's number is recorded, e.g. "SI12" gives 12, then sorted and range-checked.
        if (c.name.rfind("SI", 0) == 0) rb.distributions.push_back(std::stoi(c.name.substr(2)));
    }
    std::sort(rb.distributions.begin(), rb.distributions.end());
    for (int n : rb.distributions) EXPECT_TRUE(n >= 1 && n <= 999) << "MCNP numbers distributions 1 to 999: " << n;
    // Maps the MCNP particle designators used here: E electron, F positron, P photon.
    auto particleOf = [](const std::string& designator) {
        if (designator == "E") return std::string("e-");
        if (designator == "F") return std::string("e+");
        if (designator == "P") return std::string("gamma");
        ADD_FAILURE() << "particle " << designator;
        return designator;
    };
    // A distribution's values by its SI and SP cards, the S kind by its sub-distributions.
    std::function<void(const std::string&, const std::string&, double)> collect =
        [&](const std::string& n, const std::string& particle, double fraction) {
            // byName[] inserts an empty entry for a missing card, so the emptiness asserts catch
            // absent cards. An ASSERT only leaves this lambda.
            const auto& si = byName["SI" + n];
            const auto& sp = byName["SP" + n];
            ASSERT_FALSE(si.empty()) << "no SI" << n;
            ASSERT_FALSE(sp.empty()) << "no SP" << n;
            // In an S distribution the SI entries after "S" are sub-distribution numbers, and the
            // SP entries (no leading option) are their weights. Each sub-distribution is checked
            // against its weight.
            if (si[0] == "S") {
                ASSERT_EQ(si.size(), sp.size() + 1);
                for (std::size_t i = 1; i < si.size(); ++i) collect(si[i], particle, number(sp[i - 1]));
                return;
            }
            // For H and L, SP starts with "D", so sp[i] lines up with si[i].
            ASSERT_EQ(sp[0], "D");
            double sum = 0.0;
            // "SI12 H 0 0.1 0.2" with "SP12 D 0 0.3 0.2" gives edges {0, 0.1, 0.2}, bins {0.3,
            // 0.2} and sum 0.5. The "0" stands for the lower edge and is skipped.
            if (si[0] == "H") {
                ASSERT_EQ(si.size(), sp.size());
                EXPECT_TRUE(rb.edges.empty()) << "one continuum";
                EXPECT_EQ(sp[1], "0") << "a histogram's first SP entry stands for its lower edge";
                for (std::size_t i = 1; i < si.size(); ++i) rb.edges.push_back(number(si[i]));
                for (std::size_t i = 2; i < sp.size(); ++i) rb.binPerDecay.push_back(number(sp[i]));
                for (double w : rb.binPerDecay) sum += w;
                rb.betaParticle = particle;
            } else if (si[0] == "L") {
                ASSERT_EQ(si.size(), sp.size());
                for (std::size_t i = 1; i < si.size(); ++i) {
                    rb.lines.push_back({number(si[i]), number(sp[i]), ""});
                    rb.lineParticles.push_back(particle);
                    sum += rb.lines.back().perDecay;
                }
            } else {
                ADD_FAILURE() << "SI" << n << " option " << si[0];
            }
            // The top-level call passes -1 to skip this check; a sub-distribution's sum must match
            // the weight its S parent gave it.
            if (fraction >= 0.0) EXPECT_NEAR(sum, fraction, 1e-9 * fraction) << "distribution " << n;
        };

    std::map<std::string, std::string> sdef;
    // SDEF entries are key=value pairs, e.g. "ERG=D2" gives sdef["ERG"] = "D2".
    for (const std::string& entry : byName["SDEF"]) {
        const auto eq = entry.find('=');
        if (eq == std::string::npos) {
            ADD_FAILURE() << "SDEF entry " << entry;
            continue;
        }
        sdef[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // PAR=Dn draws the particle from an L list of designators with SP weights. ERG=FPAR=Dm names
    // an S list (DSm) holding one energy distribution per particle. With PAR=D1, "SI1 L E P", "SP1
    // 0.8 0.2" and "DS2 S 3 4", distribution 3 is read as electrons weighing 0.8 and distribution
    // 4 as photons weighing 0.2.
    if (sdef["PAR"].rfind("D", 0) == 0) {
        // The particle drawn first (one entry a part), the energy's distribution depending on it.
        const std::string p = sdef["PAR"].substr(1);
        const std::string erg = sdef["ERG"];
        EXPECT_EQ(erg.rfind("FPAR=D", 0), 0u) << erg;
        if (erg.rfind("FPAR=D", 0) != 0) return rb;
        const std::string dependent = erg.substr(6);
        const auto& si = byName["SI" + p];
        const auto& sp = byName["SP" + p];
        const auto& ds = byName["DS" + dependent];
        EXPECT_GE(si.size(), 3u);
        EXPECT_EQ(sp.size() + 1, si.size());
        EXPECT_EQ(ds.size(), si.size());
        if (si.size() < 3 || sp.size() + 1 != si.size() || ds.size() != si.size()) return rb;
        EXPECT_EQ(si[0], "L");
        EXPECT_EQ(ds[0], "S");
        for (std::size_t i = 1; i < si.size(); ++i) collect(ds[i], particleOf(si[i]), number(sp[i - 1]));
    } else {
        // A single particle, with ERG=Dn naming its distribution directly and no weight to check.
        const std::string erg = sdef["ERG"];
        EXPECT_EQ(erg.rfind("D", 0), 0u) << erg;
        if (erg.rfind("D", 0) != 0) return rb;
        collect(erg.substr(1), particleOf(sdef["PAR"]), -1.0);
    }
    return rb;
}

ReadBack readMcpl(const std::string& bytes, const std::string& scratchFile)
{
    ReadBack rb;
    rb.mev = true;
    {
        // libmcpl opens by path, so the bytes go to a scratch file first. The inner scope closes
        // the stream before the file is opened.
        std::ofstream out(scratchFile, std::ios::binary);
        out << bytes;
    }
    mcpl_file_t file = mcpl_open_file(scratchFile.c_str());
    // The head is the source name followed by each header comment, one per line.
    rb.head = std::string(mcpl_hdr_srcname(file)) + "\n";
    for (unsigned i = 0; i < mcpl_hdr_ncomments(file); ++i) rb.head += std::string(mcpl_hdr_comment(file, i)) + "\n";
    rb.particles.reserve(mcpl_hdr_nparticles(file));
    // Every particle must have weight 1, time 0, start at the origin and have a unit direction.
    // Only pdgcode and kinetic energy are kept.
    while (const mcpl_particle_t* p = mcpl_read(file)) {
        EXPECT_EQ(p->weight, 1.0);
        EXPECT_EQ(p->time, 0.0);
        EXPECT_EQ(p->position[0], 0.0);
        EXPECT_EQ(p->position[1], 0.0);
        EXPECT_EQ(p->position[2], 0.0);
        const double norm = std::hypot(p->direction[0], p->direction[1], p->direction[2]);
        EXPECT_NEAR(norm, 1.0, 1e-6);
        rb.particles.push_back({p->pdgcode, static_cast<float>(p->ekin)});
    }
    // The particles read must match the count the header declares.
    EXPECT_EQ(rb.particles.size(), mcpl_hdr_nparticles(file));
    mcpl_close_file(file);
    std::remove(scratchFile.c_str());
    return rb;
}

// ---- JSON ----

namespace {

// A recursive-descent parser over a borrowed string, so the text must outlive the parser. Errors
// go to fail(), which reports the first one and stops all further parsing.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : t_(text) {}

    Json document()
    {
        Json value = parseValue();
        skipBlanks();
        if (pos_ != t_.size()) fail("text after the value");
        return value;
    }
    bool failed() const { return failed_; }

private:
    void fail(const std::string& why)
    {
        // Only the first error is reported. Moving pos_ to the end makes every loop and take()
        // stop, so the remaining values come back default-constructed.
        if (!failed_) ADD_FAILURE() << "JSON: " << why << " at byte " << pos_;
        failed_ = true;
        pos_ = t_.size();
    }
    void skipBlanks()
    {
        // Skips exactly JSON's four whitespace characters.
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }
    bool take(char c)
    {
        skipBlanks();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Matches at pos_ without skipping blanks; parseValue has already skipped them.
    bool literal(const char* word)
    {
        const std::string w(word);
        if (t_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }

    // Dispatches on the first character. Object members keep their order and may repeat; readJson
    // checks for repeats. null leaves v default-constructed.
    Json parseValue()
    {
        skipBlanks();
        Json v;
        if (pos_ >= t_.size()) {
            fail("end of text");
            return v;
        }
        const char c = t_[pos_];
        if (c == '{') {
            ++pos_;
            v.kind = Json::Kind::Object;
            if (take('}')) return v;
            // Each member is a string key, ':' and a value, repeated while ',' follows. A trailing
            // comma, as in {"a":1,}, fails in parseString on '}'.
            do {
                skipBlanks();
                std::string key = parseString();
                if (!take(':')) fail("':' expected");
                v.members.emplace_back(std::move(key), parseValue());
            } while (take(','));
            if (!take('}')) fail("'}' expected");
        } else if (c == '[') {
            ++pos_;
            v.kind = Json::Kind::Array;
            if (take(']')) return v;
            // A trailing comma in an array fails in parseValue on the ']' that follows.
            do v.items.push_back(parseValue());
            while (take(','));
            if (!take(']')) fail("']' expected");
        } else if (c == '"') {
            v.kind = Json::Kind::String;
            v.text = parseString();
        } else if (literal("true")) {
            v.kind = Json::Kind::Bool;
            v.boolean = true;
        } else if (literal("false")) {
            v.kind = Json::Kind::Bool;
        } else if (literal("null")) {
        } else {
            v.kind = Json::Kind::Number;
            v.number = parseNumber();
        }
        return v;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? and nothing else (no NaN, no Infinity).
    double parseNumber()
    {
        // Checks the grammar first, then converts only the checked span with number(). "-0.5e+3"
        // passes, while ".5" fails; "01" reads as 0 and leaves the "1" for the caller to reject.
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
        if (pos_ < t_.size() && t_[pos_] == '0')
            ++pos_;
        else if (digits() == 0)
            fail("a number expected");
        if (pos_ < t_.size() && t_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) fail("digits after '.'");
        }
        if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
            if (digits() == 0) fail("digits in the exponent");
        }
        if (failed_) return 0.0;
        return number(t_.substr(start, pos_ - start));
    }

    // Standard UTF-8 encoding, one to four bytes by code point range; U+20AC becomes E2 82 AC.
    void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    char32_t hex4()
    {
        if (pos_ + 4 > t_.size()) {
            fail("short \\u escape");
            return 0;
        }
        unsigned value = 0;
        const auto [end, error] = std::from_chars(t_.data() + pos_, t_.data() + pos_ + 4, value, 16);
        if (error != std::errc() || end != t_.data() + pos_ + 4) fail("bad \\u escape");
        pos_ += 4;
        return value;
    }

    std::string parseString()
    {
        std::string out;
        if (pos_ >= t_.size() || t_[pos_] != '"') {
            fail("'\"' expected");
            return out;
        }
        ++pos_;
        while (pos_ < t_.size() && t_[pos_] != '"') {
            // Bytes from 0x20 up are copied as they are, so UTF-8 already in the text passes
            // through unchanged.
            const auto c = static_cast<unsigned char>(t_[pos_++]);
            if (c < 0x20) {
                fail("a raw control character in a string");
                return out;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // A backslash as the last byte ends the loop, and the check below reports the unclosed
            // string.
            if (pos_ >= t_.size()) break;
            const char e = t_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t point = hex4();
                if (point >= 0xD800 && point <= 0xDBFF && literal("\\u"))
                    point = 0x10000 + ((point - 0xD800) << 10) + (hex4() - 0xDC00);
                appendUtf8(out, point);
                break;
            }
            default: fail("unknown escape");
            }
        }
        // On success this consumes the closing quote.
        if (pos_ >= t_.size())
            fail("unclosed string");
        else
            ++pos_;
        return out;
    }

    const std::string& t_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace

// Linear search that returns the first member with the key. A missing key fails the test and
// returns a shared empty value, so chains like doc["a"]["b"] keep going and report each missing
// step.
const Json& Json::operator[](const std::string& key) const
{
    static const Json none;
    for (const auto& [name, value] : members) {
        if (name == key) return value;
    }
    ADD_FAILURE() << "JSON: no member '" << key << "'";
    return none;
}

Json parseJson(const std::string& text)
{
    JsonParser parser(text);
    Json value = parser.document();
    // Any parse error gives a default Json, which readJson's Object check then rejects.
    return parser.failed() ? Json{} : value;
}

// Member names must be unique at the top level. Numbers stay in keV as the JSON gives them, so mev
// is left unset.
ReadBack readJson(const std::string& bytes)
{
    ReadBack rb;
    const Json doc = parseJson(bytes);
    EXPECT_EQ(doc.kind, Json::Kind::Object);
    if (doc.kind != Json::Kind::Object) return rb;
    std::set<std::string> keys;
    for (const auto& [key, value] : doc.members) EXPECT_TRUE(keys.insert(key).second) << "member twice: " << key;
    // The head is rebuilt from the metadata members, with Z and A printed as integers.
    rb.head = doc["generator"].text + " " + doc["kestrelVersion"].text + "\n" + doc["nuclide"].text + " Z " +
        std::to_string(static_cast<int>(doc["Z"].number)) + " A " + std::to_string(static_cast<int>(doc["A"].number)) +
        " " + doc["mode"].text + "\n" + doc["dataSource"].text + "\n" + doc["units"]["energy"].text + " " +
        doc["units"]["intensity"].text + "\n";
    rb.head += "electrons per decay " + numberText(doc["totals"]["electronsPerDecay"].number) + "\n";
    for (const Json& v : doc["continuum"]["edgesKeV"].items) rb.edges.push_back(v.number);
    for (const Json& v : doc["continuum"]["binPerDecay"].items) rb.binPerDecay.push_back(v.number);
    // A null sigma becomes NaN, keeping binSigma aligned with binPerDecay.
    for (const Json& v : doc["continuum"]["binSigma"].items) {
        EXPECT_TRUE(v.kind == Json::Kind::Number || v.kind == Json::Kind::Null) << "a bin's sigma is a number or null";
        rb.binSigma.push_back(v.kind == Json::Kind::Number ? v.number : std::nan(""));
    }
    EXPECT_EQ(rb.binSigma.size(), rb.binPerDecay.size()) << "one sigma a bin";
    EXPECT_EQ(doc["continuum"]["sigmaAbout"].kind, Json::Kind::String);
    rb.head += doc["continuum"]["sigmaAbout"].text + "\n";
    for (const Json& l : doc["lines"].items) {
        const LineKind kind = kindNamed(l["kind"].text);
        rb.lines.push_back({l["energyKeV"].number, l["perDecay"].number, l["label"].text, kind});
        rb.lineParticles.push_back(emitsElectron(kind) ? "e-" : "gamma");
    }
    rb.betaParticle = doc["betaParticle"].text;
    rb.head += doc["particles"].text + "\n";
    return rb;
}

ReadBack readExportFile(const ExportFormat& format, const std::filesystem::path& file)
{
    using Reader = std::function<ReadBack(const std::filesystem::path&)>;
    // Adapts a reader of bytes into a reader of a path by reading the whole file first.
    const auto ofBytes = [](ReadBack (*reader)(const std::string&)) {
        return [reader](const std::filesystem::path& f) { return reader(testing::readWholeFile(f)); };
    };
    // Built once. The key is the format's name, and an unknown name fails the test with an empty
    // ReadBack.
    static const std::map<std::string, Reader> readers{
        {"csv", ofBytes(readCsv)},
        {"gps", ofBytes(readGpsMacro)},
        {"mcnp", ofBytes(readMcnpCards)},
        {"json", ofBytes(readJson)},
        // libmcpl reads files only: a copy of its own, which the reader removes.
        {"mcpl", [](const std::filesystem::path& f) {
             return readMcpl(testing::readWholeFile(f), f.string() + ".readback.mcpl");
         }}};
    const auto reader = readers.find(format.name);
    if (reader == readers.end()) {
        ADD_FAILURE() << "no reader for the format " << format.name;
        return {};
    }
    return reader->second(file);
}

// Runs mcpltool through the shell with the file name in single quotes, reads all its output, and
// requires exit status 0.
std::vector<ReadBack::Particle> listMcplWithTool(const std::string& file)
{
    std::vector<ReadBack::Particle> particles;
    FILE* listing = ::popen(("mcpltool -n -l0 '" + file + "'").c_str(), "r");
    if (!listing) {
        ADD_FAILURE() << "mcpltool does not start";
        return particles;
    }
    std::stringstream text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, listing)) > 0;) text.write(buffer, got);
    EXPECT_EQ(::pclose(listing), 0) << "mcpltool " << file;

    // Rows are read only after a line naming both the pdgcode and ekin[MeV] columns. A row is kept
    // when it starts with an index, a pdgcode and an energy.
    bool columns = false;  // the rows follow the line naming the columns
    for (std::string row; std::getline(text, row);) {
        if (!columns) {
            columns = row.find("pdgcode") != std::string::npos && row.find("ekin[MeV]") != std::string::npos;
            continue;
        }
        std::istringstream fields(row);
        long index = 0;
        int pdg = 0;
        float ekin = 0.0f;
        if (fields >> index >> pdg >> ekin) particles.push_back({pdg, ekin});
    }
    // When no column line appears, the first 200 characters of the output are shown.
    EXPECT_TRUE(columns) << text.str().substr(0, 200);
    return particles;
}

}  // namespace kestrel::test
