// sub_Kestrel as the Kestrel program uses it: started in a folder holding B2F.dat.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/damaged_measured_shape_tables.h"
#include "data/damaged_nuclide_files.h"
#include "support/file_faults.h"
#include "support/whole_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kCaesium =
    "137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n005.60\r\n"
    " 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n";

// Opens in binary mode so the CRLF line ends of a sheet reach the solver unchanged, and truncates
// any earlier file of that name.
void writeFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// std::getline drops the '\n' but keeps any '\r', so a CRLF file's lines would end in '\r'; a
// final newline adds no empty last element.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Exit codes the tests expect: 0 success, 1 a bad or unreadable B2F.dat, 2 a result that cannot be
// written, 3 an unknown argument, 5 a damaged data file; status is -1 when the shell did not exit
// normally.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class SolverProgram : public ::testing::Test {
protected:
    // Two separate folders with random suffixes: folder_ is where the solver runs, and streams_
    // holds its captured output outside it, so the out and err files never show up in
    // folderEntries().
    void SetUp() override {
        std::random_device entropy;
        folder_ = fs::temp_directory_path() / ("kestrel-solver-test-" + std::to_string(entropy()));
        fs::create_directories(folder_);
        streams_ = fs::temp_directory_path() / ("kestrel-solver-streams-" + std::to_string(entropy()));
        fs::create_directories(streams_);
    }
    void TearDown() override {
        // Owner permissions are added back first because AReadOnlyFolderIsReported leaves folder_
        // read-only, and remove_all could not delete its entries otherwise.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder_);
        fs::remove_all(streams_);
    }

    // The shell first changes into folder_, since the solver reads B2F.dat from its working
    // directory; arguments are pasted unquoted, so the shell splits them at blanks.
    Outcome run(const std::string& arguments = "", const std::string& program = SUB_KESTREL_PATH) {
        const std::string command = "cd '" + folder_.string() + "' && '" + program + "' " + arguments + " >'" +
            (streams_ / "out").string() + "' 2>'" + (streams_ / "err").string() + "'";
        // std::system returns a wait status, so the exit code is taken out with WEXITSTATUS only
        // when WIFEXITED holds.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, kestrel::testing::readWholeFile(streams_ / "out"),
                kestrel::testing::readWholeFile(streams_ / "err")};
    }

    // Lists only the top-level names in folder_, so the tests can check that the solver left no
    // extra or temporary files behind.
    std::set<std::string> folderEntries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
    fs::path streams_;
};

TEST_F(SolverProgram, WritesTheResultNamedInTheInput) {
    writeFile(folder_ / "B2F.dat", kCaesium);
    const Outcome outcome = run();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"B2F.dat", "137-Cs.csv"}));

    const std::string text = kestrel::testing::readWholeFile(folder_ / "137-Cs.csv");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<std::string> lines = splitLines(text);
    // Nine header lines (Z, daughter Z, A, branch count, two "energy,intensity" pairs, line count,
    // two pairs), then 3000 points.
    ASSERT_EQ(lines.size(), 9u + 3000u);
    const std::vector<std::string> header(lines.begin(), lines.begin() + 9);
    EXPECT_EQ(
        header,
        (std::vector<std::string>{"55", "56", "137", "2", "0.514,94.4", "1.176,5.6", "2", "0.624,7.8", "0.656,1.4"}));
    double electrons = 0.0;
    // Point k lies at 0.002·k MeV, from 2 keV up to 6 MeV; summing value × 0.002 is a
    // rectangle-rule integral of the spectrum, compared with the 1.092 electrons per decay the
    // report prints.
    for (int k = 1; k <= 3000; ++k) {
        // For k = 1 this is index 9, the first line after the nine-line header.
        const std::string& line = lines[8 + k];
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos) << line;
        EXPECT_DOUBLE_EQ(std::stod(line.substr(0, comma)), 0.002 * k) << line;
        const double value = std::stod(line.substr(comma + 1));
        ASSERT_GE(value, 0.0) << line;
        electrons += value * 0.002;
    }
    // Everything but the sub-keV part of the branches, which is a few per mille.
    EXPECT_LT(electrons, 1.092);
    EXPECT_GT(electrons, 1.092 * 0.99);
    // The last point, at 6 MeV, is written as exactly "6,0".
    EXPECT_EQ(lines.back(), "6,0");
}

