// The B2F.dat reader as a pure function: accepted layouts and every refusal with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formats/input_sheet.h"

namespace kestrel {
namespace {

const std::string kCaesium =
    "137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n005.60\r\n"
    " 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n";

// Reports a refusal as a test failure with its line and reason, then returns an empty sheet so the
// calling test can continue.
InputSheet parseOk(const std::string& bytes) {
    const ParsedInput parsed = parseInputSheet(bytes);
    if (const auto* error = std::get_if<InputError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
        return {};
    }
    return std::get<InputSheet>(parsed);
}

TEST(InputSheet, ReadsTheWorkedExample) {
    const InputSheet sheet = parseOk(kCaesium);
    EXPECT_EQ(sheet.resultFileName, "137-Cs.csv");
    EXPECT_EQ(sheet.parentZ, 55.0);
    EXPECT_EQ(sheet.daughterZ, 56.0);
    EXPECT_EQ(sheet.massNumber, 137.0);
    EXPECT_EQ(sheet.scheme.transition.parentZ, 55);
    EXPECT_EQ(sheet.scheme.transition.daughterZ, 56);
    EXPECT_EQ(sheet.scheme.transition.massNumber, 137);
    ASSERT_EQ(sheet.scheme.branches.size(), 2u);
    EXPECT_EQ(sheet.scheme.branches[1].endpointMeV, 1.176);
    EXPECT_EQ(sheet.scheme.branches[1].ratioPercent, 5.6);
    ASSERT_EQ(sheet.scheme.lines.size(), 2u);
    EXPECT_EQ(sheet.scheme.lines[0].energyMeV, 0.624);
    EXPECT_EQ(sheet.scheme.lines[1].ratioPercent, 1.4);
}

TEST(InputSheet, LineEndsBlanksAndCountsAreReadLeniently) {
    std::string lf = kCaesium;
    // Removing every '\r' turns the example into LF-only text that must read the same way.
    std::erase(lf, '\r');
    const InputSheet fromLf = parseOk(lf);
    EXPECT_EQ(fromLf.scheme.branches.size(), 2u);
    EXPECT_EQ(fromLf.scheme.lines.size(), 2u);

    // No final line end, tabs and a plus sign, blank lines at the end.
    const InputSheet loose = parseOk("x.csv\n\t+9\n 8.0\t\n18\n1\n.6335\n100\n0\n\n \t\n");
    EXPECT_EQ(loose.scheme.transition.daughterZ, 8);
    EXPECT_EQ(loose.scheme.branches[0].endpointMeV, 0.6335);
    EXPECT_TRUE(loose.scheme.lines.empty());

    const struct {
        const char* count;
        std::size_t rows;
    } counts[] = {{" 2.5 ", 2}, {"-1 ", 0}, {" 0 ", 0}, {"0.9", 0}, {"15", 15}, {"1e1", 10}};
    for (const auto& c : counts) {
        std::string bytes = "n.csv\n15\n16\n32\n" + std::string(c.count) + "\n";
        // One branch row is endpoint 1.0 MeV and ratio 5.
        for (std::size_t i = 0; i < c.rows; ++i) bytes += "1.0\n5\n";
        // A line count of -3 reads no rows, but lineCount keeps the raw value.
        bytes += "-3\n";
        const InputSheet sheet = parseOk(bytes);
        EXPECT_EQ(sheet.scheme.branches.size(), c.rows) << "count '" << c.count << "'";
        EXPECT_EQ(sheet.lineCount, -3.0);
    }
    // branchCount keeps the count as written, not the 2 rows read.
    EXPECT_EQ(parseOk("n.csv\n15\n16\n32\n 2.5 \n1\n1\n1\n1\n0\n").branchCount, 2.5);
}

TEST(InputSheet, NumbersTooSmallForADoubleReadAsTheNearestOne) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"1e-400", 0.0}, {"-1e-400", -0.0}, {"4e-320", 4e-320}, {"1e-320", 1e-320}};
    for (const auto& c : cases) {
        // The text stands as the ratio of the only branch.
        const InputSheet sheet = parseOk("n.csv\n15\n16\n32\n1\n1.0\n" + std::string(c.text) + "\n0\n");
        EXPECT_EQ(sheet.scheme.branches[0].ratioPercent, c.value) << c.text;
    }
}

