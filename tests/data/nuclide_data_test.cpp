// The nuclide data reader: the generator's fixture output, the shipped file, and refusals of
// damaged text with the line that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include "data/damaged_nuclide_files.h"
#include "data/nuclide_data.h"
#include "support/whole_file.h"

namespace kestrel {
namespace {

NuclideTable parseOk(std::string_view text) {
    auto parsed = parseNuclideTable(text);
    if (const auto* error = std::get_if<NuclideTableError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<NuclideTable>(std::move(parsed));
}

const EvaluatedNuclide* find(const NuclideTable& table, std::string_view name, DecayMode mode) {
    for (const EvaluatedNuclide& n : table.nuclides)
        if (n.name == name && n.mode == mode) return &n;
    return nullptr;
}

TEST(NuclideData, ReadsTheGeneratorFixture) {
    const NuclideTable table = parseOk(testing::readWholeFile(KESTREL_NUCLIDE_FIXTURE));
    EXPECT_EQ(table.source, "ENSDF, NNDC, September 2023, via paceENSDF");
    ASSERT_EQ(table.nuclides.size(), 11u);

    const EvaluatedNuclide* cs = find(table, "137-Cs", DecayMode::BetaMinus);
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->z, 55);
    EXPECT_EQ(cs->a, 137);
    EXPECT_EQ(cs->daughterZ, 56);
    EXPECT_EQ(cs->levelKeV, 0.0);
    EXPECT_DOUBLE_EQ(cs->halfLifeSeconds, 9.486029e8);
    EXPECT_EQ(cs->modeBranchingPercent, 100.0);
    EXPECT_DOUBLE_EQ(cs->meanBetaKeVPerDecay, 187.145);
    EXPECT_EQ(cs->halfLifeText, "30.08 y");
    ASSERT_EQ(cs->branches.size(), 3u);
    EXPECT_EQ(cs->branches[0].endpointKeV, 1176.0);
    EXPECT_EQ(cs->branches[0].type, "2NU");
    EXPECT_EQ(cs->branches[0].shape, BetaShape::Allowed);
    EXPECT_EQ(cs->branches[2].endpointKeV, 514.03);
    EXPECT_EQ(cs->branches[2].percentPerDecay, 94.7);
    EXPECT_EQ(cs->branches[2].shape, BetaShape::Unique1);
    EXPECT_EQ(cs->branches[2].meanKeV, 174.32);
    ASSERT_EQ(cs->lines.size(), 4u);
    EXPECT_EQ(cs->lines[3].shell, "K");
    EXPECT_EQ(cs->lines[3].energyKeV, 624.22);
    EXPECT_EQ(cs->lines[3].percentPerDecay, 7.787);
    EXPECT_TRUE(cs->notes.empty());

    const EvaluatedNuclide* isomer = find(table, "90m-Y", DecayMode::BetaMinus);
    ASSERT_NE(isomer, nullptr);
    EXPECT_EQ(isomer->levelKeV, 682.01);
    EXPECT_EQ(isomer->modeBranchingPercent, 0.0018);

    const EvaluatedNuclide* positron = find(table, "40-K", DecayMode::BetaPlus);
    ASSERT_NE(positron, nullptr);
    EXPECT_EQ(positron->daughterZ, 18);
    EXPECT_EQ(positron->branches.at(0).shape, BetaShape::Unique3);

    // Unknown numbers and a data set with nothing usable keep their notes.
    const EvaluatedNuclide* broken = find(table, "151-Pm", DecayMode::BetaMinus);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->branches.at(0).type, "-");
    EXPECT_TRUE(std::isnan(broken->branches.at(1).meanKeV));
    EXPECT_EQ(broken->notes.size(), 8u);
    EXPECT_EQ(broken->notes.at(1), "終点エネルギーのない分岐を除外 (準位 65.8 keV)");
    const EvaluatedNuclide* empty = find(table, "150-Pm", DecayMode::BetaMinus);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->branches.empty());
    EXPECT_TRUE(std::isnan(empty->meanBetaKeVPerDecay));
    EXPECT_EQ(empty->notes.back(), "使用できるβ線の分岐がありません");
}