// "branch <i> endpoint_keV <E0> intensity_pct <I> mean_keV <mean> shape <shape> from <source>", a
// measured shape followed by " (<nuclide>, <reference>)"
const std::regex kBranchLine(
    R"(branch ([0-9]+) endpoint_keV ([0-9.]+) intensity_pct ([0-9.]+) mean_keV ([0-9.]+) shape (allowed|[1-4]U|measured) from (table|file|default)( \(.+\))?)");

// With --report, stdout has one line per branch and then the electrons_per_decay total, and the
// result file is still written. In kBranchLine, group 2 is the end point, 3 the intensity, 4 the
// mean, 5 the shape, 6 its source and 7 the optional reference.
TEST_F(SolverProgram, ReportsBranchMeansShapesAndElectronsPerDecay) {
    writeFile(folder_ / "B2F.dat", kCaesium);
    const Outcome outcome = run("--report");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = splitLines(outcome.out);
    ASSERT_EQ(lines.size(), 3u) << outcome.out;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, kBranchLine)) << lines[0];
    // The end point is printed in keV: 0.514 MeV becomes "514".
    EXPECT_EQ(match[2], "514");
    EXPECT_EQ(match[3], "94.4");
    // Cs-137's main branch is first-forbidden unique: 173.1 keV (evaluated 174.32 keV without the
    // atomic exchange, which lowers it by 0.9 %; 155.9 keV with the allowed shape).
    EXPECT_NEAR(std::stod(match[4]), 173.1, 0.5);
    EXPECT_EQ(match[5], "1U");
    EXPECT_EQ(match[6], "table");
    ASSERT_TRUE(std::regex_match(lines[1], match, kBranchLine)) << lines[1];
    // Second forbidden non-unique, with its measured shape factor: 271 keV (413 keV allowed).
    EXPECT_EQ(match[5], "measured");
    EXPECT_EQ(match[6], "table");
    EXPECT_EQ(match[7], " (Cs-137, Nucl. Phys. A 112, 156 (1968))");
    EXPECT_NEAR(std::stod(match[4]), 270.8, 0.5);
    EXPECT_EQ(lines[2], "electrons_per_decay 1.092");
    EXPECT_TRUE(fs::exists(folder_ / "137-Cs.csv"));
}

// "auto" keeps the recognised shape and reports it as coming from "table"; an explicit word is
// reported as coming from "file". The cases also show that blanks around a word are trimmed and
// that LF-only lines without a final newline are accepted. The first branch's mean moves from
// 173.1 keV (1U) to 155.9 keV only when it is forced to allowed.
TEST_F(SolverProgram, ShapesSectionOverridesTheRecognisedShape) {
    const struct {
        const char* section;
        const char* first;  // "<shape> from <source>" of branch 1, then of branch 2
        const char* second;
        double firstMeanKeV;
    } cases[] = {
        {"shapes\r\nallowed\r\nauto\r\n", "allowed from file", "measured from table", 155.9},
        {"shapes\r\n auto \r\n2U\r\n", "1U from table", "2U from file", 173.1},
        {"shapes\n1U\n1U", "1U from file", "1U from file", 173.1},
        {"shapes\r\nauto\r\nallowed\r\n", "1U from table", "allowed from file", 173.1},
        {"shapes\r\nauto\r\nmeasured\r\n", "1U from table", "measured from file", 173.1},
    };
    // Each case rewrites B2F.dat and reruns in the same folder, so the result file from the
    // previous case is simply replaced.
    for (const auto& c : cases) {
        writeFile(folder_ / "B2F.dat", kCaesium + c.section);
        const Outcome outcome = run("--report");
        ASSERT_EQ(outcome.status, 0) << c.section << outcome.err;
        const std::vector<std::string> lines = splitLines(outcome.out);
        ASSERT_EQ(lines.size(), 3u) << outcome.out;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[0], match, kBranchLine)) << lines[0];
        EXPECT_EQ(std::string(match[5]) + " from " + std::string(match[6]), c.first) << c.section;
        EXPECT_NEAR(std::stod(match[4]), c.firstMeanKeV, 0.5) << c.section;
        ASSERT_TRUE(std::regex_match(lines[1], match, kBranchLine)) << lines[1];
        EXPECT_EQ(std::string(match[5]) + " from " + std::string(match[6]), c.second) << c.section;
    }
}

