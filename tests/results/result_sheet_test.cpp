#include "results/result_sheet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <sys/stat.h>
#include <sstream>

#include "results/result_text.h"

namespace kestrel {
namespace {

using testing::ResultText;

using testing::readText;

TEST(ResultSheet, Combo1TextIsTheWholeMeVAboveTheLargestEndPoint)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> rows;
        const char* expected;
    };
    const Case cases[] = {
        {{{"0.514", "94.4"}}, "1"},
        {{{"0.514", "94.4"}, {"1.176", "5.6"}}, "2"},
        {{{"2.0", "100"}}, "3"},
        {{{"6.0", "100"}}, "7"},
        {{{"1.5", "50"}, {"0.2", "50"}}, "2"},
        {{}, "1"},
        {{{"0", "100"}, {"-3", "1"}}, "1"},
    };
    for (const Case& c : cases) {
        ResultText t;
        t.beta = c.rows;
        ResultRead r = readText(t.text());
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(combo1Text(r), QString::fromLatin1(c.expected)) << "rows " << c.rows.size() << " -> " << c.expected;
        ProgramState state;
        state.betaTable[c.rows.size()].energyMeV = 9.5;  // a stale row past NB is not looked at
        applyToState(r, state);
        EXPECT_EQ(combo1Text(state, r.betaCount), QString::fromLatin1(c.expected));
    }
}

// Far below 1 MeV the whole MeV above would leave most of the axis empty: the maximum is the first
// of 1, 2, 3, 5 times a power of ten above the spectrum (its end points and its lines), so it spans
// at least half the axis. Evaluated end points (ENSDF): 3-H 18.591, 241-Pu 20.8, 63-Ni 66.98,
// 14-C 156.476, 147-Pm 224.6, 99-Tc 293.8 keV; 210-Pb 63.5 keV with lines up to 46.5 keV.
TEST(ResultSheet, ShortSpectraGetAFinerAxis)
{
    struct Case {
        double endpoint, line;
        const char* expected;
    };
    const Case cases[] = {
        {0.018591, 0.0, "0.02"}, {0.0208, 0.0, "0.03"},   {0.06698, 0.0, "0.1"},   {0.156476, 0.0, "0.2"},
        {0.2246, 0.0, "0.3"},    {0.2938, 0.0, "0.3"},    {0.0635, 0.0465, "0.1"}, {0.3, 0.0, "0.5"},
        {0.02, 0.0, "0.03"},     {0.0186, 0.04, "0.05"},  {0.49, 0.0, "0.5"},      {0.0012, 0.0, "0.002"},
        // From half an MeV of spectrum up, the whole MeV above the largest end point, as before.
        {0.5, 0.0, "1"},         {0.3, 0.7, "1"},         {0.514, 0.656, "1"},     {1.176, 0.624, "2"},
        {0.3, 1.2, "1"},  // lines alone never raised it: the whole-MeV rule looks at the end points
        {0.0, 0.0, "1"},         {-0.1, 0.0, "1"},        {0.0, 0.03, "0.05"},
        {1e-15, 0.0, "0.000000000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(axisMaximumText(c.endpoint, c.line), QString::fromLatin1(c.expected)) << c.endpoint << " " << c.line;

    ResultText t;
    t.z = "1", t.zd = "2", t.a = "3";
    t.beta = {{"0.01859", "100"}};
    t.conversion = {};
    const ResultRead tritium = readText(t.text());
    ASSERT_TRUE(tritium.ok());
    EXPECT_EQ(combo1Text(tritium), "0.02");
    ProgramState state;
    applyToState(tritium, state);
    EXPECT_EQ(combo1Text(state, tritium.betaCount, tritium.conversionCount), "0.02");
    t.conversion = {{"0.0465", "60"}};
    EXPECT_EQ(combo1Text(readText(t.text())), "0.05") << "the line stays on the axis";
}

TEST(ResultSheet, DecayModeFollowsTheAtomicNumbers)
{
    const struct {
        const char *z, *zd;
        bool betaMinus;
    } cases[] = {{"55", "56", true}, {"11", "10", false}, {"20", "20", false}};
    for (const auto& c : cases) {
        ResultText t;
        t.z = c.z;
        t.zd = c.zd;
        EXPECT_EQ(isBetaMinusDecay(readText(t.text())), c.betaMinus) << c.z << " -> " << c.zd;
    }
}

TEST(ResultSheet, LoadedSheetFor137Cs)
{
    ResultText t;
    t.z = "055.0";
    t.a = "137";
    t.beta = {{"0.514", "094.40"}, {"1.176", "5"}};
    t.conversion = {{"0.624", "0.123"}};
    ResultRead r = readText(t.text());
    ASSERT_TRUE(r.ok());
    const Sheet sheet = loadedSheet(r, QStringLiteral("137-Cs.csv"));

    EXPECT_EQ(sheet.name, "137-Cs");
    EXPECT_EQ(sheet.massNumber, "137");
    EXPECT_EQ(sheet.atomicNumber, "55");
    EXPECT_TRUE(sheet.betaMinus);
    EXPECT_EQ(sheet.betaCount, "2");
    const std::vector<std::pair<std::string, std::string>> beta = {{"0.514", "94.4"}, {"1.176", "5.0"}};
    for (std::size_t i = 0; i < sheet.betaRows.size(); ++i) {
        const auto expected = i < beta.size() ? beta[i] : std::pair<std::string, std::string>{};
        EXPECT_EQ(sheet.betaRows[i].energy, expected.first) << "beta row " << i + 1;
        EXPECT_EQ(sheet.betaRows[i].ratio, expected.second) << "beta row " << i + 1;
    }
    EXPECT_EQ(sheet.conversionCount, "1");
    EXPECT_EQ(sheet.conversionRows[0].energy, "0.624");
    EXPECT_EQ(sheet.conversionRows[0].ratio, "0.12");
    for (std::size_t i = 1; i < sheet.conversionRows.size(); ++i) {
        EXPECT_EQ(sheet.conversionRows[i].energy, "") << "conversion row " << i + 1;
        EXPECT_EQ(sheet.conversionRows[i].ratio, "") << "conversion row " << i + 1;
    }
}

TEST(ResultSheet, NuclideNameDropsTheLastFourCharacters)
{
    EXPECT_EQ(nuclideNameFromFileName(QStringLiteral("137-Cs.csv")), QStringLiteral("137-Cs"));
    EXPECT_EQ(nuclideNameFromFileName(QStringLiteral(".csv")), QString());
    EXPECT_EQ(nuclideNameFromFileName(QStringLiteral("ab")), QString());
    // A character outside the basic plane counts once.
    EXPECT_EQ(nuclideNameFromFileName(QStringLiteral("x\U0001F600abc")), QStringLiteral("x"));
}

TEST(ResultSheet, ReadsOnlyPlainFilesOfTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("137-Cs.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(ResultText{}.text()));
    file.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.csv"));
    // Opening a pipe would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.csv")).constData(), 0600), 0);

    EXPECT_TRUE(readResultIn(dir.path(), "137-Cs.csv").ok());
    const char* refused[] = {"missing.csv", "folder.csv", "pipe.csv", "", "..", "../137-Cs.csv", "sub/137-Cs.csv"};
    for (const char* name : refused)
        EXPECT_EQ(readResultIn(dir.path(), QString::fromUtf8(name)).failure, ResultFailure::CannotOpen) << name;
}

}  // namespace
}  // namespace kestrel