TEST(NuclideData, FilteredReadingKeepsOnlyTheAskedNuclides) {
    const std::string text = testing::readWholeFile(KESTREL_NUCLIDE_FIXTURE);
    const NuclideTable all = parseOk(text);
    struct Case {
        std::vector<std::pair<int, int>> pairs;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{{39, 90}}, {"90-Y", "90m-Y"}},
        {{{38, 90}, {39, 90}}, {"90-Sr", "90-Y", "90m-Y"}},
        {{{19, 40}}, {"40-K", "40-K"}},
        {{{55, 136}, {1, 1}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        auto parsed = parseNuclideTableFor(text, c.pairs);
        ASSERT_TRUE(std::holds_alternative<NuclideTable>(parsed));
        const NuclideTable& some = std::get<NuclideTable>(parsed);
        EXPECT_EQ(some.source, all.source);
        ASSERT_EQ(some.nuclides.size(), c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(some.nuclides[i].name, c.names[i]);
            const EvaluatedNuclide* same = find(all, some.nuclides[i].name, some.nuclides[i].mode);
            ASSERT_NE(same, nullptr);
            EXPECT_EQ(some.nuclides[i].branches.size(), same->branches.size());
            EXPECT_EQ(some.nuclides[i].lines.size(), same->lines.size());
            EXPECT_EQ(some.nuclides[i].notes, same->notes);
        }
    }
}

TEST(NuclideData, EveryDataSetOfTheShippedFileParses) {
    const std::string text = testing::readWholeFile(KESTREL_NUCLIDE_DATA);
    const NuclideTable table = parseOk(text);
    EXPECT_EQ(table.source, "ENSDF, NNDC, September 2023, via paceENSDF");
    EXPECT_GT(table.nuclides.size(), 2000u);
    std::set<std::pair<std::string, DecayMode>> seen;
    for (const EvaluatedNuclide& n : table.nuclides) {
        EXPECT_TRUE(seen.insert({n.name, n.mode}).second) << n.name << " twice";
        EXPECT_FALSE(n.branches.empty() && n.notes.empty()) << n.name << " has neither branches nor a reason";
        for (const EvaluatedBranch& b : n.branches)
            EXPECT_TRUE(std::isnan(b.meanKeV) || b.meanKeV < b.endpointKeV) << n.name;
    }
    const std::pair<int, int> caesium[] = {{55, 137}};
    auto some = parseNuclideTableFor(text, caesium);
    ASSERT_TRUE(std::holds_alternative<NuclideTable>(some));
    ASSERT_EQ(std::get<NuclideTable>(some).nuclides.size(), 1u);
    EXPECT_EQ(std::get<NuclideTable>(some).nuclides[0].name, "137-Cs");
}

std::vector<std::string> namesOf(const std::variant<NuclideTable, NuclideTableError>& parsed) {
    std::vector<std::string> names;
    if (const auto* table = std::get_if<NuclideTable>(&parsed))
        for (const EvaluatedNuclide& n : table->nuclides)
            names.push_back(n.name + (n.mode == DecayMode::BetaMinus ? " B- " : " B+ ") +
                            std::to_string(n.branches.size() + n.lines.size() + n.notes.size()));
    else
        names.push_back("error on line " + std::to_string(std::get<NuclideTableError>(parsed).line));
    return names;
}

// The solver's start-up path bisects the file, which relies on the generator's order.
TEST(NuclideData, FileLookupFindsWhatTheWholeTextHas) {
    for (const char* path : {KESTREL_NUCLIDE_FIXTURE, KESTREL_NUCLIDE_DATA}) {
        SCOPED_TRACE(path);
        const std::string text = testing::readWholeFile(path);
        const NuclideTable all = parseOk(text);
        std::vector<std::pair<int, int>> keys;
        for (const EvaluatedNuclide& n : all.nuclides) keys.emplace_back(n.z, n.a);
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << "data sets out of (Z, A) order";
        keys.insert(keys.end(), {{0, 0}, {55, 136}, {200, 400}, {1, 1}});
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (const auto& key : keys) {
            const std::pair<int, int> one[] = {key};
            ASSERT_EQ(namesOf(readNuclideTableFor(path, one)), namesOf(parseNuclideTableFor(text, one)))
                << key.first << " " << key.second;
        }
        const std::pair<int, int> parentAndDaughter[] = {{39, 90}, {38, 90}, {39, 90}};
        EXPECT_EQ(namesOf(readNuclideTableFor(path, parentAndDaughter)),
                  namesOf(parseNuclideTableFor(text, parentAndDaughter)));
        auto fromFile = readNuclideTableFor(path, parentAndDaughter);
        ASSERT_TRUE(std::holds_alternative<NuclideTable>(fromFile));
        EXPECT_EQ(std::get<NuclideTable>(fromFile).source, all.source);
    }
}

// The start-up path reads a data set line's key from its first bytes; a line longer than that,
// with A cut off where those bytes end ("38 9" of "38 90"), must not pass for another key.
TEST(NuclideData, FileLookupReadsALongDataSetLineAsTheWholeTextDoes) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("kestrel-long-line-" + std::to_string(::getpid()) + ".txt");
    const std::pair<int, int> strontium[] = {{38, 90}, {39, 90}};
    for (const char* source : {KESTREL_NUCLIDE_FIXTURE, KESTREL_NUCLIDE_DATA}) {
        SCOPED_TRACE(source);
        std::string text = testing::readWholeFile(source);
        const std::size_t at = text.find("N 90-Sr 38 90 ");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "N 90-Sr" + std::string(85, ' ') + "38 90 ");  // byte 96 of the line falls after "38 9"
        std::ofstream(path, std::ios::binary) << text;
        const std::vector<std::string> expected = namesOf(parseNuclideTableFor(text, strontium));
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(expected.front().rfind("90-Sr ", 0), 0u) << expected.front();
        EXPECT_EQ(namesOf(readNuclideTableFor(path.string(), strontium)), expected);
    }
    fs::remove(path);
}