TEST_F(SolverProgram, BadShapesSectionIsRefusedWithItsLine) {
    const struct {
        const char* section;
        const char* line;
    } cases[] = {
        {"shapes\r\n5U\r\nauto\r\n", "line 16"},
        {"shapes\r\nauto\r\nunique\r\n", "line 17"},
        {"shapes\r\nauto\r\n", "line 17"},  // one line for two branches
        {"shapes\r\n1u\r\nauto\r\n", "line 16"},
        // Each of these once read as no section at all: the result without 4U, and exit 0.
        {"SHAPES\r\n4U\r\n4U\r\n", "line 15"},
        {"Shapes\r\n4U\r\n4U\r\n", "line 15"},
        {"shape\r\n4U\r\n4U\r\n", "line 15"},
        {"shapes:\r\n4U\r\n4U\r\n", "line 15"},
        {"something else\r\n", "line 15"},
        {"shapes\r\n4U\r\n4U\r\n4U\r\n", "line 18"},
        {"shapes\r\n4U\r\n4U\r\nshapes\r\nauto\r\nauto\r\n", "line 18"},
        // The main branch is unique; the table has no measured factor for it.
        {"shapes\r\nmeasured\r\nauto\r\n", "line 16"},
    };
    for (const auto& c : cases) {
        writeFile(folder_ / "B2F.dat", kCaesium + c.section);
        const Outcome outcome = run();
        EXPECT_EQ(outcome.status, 1) << c.section;
        EXPECT_NE(outcome.err.find(c.line), std::string::npos) << outcome.err;
        // Exactly one newline on stderr means the message is a single line.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_FALSE(fs::exists(folder_ / "137-Cs.csv")) << c.section;
    }
}

// Z 38, daughter Z 39, A 90, two branches of 0.5459 and 2.2785 MeV at 100 % each, and no lines;
// the 1 % tolerances allow for the 195.7 and 932.3 keV references.
TEST_F(SolverProgram, DaughterBranchesOfASourceInEquilibriumAreRecognised) {
    // 90-Sr with 90-Y on one sheet with the parent's Z: the 2280 keV branch is Y-90's.
    writeFile(folder_ / "B2F.dat", "9090.csv\r\n38\r\n39\r\n90\r\n 2 \r\n0.5459\r\n100\r\n2.2785\r\n100\r\n 0 \r\n");
    const Outcome outcome = run("--report");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> lines = splitLines(outcome.out);
    ASSERT_EQ(lines.size(), 3u) << outcome.out;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, kBranchLine)) << lines[0];
    EXPECT_NEAR(std::stod(match[4]), 195.7, 0.01 * 195.7);
    EXPECT_EQ(match[5], "1U");
    ASSERT_TRUE(std::regex_match(lines[1], match, kBranchLine)) << lines[1];
    EXPECT_NEAR(std::stod(match[4]), 932.3, 0.01 * 932.3);  // with Zr's charge, not Y's
    EXPECT_EQ(match[5], "1U");
    EXPECT_EQ(match[6], "table");
}