TEST(InputSheet, AMassNumberBelowTheDaughtersZNamesTheBound) {
    const ParsedInput parsed = parseInputSheet("r.csv\n12\n13\n12\n0\n0\n");
    const auto* error = std::get_if<InputError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 4);
    EXPECT_NE(error->reason.japanese().find("13 (Z と Zd の大きい方) 以上"), std::string::npos) << error->reason;
}

TEST(InputSheet, NameIsKeptAsWritten) {
    // Unlike number lines, the name is not trimmed: leading blank, inner spaces and non-ASCII
    // bytes all stay.
    const InputSheet sheet = parseOk(" Cs 137 ñ.csv\n55\n56\n137\n0\n0\n");
    EXPECT_EQ(sheet.resultFileName, " Cs 137 ñ.csv");
}

struct BadInput {
    const char* what;
    std::string bytes;
    // The 1-based line the refusal must name.
    int line;
};

const std::string kHead = "r.csv\n15\n16\n32\n";

const BadInput kBadInputs[] = {
    {"empty file", "", 1},
    {"empty name", "\n15\n16\n32\n0\n0\n", 1},
    {"name with slash", "../r.csv\n15\n16\n32\n0\n0\n", 1},
    {"name dot", ".\n15\n16\n32\n0\n0\n", 1},
    {"name dot dot", "..\r\n15\n16\n32\n0\n0\n", 1},
    {"name with NUL", std::string("r\0.csv\n15\n16\n32\n0\n0\n", 20), 1},
    {"name too long", std::string(256, 'a') + "\n15\n16\n32\n0\n0\n", 1},
    {"name of the input itself", "B2F.dat\n15\n16\n32\n0\n0\n", 1},
    {"only a name", "r.csv\n", 2},
    {"Z not a number", "r.csv\nfifteen\n16\n32\n0\n0\n", 2},
    {"Z with decimal comma", "r.csv\n15,0\n16\n32\n0\n0\n", 2},
    {"Z empty line", "r.csv\n\n16\n32\n0\n0\n", 2},
    {"Z not whole", "r.csv\n15.5\n16.5\n32\n0\n0\n", 2},
    {"Z zero", "r.csv\n0\n1\n1\n0\n0\n", 2},
    {"Z huge", "r.csv\n1e300\n16\n32\n0\n0\n", 2},
    {"Zd not Z +- 1", "r.csv\n15\n15\n32\n0\n0\n", 3},
    {"Zd zero for beta-plus", "r.csv\n1\n0\n1\n0\n0\n", 3},
    {"Zd beyond tables", "r.csv\n100\n101\n250\n0\n0\n", 3},
    {"A zero", "r.csv\n15\n16\n0\n0\n0\n", 4},
    {"A below Z", "r.csv\n15\n16\n12\n0\n0\n", 4},
    {"A infinite", "r.csv\n15\n16\ninf\n0\n0\n", 4},
    {"NB missing", kHead, 5},
    {"NB nan", kHead + "nan\n", 5},
    {"NB 16", kHead + "16\n", 5},
    {"NB 15.5", kHead + "15.5\n", 5},
    {"NB overflow", kHead + "1e999\n", 5},
    {"branch energy missing", kHead + "2\n1.0\n50\n", 8},
    {"branch ratio missing", kHead + "1\n1.0\n", 7},
    {"branch energy above 6 MeV", kHead + "2\n1.0\n50\n6.01\n50\n0\n", 8},
    {"branch energy text", kHead + "1\n1.0 MeV\n50\n0\n", 6},
    {"branch ratio infinite", kHead + "1\n1.0\n-inf\n0\n", 7},
    {"branch ratio overflowing the spectrum", kHead + "1\n0.003\n1e308\n0\n", 7},
    {"line ratio overflowing the spectrum", kHead + "0\n1\n0.6\n-2e6\n", 8},
    {"NC missing", kHead + "1\n1.0\n50\n", 8},
    {"NC 6", kHead + "0\n6\n", 6},
    {"line energy above 6 MeV", kHead + "0\n1\n6.5\n1\n", 7},
    {"line ratio missing", kHead + "0\n2\n0.5\n1\n0.6\n", 10},
    {"binary garbage", std::string("\xff\xfe\x00\x01\n\x80\x81\n", 8), 1},
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithTheLineAtFault) {
    const BadInput& c = GetParam();
    const ParsedInput parsed = parseInputSheet(c.bytes);
    const auto* error = std::get_if<InputError>(&parsed);
    ASSERT_NE(error, nullptr) << c.what << " was accepted";
    EXPECT_EQ(error->line, c.line) << c.what << ": " << error->reason;
    EXPECT_FALSE(error->reason.empty()) << c.what;
}