TEST(NuclideData, FileLookupReportsDamageWithTheFileLine) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("kestrel-damaged-" + std::to_string(::getpid()) + ".txt");
    std::string text = testing::readWholeFile(KESTREL_NUCLIDE_FIXTURE);
    const std::size_t at = text.find("B 514.03 94.7 1U 174.32");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "B 514.x3");
    std::ofstream(path, std::ios::binary) << text;
    const std::pair<int, int> caesium[] = {{55, 137}};
    const auto parsed = readNuclideTableFor(path.string(), caesium);
    ASSERT_TRUE(std::holds_alternative<NuclideTableError>(parsed));
    EXPECT_EQ(std::get<NuclideTableError>(parsed).line, 1 + std::count(text.begin(), text.begin() + at, '\n'));
    fs::remove(path);

    const auto missing = readNuclideTableFor(path.string(), caesium);
    ASSERT_TRUE(std::holds_alternative<NuclideTableError>(missing));
    EXPECT_EQ(std::get<NuclideTableError>(missing).line, 0);
}

// The library reads the whole file, the solver's start-up path a few blocks of it; a damaged file
// gets the same refusal from both, with the line of the whole file.
TEST(NuclideData, DamagedFilesAreRefusedAlikeByTheWholeReadAndTheStartUpPath) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("kestrel-damaged-set-" + std::to_string(::getpid()) + ".txt");
    const std::pair<int, int> caesiumSheet[] = {{55, 137}, {56, 137}};
    for (const testing::DamagedNuclideFile& damaged : testing::damagedNuclideFiles(testing::readWholeFile(KESTREL_NUCLIDE_DATA))) {
        SCOPED_TRACE(damaged.what);
        const auto parsed = parseNuclideTable(damaged.text);
        ASSERT_TRUE(std::holds_alternative<NuclideTableError>(parsed));
        const NuclideTableError& expected = std::get<NuclideTableError>(parsed);
        EXPECT_EQ(expected.line, damaged.line);
        EXPECT_NE(expected.reason.find(damaged.reason), std::string::npos) << expected.reason;
        std::ofstream(path, std::ios::binary) << damaged.text;
        for (const auto& read : {readNuclideTable(path.string()), readNuclideTableFor(path.string(), caesiumSheet)}) {
            ASSERT_TRUE(std::holds_alternative<NuclideTableError>(read));
            const NuclideTableError& error = std::get<NuclideTableError>(read);
            EXPECT_EQ(error.line, expected.line);
            EXPECT_EQ(error.reason, expected.reason);
            EXPECT_EQ(error.kind, expected.kind);
        }
    }
    fs::remove(path);
}