// `allowed` on a branch recognised as the daughter's sets its shape, not its charge: Y-90's branch
// on a 90-Sr sheet is Y-90's own allowed spectrum (Zr's charge), not one with Y's.
TEST_F(SolverProgram, AnOverrideKeepsTheDaughtersCharge) {
    // Writes the sheet, runs with --report and returns the report lines together with r.csv; both
    // sheets name r.csv, so the second run overwrites the first one's result.
    const auto runSheet = [&](const std::string& bytes) {
        writeFile(folder_ / "B2F.dat", bytes);
        const Outcome outcome = run("--report");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return std::pair{splitLines(outcome.out), kestrel::testing::readWholeFile(folder_ / "r.csv")};
    };
    // The same 2.279 MeV branch, first on a sheet with Sr's Z and Y's as daughter, then on Y's own
    // sheet with Zr as daughter; both force `allowed`.
    const auto [sheetReport, sheetPoints] =
        runSheet("r.csv\r\n38\r\n39\r\n90\r\n 1 \r\n2.279\r\n100\r\n 0 \r\nshapes\r\nallowed\r\n");
    const auto [ownReport, ownPoints] =
        runSheet("r.csv\r\n39\r\n40\r\n90\r\n 1 \r\n2.279\r\n100\r\n 0 \r\nshapes\r\nallowed\r\n");
    ASSERT_FALSE(sheetReport.empty());
    EXPECT_EQ(sheetReport.at(0), ownReport.at(0));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(sheetReport[0], match, kBranchLine)) << sheetReport[0];
    EXPECT_EQ(match[5], "allowed");
    EXPECT_NEAR(std::stod(match[4]), 921.9, 0.5);  // 923.7 keV with Y's charge
    // Past the 9-line header (the sheet's own Z differ), the same points.
    const auto points = [](const std::string& text) {
        const auto lines = splitLines(text);
        // Keeps only the 3000 point lines, because the header's Z lines differ between the two
        // sheets.
        return std::vector<std::string>(lines.end() - 3000, lines.end());
    };
    EXPECT_EQ(points(sheetPoints), points(ownPoints));
}

// A copy of the solver in streams_ finds neither the nuclide data nor the measured shape table
// beside it. Its report then has two extra lines after the electrons_per_decay one: a
// measured_shapes note and a nuclide_data note, five lines in all.
TEST_F(SolverProgram, WithoutTheNuclideDataEveryBranchIsAllowed) {
    const fs::path alone = streams_ / "sub_Kestrel";
    fs::copy_file(SUB_KESTREL_PATH, alone);
    // Sets the copy's permissions to owner read, write and execute so the shell can run it.
    fs::permissions(alone, fs::perms::owner_all);
    writeFile(folder_ / "B2F.dat", kCaesium);
    const Outcome outcome = run("--report", alone.string());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::smatch match;
    const std::string first = splitLines(outcome.out).at(0);
    ASSERT_TRUE(std::regex_match(first, match, kBranchLine)) << first;
    EXPECT_EQ(std::string(match[5]) + " from " + std::string(match[6]), "allowed from default");
    EXPECT_NEAR(std::stod(match[4]), 155.9, 0.5);
    const std::vector<std::string> lines = splitLines(outcome.out);
    ASSERT_EQ(lines.size(), 5u) << outcome.out;
    EXPECT_EQ(lines[3], "measured_shapes none: no measured shape factors");
    EXPECT_EQ(splitLines(outcome.out).back(), "nuclide_data none: auto shapes allowed");
    // With the measured shapes alone beside it, the ground-state branch takes its factor still.
    fs::copy_file(KESTREL_MEASURED_SHAPES, streams_ / "measured_shapes.txt");
    const Outcome measuredOnly = run("--report", alone.string());
    ASSERT_EQ(measuredOnly.status, 0) << measuredOnly.err;
    const std::vector<std::string> measuredLines = splitLines(measuredOnly.out);
    ASSERT_EQ(measuredLines.size(), 4u) << measuredOnly.out;
    ASSERT_TRUE(std::regex_match(measuredLines[1], match, kBranchLine)) << measuredLines[1];
    EXPECT_EQ(std::string(match[5]) + " from " + std::string(match[6]), "measured from table");
    EXPECT_EQ(measuredLines.back(), "nuclide_data none: auto shapes allowed");
    // Removed so that the next run lacks the table again, as the first one did.
    fs::remove(streams_ / "measured_shapes.txt");
    // With every shape from the file the data is not looked for, and not missed.
    writeFile(folder_ / "B2F.dat", kCaesium + "shapes\r\n1U\r\nallowed\r\n");
    const Outcome overridden = run("--report", alone.string());
    ASSERT_EQ(overridden.status, 0) << overridden.err;
    EXPECT_EQ(splitLines(overridden.out).back(), "electrons_per_decay 1.092");
}