// Test names may hold only letters, digits and underscores, so every other character of a
// description becomes '_'. For example, "NB 15.5" becomes "NB_15_5".
INSTANTIATE_TEST_SUITE_P(Refusals, BadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// What may follow the conversion lines: the sections of the one grammar, each once, in order,
// words exact. The shapes section keeps the rules it always had.
TEST(InputSheet, ShapesSectionIsReadExactly) {
    const struct {
        const char* what;
        std::string tail;
        // One entry per branch. nullopt stands for the word "auto".
        std::vector<std::optional<BetaShape>> words;
    } accepted[] = {
        {"no section", "", {}},
        {"blank lines at the end", "\r\n \r\n", {}},
        {"auto and measured", "shapes\r\nauto\r\nmeasured\r\n", {std::nullopt, BetaShape::Measured}},
        {"blanks around, LF, then blank lines",
         " shapes\t\n 1U\t\n allowed \n\n\n",
         {BetaShape::Unique1, BetaShape::Allowed}},
        {"no final line end", "shapes\r\n4U\r\n2U", {BetaShape::Unique4, BetaShape::Unique2}},
    };
    for (const auto& c : accepted) {
        const InputSheet sheet = parseOk(kCaesium + c.tail);
        EXPECT_EQ(sheet.extension.shapes, c.words) << c.what;
        EXPECT_EQ(sheet.extension.shapesLine, c.words.empty() ? 0 : 15) << c.what;
    }
}

// The library's further rows and its data set: read back exactly as they were written, the section
// that carries them as the file gives it.
TEST(InputSheet, TheLibrarysFurtherRowsReadBackAsWritten) {
    SheetExtension written;
    written.shapes = {std::nullopt, BetaShape::Measured};
    written.shapesLine = 1;
    // Endpoint, ratio and an optional shape for each further branch.
    written.branches = {{0.89213, 5.8e-4, std::nullopt}, {0.0175, 84.0, BetaShape::Unique1}};
    written.lines = {{LineKind::Conversion, "", "N+", 0.6615, 0.0748},
                     {LineKind::Auger, "90-Y", "KLL", 0.0266, 0.53},
                     {LineKind::Gamma, "", "", 7.5, 1e-3}};
    written.lineLabels = {{"", "K"}, {"", "L"}};
    written.dataSet = DataSetOrigin{"90-Sr+90-Y", DecayMode::BetaMinus, 100.0};
    // NaN marks an unknown uncertainty. It is checked with isnan below, since NaN never compares
    // equal.
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    written.uncertainties = RowUncertainties{{{0.01, unknown, 0.0}},
                                             {{0.0005, 0.3, 0}, {unknown, unknown, -1}, {0.001, 0.02, 0}, {unknown, 1, 0}},
                                             {{unknown, 0.01, 0}, {unknown, unknown, -1}, {unknown, 0.1, 0},
                                              {unknown, 0.02, 0}, {unknown, unknown, 0}}};
    written.shapePolicy = ShapePolicy::Evaluation;
    written.exchange = false;
    // Formats the extension with CRLF ends, parses it after kCaesium, compares it field by field,
    // then formats it again and expects the same bytes.
    const std::string text = formatSheetExtension(written, "\r\n");
    // "shapes\r\n" is 8 bytes, "auto\r\n" 6, and "measu" 5, so 19 bytes end inside the first word.
    EXPECT_EQ(text.substr(0, 19), "shapes\r\nauto\r\nmeasu");
    const InputSheet sheet = parseOk(kCaesium + text);
    const SheetExtension& read = sheet.extension;
    EXPECT_EQ(read.shapes, written.shapes);
    ASSERT_EQ(read.branches.size(), 2u);
    EXPECT_EQ(read.branches[0].endpointMeV, 0.89213);
    EXPECT_EQ(read.branches[0].ratioPercent, 5.8e-4);
    EXPECT_EQ(read.branches[1].shape, BetaShape::Unique1);
    EXPECT_EQ(read.branchesLine, 18);
    ASSERT_EQ(read.lines.size(), 3u);
    EXPECT_EQ(read.lines[1].kind, LineKind::Auger);
    EXPECT_EQ(read.lines[1].source, "90-Y");
    EXPECT_EQ(read.lines[1].label, "KLL");
    EXPECT_EQ(read.lines[0].source, "");
    EXPECT_EQ(read.lines[2].label, "");
    EXPECT_EQ(read.lines[2].energyMeV, 7.5);  // a photon may lie above the electrons' 6 MeV
    EXPECT_EQ(read.lineLabels, written.lineLabels);
    ASSERT_TRUE(read.dataSet.has_value());
    EXPECT_EQ(read.dataSet->name, "90-Sr+90-Y");
    EXPECT_EQ(read.dataSet->coveredPercent, 100.0);
    ASSERT_TRUE(read.uncertainties.has_value());
    EXPECT_EQ(read.uncertainties->branches.size(), 4u);
    EXPECT_EQ(read.uncertainties->lines.size(), 5u);
    EXPECT_EQ(read.uncertainties->branches[0].ratioPercent, 0.3);
    EXPECT_TRUE(std::isnan(read.uncertainties->normalisations[0].lines));
    EXPECT_EQ(read.uncertainties->lines[1].normalisation, -1);
    EXPECT_EQ(read.shapePolicy, ShapePolicy::Evaluation);
    EXPECT_EQ(read.exchange, false);
    // Formatting what was read gives back the original text byte for byte.
    EXPECT_EQ(formatSheetExtension(read, "\r\n"), text);
    // Each section may stand alone.
    EXPECT_EQ(parseOk(kCaesium + "data-set 99m-Tc beta- 0.0037\r\n").extension.dataSet->coveredPercent, 0.0037);
    EXPECT_EQ(parseOk(kCaesium + "lines 0\r\n").extension.lines.size(), 0u);
}

TEST(InputSheet, WhatFollowsTheConversionLinesIsRefusedWithItsLine) {
    const struct {
        const char* what;
        std::string tail;
        int line;
        const char* reason;
    } refused[] = {
        {"upper case", "SHAPES\r\n4U\r\n4U\r\n", 15, "小文字でコロンなし"},
        {"capitalised", "Shapes\r\n4U\r\n4U\r\n", 15, "小文字でコロンなし"},
        {"singular", "shape\r\n4U\r\n4U\r\n", 15, "小文字でコロンなし"},
        {"with a colon", "shapes:\r\n4U\r\n4U\r\n", 15, "小文字でコロンなし"},
        {"other text instead", "hello\r\n", 15, "内部転換電子の行の後に置けるのは"},
        {"text after blank lines", "\r\n\r\nnotes\r\n", 17, "内部転換電子の行の後に置けるのは"},
        {"a blank line before the section", "\r\nshapes\r\n4U\r\n4U\r\n", 16, "すぐ後に置いて下さい"},
        {"text after the section", "shapes\r\n4U\r\n4U\r\nextra\r\n", 18, "shapes の節の後に余分な行"},
        {"more words than branches", "shapes\r\n4U\r\n4U\r\n1U\r\n", 18, "β線の分岐より多くのシェイプ"},
        {"a second section", "shapes\r\n4U\r\n4U\r\nshapes\r\nauto\r\nauto\r\n", 18, "shapes の節が 2 回"},
        {"a second section after a blank line", "shapes\r\n4U\r\n4U\r\n\r\nShapes\r\n", 19, "小文字でコロンなし"},
        {"a word in lower case", "shapes\r\n1u\r\nauto\r\n", 16, "β線 1 本目のシェイプは auto, allowed"},
        {"a word capitalised", "shapes\r\nauto\r\nMeasured\r\n", 17, "(大文字と小文字も正確に)"},
        {"a blank line for a word", "shapes\r\nauto\r\n\r\n", 17, "β線 2 本目のシェイプは"},
        {"fewer words than branches", "shapes\r\nauto\r\n", 17, "β線 2 本目のシェイプの前でファイルが終わっています"},
        {"sections out of order", "lines 0\r\nbranches 0\r\n", 16, "branches の節は lines の節より前"},
        {"a blank line between sections", "branches 0\r\n\r\nlines 0\r\n", 17, "空行は置けません"},
        {"a count that is no count", "branches x\r\n", 15, "行数は 0 から 100000 までの整数"},
        {"a count too large", "lines 100001\r\n", 15, "行数は 0 から 100000 までの整数"},
        {"a negative count", "lines -1\r\n", 15, "行数は 0 から 100000 までの整数"},
        {"a header with a word too many", "line-labels 2\r\n", 15, "見出しの項目数が違います"},
        {"fewer branches than counted", "branches 2\r\n0.5 1 auto - - - -\r\n", 17, "branches の節の 2 行目の前で"},
        {"a branch with a field too few", "branches 1\r\n0.5 1 auto\r\n", 16, "branches の節の 1 行目の項目数"},
        {"a branch energy no number", "branches 1\r\n0,5 1 auto - - - -\r\n", 16, "「0,5」が有限の数ではありません"},
        {"a branch above 6 MeV", "branches 1\r\n6.01 1 auto - - - -\r\n", 16, "0 より大きく 6.0 MeV 以下"},
        {"a branch of no energy", "branches 1\r\n0 1 auto - - - -\r\n", 16, "0 より大きく 6.0 MeV 以下"},
        {"a negative ratio", "branches 1\r\n0.5 -1 auto - - - -\r\n", 16, "0 以上 1e6 % 以下"},
        {"a ratio that is infinite", "branches 1\r\n0.5 inf auto - - - -\r\n", 16, "「inf」が有限の数ではありません"},
        {"a branch's shape unknown", "branches 1\r\n0.5 1 forbidden - - - -\r\n", 16, "シェイプは auto, allowed"},
        {"a line of an unknown kind", "lines 1\r\nalpha - - 0.5 1\r\n", 16, "種類「alpha」は ce, auger, xray, gamma"},
        {"an electron line above 6 MeV", "lines 1\r\nauger - KLL 6.5 1\r\n", 16, "0 より大きく 6.0 MeV 以下"},
        {"a photon line beyond any source", "lines 1\r\ngamma - - 101 1\r\n", 16, "0 より大きく 100.0 MeV 以下"},
        {"a label with a control character", "lines 1\r\nce - K\x1b 0.5 1\r\n", 16, "使えない文字"},
        {"a source with a slash", "lines 1\r\nce a/b K 0.5 1\r\n", 16, "使えない文字"},
        {"fewer labels than lines", "line-labels\r\n- K\r\n", 17, "line-labels の節の 2 行目の前で"},
        {"a mode of no decay", "data-set 137-Cs beta 100\r\n", 15, "崩壊形式「beta」は beta-, beta+, alpha"},
        {"a share above 100 %", "data-set 137-Cs beta- 100.5\r\n", 15, "0 より大きく 100 以下の %"},
        {"a share of nothing", "data-set 137-Cs beta- 0\r\n", 15, "0 より大きく 100 以下の %"},
        {"a data set without its share", "data-set 137-Cs beta-\r\n", 15, "見出しの項目数が違います"},
        {"text after the last section", "data-set 137-Cs beta- 100\r\nmore\r\n", 16, "data-set の節の後に余分な行"},
        {"a branch's nucleus half given", "branches 1\r\n0.5 1 auto 214-Bi 83 - 214\r\n", 16, "「-」が有限の数ではありません"},
        {"a branch's nucleus no decay", "branches 1\r\n0.5 1 auto 214-Bi 83 83 214\r\n", 16, "branches の節の 1 行目の核: 娘核の原子番号"},
        {"a policy of no name", "shape-policy allowed\r\n", 15, "shape-policy は measured か evaluation"},
        {"exchange half on", "exchange maybe\r\n", 15, "exchange は on か off"},
        {"the physics before the data set", "exchange off\r\ndata-set 137-Cs beta- 100\r\n", 16, "data-set の節は exchange の節より前"},
        {"a negative uncertainty", "uncertainties 0\r\n- -1 -\r\n", 16, "「-1」は 0 以上の数か -"},
        {"too few uncertainties", "uncertainties 0\r\n- - -\r\n- - -\r\n0.1 -\r\n", 19, "uncertainties の節の 4 行目の前で"},
        {"a normalisation that is not there", "uncertainties 1\r\n- - -\r\n- - 1\r\n", 17, "規格化の番号「1」がありません"},
    };
    // Each tail follows the valid example. The refusal must name its line and contain the given
    // fragment of the reason text.
    for (const auto& c : refused) {
        const ParsedInput parsed = parseInputSheet(kCaesium + c.tail);
        const auto* error = std::get_if<InputError>(&parsed);
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->line, c.line) << c.what << ": " << error->reason;
        EXPECT_NE(error->reason.japanese().find(c.reason), std::string::npos) << c.what << ": " << error->reason;
    }
}