// Neither reader opens what is not a regular file: a pipe would wait for a writer for ever.
TEST(NuclideData, AFolderPipeOrDeviceIsNoRegularFile) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("kestrel-not-a-file-" + std::to_string(::getpid()));
    const fs::path path = folder / kNuclideDataFileName;
    const std::pair<int, int> caesium[] = {{55, 137}};
    const std::function<void()> makers[] = {
        [&] { fs::create_directory(path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [&] { fs::create_symlink("/dev/null", path); },
    };
    for (const auto& make : makers) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        make();
        EXPECT_EQ(findNuclideDataFile(folder.string()), path.string());
        for (const auto& read : {readNuclideTable(path.string()), readNuclideTableFor(path.string(), caesium)}) {
            ASSERT_TRUE(std::holds_alternative<NuclideTableError>(read));
            EXPECT_EQ(std::get<NuclideTableError>(read).kind, NuclideTableError::Kind::NotRegularFile);
            EXPECT_EQ(std::get<NuclideTableError>(read).line, 0);
        }
    }
    fs::remove_all(folder);
}

TEST(NuclideData, AcceptsCrLfBlankLinesAndComments) {
    const NuclideTable table = parseOk(
        "# source somewhere\r\n\r\nN 3-H 1 3 0 B- 2 3.9e8 100 5.68 12.32 y\r\n"
        "B 18.59 100 A 5.68\r\n  \r\nS note with  blanks \r\n");
    EXPECT_EQ(table.source, "somewhere");
    ASSERT_EQ(table.nuclides.size(), 1u);
    EXPECT_EQ(table.nuclides[0].halfLifeText, "12.32 y");
    EXPECT_EQ(table.nuclides[0].notes, std::vector<std::string>{"note with  blanks"});
}