// Only a missing data file lets the solver go on with default shapes; a damaged one, or something
// else of that name, is refused with the data reader's line and reason, and nothing is written.
TEST_F(SolverProgram, ADamagedNuclideDataFileIsRefusedWithItsLine) {
    // nuclides.txt beside the copied solver is replaced by each damaged variant in turn. Each must
    // give exit 5 and a one-line stderr message that starts with the data path and the damaged
    // line's number and contains the expected reason; no result file may be written.
    const fs::path program = streams_ / "sub_Kestrel";
    const fs::path data = streams_ / "nuclides.txt";
    fs::copy_file(SUB_KESTREL_PATH, program);
    fs::permissions(program, fs::perms::owner_all);
    writeFile(folder_ / "B2F.dat", kCaesium);
    for (const kestrel::testing::DamagedNuclideFile& damaged :
         kestrel::testing::damagedNuclideFiles(kestrel::testing::readWholeFile(KESTREL_NUCLIDE_DATA))) {
        writeFile(data, damaged.text);
        const Outcome outcome = run("", program.string());
        EXPECT_EQ(outcome.status, 5) << damaged.what;
        EXPECT_EQ(
            outcome.err.rfind("sub_Kestrel: " + data.string() + " の " + std::to_string(damaged.line) + " 行目: ", 0), 0u)
            << damaged.what << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(damaged.reason), std::string::npos) << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(folderEntries(), std::set<std::string>{"B2F.dat"}) << damaged.what;
    }
    fs::remove(data);
    // Opening a FIFO with no writer would block, so an exit-5 refusal here shows the solver checks
    // the file type before it opens the file.
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);  // would wait for a writer if it were opened
    const Outcome pipe = run("", program.string());
    EXPECT_EQ(pipe.status, 5);
    EXPECT_EQ(pipe.err, "sub_Kestrel: " + data.string() + ": 通常のファイルではありません\n");
    EXPECT_EQ(folderEntries(), std::set<std::string>{"B2F.dat"});
}

// A damaged measured shape table is refused as a damaged nuclide data file is; a `measured` word
// without the table is the sheet's fault, with its line.
TEST_F(SolverProgram, ADamagedMeasuredShapeTableIsRefusedWithItsLine) {
    // A good nuclides.txt is copied beside the solver so that only the measured shape table's
    // damage is tested; unlike the nuclide case, the message's line count is not checked here.
    const fs::path program = streams_ / "sub_Kestrel";
    const fs::path table = streams_ / "measured_shapes.txt";
    fs::copy_file(SUB_KESTREL_PATH, program);
    fs::permissions(program, fs::perms::owner_all);
    fs::copy_file(KESTREL_NUCLIDE_DATA, streams_ / "nuclides.txt");
    writeFile(folder_ / "B2F.dat", kCaesium);
    for (const auto& damaged :
         kestrel::testing::damagedMeasuredShapeTables(kestrel::testing::readWholeFile(KESTREL_MEASURED_SHAPES))) {
        writeFile(table, damaged.text);
        const Outcome outcome = run("", program.string());
        EXPECT_EQ(outcome.status, 5) << damaged.what;
        EXPECT_EQ(
            outcome.err.rfind("sub_Kestrel: " + table.string() + " の " + std::to_string(damaged.line) + " 行目: ", 0), 0u)
            << damaged.what << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(damaged.reason), std::string::npos) << outcome.err;
        EXPECT_EQ(folderEntries(), std::set<std::string>{"B2F.dat"}) << damaged.what;
    }
    fs::remove(table);
    writeFile(folder_ / "B2F.dat", kCaesium + "shapes\r\nauto\r\nmeasured\r\n");
    const Outcome missing = run("", program.string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.rfind("sub_Kestrel: B2F.dat line 17: β線 2 本目 (1.176 MeV) は実測シェイプファクターの指定ですが、"
                                "プログラムと同じ場所にも ../share/kestrel にも measured_shapes.txt がありません",
                                0),
              0u)
        << missing.err;
    EXPECT_EQ(folderEntries(), std::set<std::string>{"B2F.dat"});
}