TEST(InputSheet, SixMeVItselfIsAccepted) {
    // Exactly 6.0 MeV is accepted for both a branch endpoint and a line energy, even written as
    // "6.000".
    const InputSheet sheet = parseOk(kHead + "1\n6.0\n50\n1\n6.000\n1\n");
    EXPECT_EQ(sheet.scheme.branches[0].endpointMeV, 6.0);
    EXPECT_EQ(sheet.scheme.lines[0].energyMeV, 6.0);
}

TEST(InputSheet, NeverCrashesOnTruncationsAndByteFlips) {
    // Every prefix and every single-byte corruption of a valid file yields a sheet or an
    // error; run under the sanitizers this also shows no read past a table.
    for (std::size_t n = 0; n <= kCaesium.size(); ++n) (void)parseInputSheet(std::string_view(kCaesium).substr(0, n));
    for (std::size_t i = 0; i < kCaesium.size(); ++i) {
        // Seven byte values are tried at every position: NUL, line end, digit, sign, exponent
        // letter, decimal point and a byte that is not valid UTF-8.
        for (int byte : {0, int('\n'), int('9'), int('-'), int('e'), int('.'), 0xff}) {
            std::string corrupted = kCaesium;
            corrupted[i] = static_cast<char>(byte);
            const ParsedInput parsed = parseInputSheet(corrupted);
            if (const auto* sheet = std::get_if<InputSheet>(&parsed)) {
                // Any corrupted file that is still accepted stays within 15 branches and 5 lines,
                // the highest counts the reader lets through.
                EXPECT_LE(sheet->scheme.branches.size(), 15u);
                EXPECT_LE(sheet->scheme.lines.size(), 5u);
            }
        }
    }
}

}  // namespace
}  // namespace kestrel