TEST(NuclideData, RefusesDamagedTextWithItsLine) {
    const std::string n = "N 137-Cs 55 137 0 B- 56 9.5e8 100 187 30.08 y\n";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"B 514 94.7 1U 174\n", 1},  // branch before a data set
        {"E K 624 7.8\n", 1},  // line before a data set
        {"S orphan note\n", 1},  // note before a data set
        {"N 137-Cs 55 137 0 B- 56 9.5e8 100 187\n", 1},  // no half-life text
        {"N\n", 1},  // truncated
        {"N 137/Cs 55 137 0 B- 56 9.5e8 100 187 30 y\nB 514 94.7 1U 174\n", 1},  // a name no file may carry
        {std::string("N 137-Cs") + '\0' + "\x01 55 137 0 B- 56 9.5e8 100 187 30 y\nB 514 94.7 1U 174\n", 1},
        {"N 137-Cs 5x 137 0 B- 56 9.5e8 100 187 30 y\n", 1},  // bad Z
        {"N 137-Cs 55 137 0 EC 56 9.5e8 100 187 30 y\n", 1},  // unknown mode
        {"N 137-Cs 55 137 0 B- 54 9.5e8 100 187 30 y\n", 1},  // daughter of the other mode
        {"N 137-Cs 55 137 0 B- 56 9.5e8 101 187 30 y\n", 1},  // branching above 100 %
        {"N 137-Cs 55 137 0 B- 56 nan 100 187 30 y\n", 1},  // not a number
        {n + "B 514 94.7 1U\n", 2},  // missing field
        {n + "B 514 94.7 1U 174 9\n", 2},  // extra field
        {n + "B abc 94.7 1U 174\n", 2},
        {n + "B 0 94.7 1U 174\n", 2},  // no end point
        {n + "B 514 -1 1U 174\n", 2},  // negative intensity
        {n + "B 514 1e999 1U 174\n", 2},  // out of range
        {n + "B 514 inf 1U 174\n", 2},
        {n + "B 514 94.7 1U 174\nE K 624\n", 3},
        {n + "E K 624 7.8x\n", 2},
        {n + "X 1 2 3\n", 2},  // unknown record
        {n + "Bogus\n", 2},
        {n + "B\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parseNuclideTable(c.text);
        ASSERT_TRUE(std::holds_alternative<NuclideTableError>(parsed));
        EXPECT_EQ(std::get<NuclideTableError>(parsed).line, c.line);
        EXPECT_FALSE(std::get<NuclideTableError>(parsed).reason.empty());
    }
    // A view that ends inside a record is read up to its end and no further.
    const std::string whole = n + "B 514 94.7 1U 174\n";
    auto cut = parseNuclideTable(std::string_view(whole).substr(0, whole.size() - 8));
    ASSERT_TRUE(std::holds_alternative<NuclideTableError>(cut));
    EXPECT_EQ(std::get<NuclideTableError>(cut).line, 2);
    // The filtered reader refuses a data set line it cannot place.
    const std::pair<int, int> any[] = {{55, 137}};
    EXPECT_TRUE(std::holds_alternative<NuclideTableError>(parseNuclideTableFor("N 137-Cs x\n", any)));
}

TEST(NuclideData, OnlyUniqueTypesChangeTheShape) {
    const std::pair<const char*, BetaShape> cases[] = {
        {"1U", BetaShape::Unique1}, {"2U", BetaShape::Unique2}, {"3U", BetaShape::Unique3},
        {"4U", BetaShape::Unique4}, {"A", BetaShape::Allowed},  {"1NU", BetaShape::Allowed},
        {"5U", BetaShape::Allowed}, {"-", BetaShape::Allowed},  {"", BetaShape::Allowed},
    };
    for (const auto& [type, shape] : cases) EXPECT_EQ(shapeOfType(type), shape) << type;
}

TEST(NuclideData, FindsTheFileBesideTheProgramThenInShare) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kestrel-nuclides-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "kestrel");
    const std::string bin = (root / "bin").string();
    auto touch = [](const fs::path& p) { std::ofstream(p) << "# source x\n"; };

    EXPECT_FALSE(findNuclideDataFile(bin).has_value());
    // A folder of that name is no file, but it is there: found, for the readers to refuse.
    fs::create_directory(root / "bin" / kNuclideDataFileName);
    EXPECT_EQ(findNuclideDataFile(bin), (root / "bin" / kNuclideDataFileName).string());
    // A regular file in the other place goes first.
    touch(root / "share" / "kestrel" / kNuclideDataFileName);
    EXPECT_EQ(findNuclideDataFile(bin), (root / "share" / "kestrel" / kNuclideDataFileName).string());
    fs::remove(root / "bin" / kNuclideDataFileName);
    touch(root / "bin" / kNuclideDataFileName);
    EXPECT_EQ(findNuclideDataFile(bin), (root / "bin" / kNuclideDataFileName).string());
    fs::remove_all(root);
}

}  // namespace
}  // namespace kestrel