// No B2F.dat is written here, so the folder must still be empty after --help and after the unknown
// argument (exit 3, with the argument named on stderr).
TEST_F(SolverProgram, HelpAndUnknownArguments) {
    const Outcome help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("B2F.dat"), std::string::npos);
    EXPECT_NE(help.out.find("--report"), std::string::npos);
    const Outcome unknown = run("--frobnicate");
    EXPECT_EQ(unknown.status, 3);
    EXPECT_NE(unknown.err.find("--frobnicate"), std::string::npos);
    EXPECT_EQ(folderEntries(), std::set<std::string>{});
}

// A 200000-byte file of 'x' at the result name must be replaced completely, not overwritten in
// place, with no leftover bytes and no extra file.
TEST_F(SolverProgram, ReplacesAnExistingResultWhole) {
    writeFile(folder_ / "137-Cs.csv", std::string(200000, 'x'));
    writeFile(folder_ / "B2F.dat", kCaesium);
    ASSERT_EQ(run().status, 0);
    const std::string text = kestrel::testing::readWholeFile(folder_ / "137-Cs.csv");
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(text.substr(0, 3), "55\n");
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"B2F.dat", "137-Cs.csv"}));
}

// The result name keeps its leading blank, inner blanks and non-ASCII letter; an LF-only sheet
// with one branch and no lines is enough.
TEST_F(SolverProgram, NamesWithBlanksAndNonAsciiLetters) {
    writeFile(folder_ / "B2F.dat", " Cs 137 é.csv\n55\n56\n137\n1\n0.514\n100\n0\n");
    ASSERT_EQ(run().status, 0);
    EXPECT_TRUE(fs::exists(folder_ / " Cs 137 é.csv"));
}

// One refusal case: a label, the sheet bytes and the text the error message must contain.
struct BadCase {
    const char* what;
    std::string input;  // empty: no B2F.dat at all
    std::string mentions;
};

// Each case starts from a folder holding only old.csv, which the sheet names as its result. A
// refusal must exit 1 with one stderr line naming B2F.dat and the expected detail, and must leave
// the folder listing and old.csv unchanged.
TEST_F(SolverProgram, RefusesBadInputWithoutTouchingTheResult) {
    const std::string head = "old.csv\n55\n56\n137\n";
    // For the size case, head is 18 bytes, so 18 + 4 + (1048576 − 18 − 3) = 1048577 bytes, one
    // byte over 1 MiB.
    const BadCase cases[] = {
        {"no input file", "", "B2F.dat"},
        {"not a number", "old.csv\n55\nfifty-six\n137\n0\n0\n", "line 3"},
        {"too few lines", head + "2\n0.5\n50\n", "line 8"},
        {"NB above 15", head + "16\n", "line 5"},
        {"NC above 5", head + "0\n6\n", "line 6"},
        {"energy above 6 MeV", head + "1\n6.5\n100\n0\n", "line 6"},
        {"not finite", head + "1\n0.5\nnan\n0\n", "line 7"},
        {"name leaves the folder", "../old.csv\n55\n56\n137\n0\n0\n", "line 1"},
        {"name empty", "\r\n55\n56\n137\n0\n0\n", "line 1"},
        {"Z of 0", "old.csv\n0\n1\n1\n0\n0\n", "line 2"},
        {"A of 0", "old.csv\n55\n56\n0\n0\n0\n", "line 4"},
        {"larger than 1 MiB", head + "0\n0\n" + std::string((1 << 20) - head.size() - 3, '\n'), "1 MiB"},
    };
    for (const BadCase& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        writeFile(folder_ / "old.csv", "previous result\n");
        if (!c.input.empty()) writeFile(folder_ / "B2F.dat", c.input);
        const std::set<std::string> before = folderEntries();
        const Outcome outcome = run();
        EXPECT_EQ(outcome.status, 1) << c.what;
        const std::vector<std::string> message = splitLines(outcome.err);
        ASSERT_EQ(message.size(), 1u) << c.what << ": " << outcome.err;
        EXPECT_NE(message[0].find("B2F.dat"), std::string::npos) << c.what << ": " << message[0];
        EXPECT_NE(message[0].find(c.mentions), std::string::npos) << c.what << ": " << message[0];
        EXPECT_EQ(folderEntries(), before) << c.what;
        EXPECT_EQ(kestrel::testing::readWholeFile(folder_ / "old.csv"), "previous result\n") << c.what;
    }
}

// The padding brings the file to exactly 1 << 20 bytes, the largest size accepted, so the limit
// must reject only larger files.
TEST_F(SolverProgram, AnInputOfExactlyOneMiBIsRead) {
    // Lines after the last needed one are ignored, up to the size limit.
    const std::string sheet = "padded.csv\n55\n56\n137\n1\n0.5\n100\n0\n";
    writeFile(folder_ / "B2F.dat", sheet + std::string((1 << 20) - sheet.size(), '\n'));
    const Outcome outcome = run();
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(folder_ / "padded.csv"));
}

// A folder named B2F.dat cannot be read as the sheet and must be refused with exit 1.
TEST_F(SolverProgram, UnreadableInputIsRefused) {
    fs::create_directory(folder_ / "B2F.dat");
    const Outcome outcome = run();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("B2F.dat"), std::string::npos) << outcome.err;
}

// Exit 2, and the folder at the result name keeps its content; the listing shows no temporary file
// left behind.
TEST_F(SolverProgram, AFailedWriteLeavesNoFileBehind) {
    // The result name is taken by a non-empty folder, so the final rename must fail.
    fs::create_directories(folder_ / "137-Cs.csv" / "keep");
    writeFile(folder_ / "B2F.dat", kCaesium);
    const Outcome outcome = run();
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("137-Cs.csv"), std::string::npos) << outcome.err;
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"B2F.dat", "137-Cs.csv"}));
    EXPECT_TRUE(fs::is_directory(folder_ / "137-Cs.csv" / "keep"));
}

// The folder is made read-only and the solver runs as an unprivileged user, since a privileged
// user could still write there; the test is skipped when no such user can be used.
TEST_F(SolverProgram, AReadOnlyFolderIsReported) {
    writeFile(folder_ / "B2F.dat", kCaesium);
    writeFile(folder_ / "137-Cs.csv", "the last result\n");
    kestrel::testing::makeReadOnlyForEveryone(folder_);
    // streams_ must be writable by the other user so the shell can create the out and err files.
    fs::permissions(streams_, fs::perms::all);  // the solver's output streams, whoever it runs as
    Outcome outcome;
    {
        kestrel::testing::AsUnprivilegedUser nobody({folder_, streams_, SUB_KESTREL_PATH});
        if (!nobody.active()) GTEST_SKIP() << nobody.why;
        outcome = run();
    }
    // Exit 2, with the system's reason in the message, and the earlier result unchanged.
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("137-Cs.csv: cannot write the result: Permission denied"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"B2F.dat", "137-Cs.csv"}));
    EXPECT_EQ(kestrel::testing::readWholeFile(folder_ / "137-Cs.csv"), "the last result\n");
}

// arrange prepares folder_ and a second folder, status is the expected exit code, and verify
// checks what must be left unchanged.
struct GuardCase {
    const char* what;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> arrange;
    int status;
    std::function<void(const fs::path& folder, const fs::path& elsewhere)> verify;
};

// A symlink at the result name must be replaced by a regular file, leaving its target untouched
// (symlink_status does not follow the link). A result without write permission is kept and gives
// exit 2. A result named B2F.dat is refused before the input is touched. A FIFO as input must give
// exit 1 without waiting for a writer.
TEST_F(SolverProgram, NeverWritesWhereItMustNotAndNeverWaitsForInput) {
    const GuardCase cases[] = {
        {"result name is a link to a file elsewhere",
         [](const fs::path& folder, const fs::path& elsewhere) {
             writeFile(elsewhere / "own.txt", "someone's file\n");
             fs::create_symlink(elsewhere / "own.txt", folder / "137-Cs.csv");
             writeFile(folder / "B2F.dat", kCaesium);
         },
         0,
         [](const fs::path& folder, const fs::path& elsewhere) {
             EXPECT_EQ(kestrel::testing::readWholeFile(elsewhere / "own.txt"), "someone's file\n");
             EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "137-Cs.csv")));
         }},
        {"result without write permission",
         [](const fs::path& folder, const fs::path&) {
             writeFile(folder / "137-Cs.csv", "kept\n");
             fs::permissions(folder / "137-Cs.csv", fs::perms::owner_read | fs::perms::group_read);
             writeFile(folder / "B2F.dat", kCaesium);
         },
         2,
         [](const fs::path& folder, const fs::path&) {
             EXPECT_EQ(kestrel::testing::readWholeFile(folder / "137-Cs.csv"), "kept\n");
         }},
        {"result named like the input",
         [](const fs::path& folder, const fs::path&) { writeFile(folder / "B2F.dat", "B2F.dat\n55\n56\n137\n0\n0\n"); },
         1,
         [](const fs::path& folder, const fs::path&) {
             EXPECT_EQ(kestrel::testing::readWholeFile(folder / "B2F.dat"), "B2F.dat\n55\n56\n137\n0\n0\n");
         }},
        {"input is a named pipe",
         [](const fs::path& folder, const fs::path&) { ASSERT_EQ(::mkfifo((folder / "B2F.dat").c_str(), 0600), 0); }, 1,
         [](const fs::path&, const fs::path&) {}},
    };
    // elsewhere lies inside streams_, outside the solver's folder, and is recreated empty for each
    // case.
    const fs::path elsewhere = streams_ / "elsewhere";
    for (const GuardCase& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        c.arrange(folder_, elsewhere);
        const Outcome outcome = run();
        EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.err;
        // Only failing cases must print a message, and it must be a single line.
        if (c.status != 0) EXPECT_EQ(splitLines(outcome.err).size(), 1u) << c.what << ": " << outcome.err;
        c.verify(folder_, elsewhere);
        // No case may leave a .tmp file in the folder, whether it succeeds or fails.
        for (const auto& entry : fs::directory_iterator(folder_))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << c.what;
    }
}

// Of the four files, only the old one named .kestrel- followed by eight hex digits and .tmp must
// be removed. A fresh file of that form stays, as do an old .kestrel- name with other letters and
// an unrelated .tmp file.
TEST_F(SolverProgram, RemovesOnlyItsOwnStaleTemporaries) {
    // One hour before now on the file clock; this time is set on the files marked old.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    const struct {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        {".kestrel-0123abcd.tmp", true, true},  // the solver's or the program's, as both name them alike
        {".kestrel-89ef4567.tmp", false, false},  // another writer may be busy with it now
        {".kestrel-notmine.tmp", true, false},
        {"notes.tmp", true, false},
    };
    for (const auto& f : files) {
        writeFile(folder_ / f.name, "x");
        if (f.old) fs::last_write_time(folder_ / f.name, old);
    }
    writeFile(folder_ / "B2F.dat", kCaesium);
    ASSERT_EQ(run().status, 0);
    for (const auto& f : files) EXPECT_EQ(fs::exists(folder_ / f.name), !f.removed) << f.name;
}

}  // namespace
