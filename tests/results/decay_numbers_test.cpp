#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "results/decay_numbers.h"
#include "results/decay_report.h"
#include "support/sheet_decay.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

struct SolverReport {
    std::vector<double> meansKeV;
    double electronsPerDecay = 0.0;
};

// Runs the real solver on `sheet` in `folder` and reads its --report.
SolverReport runSolver(const fs::path& folder, const std::string& sheet)
{
    std::ofstream(folder / "B2F.dat", std::ios::binary) << sheet;
    const std::string command = "cd '" + folder.string() + "' && '" + SUB_KESTREL_PATH + "' --report";
    SolverReport report;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return report;
    char line[512];
    const std::regex branch(R"(^branch \d+ .* mean_keV (\S+) shape .*)");
    const std::regex electrons(R"(^electrons_per_decay (\S+))");
    while (std::fgets(line, sizeof line, out)) {
        std::cmatch m;
        if (std::regex_search(line, m, branch)) report.meansKeV.push_back(std::stod(m[1]));
        if (std::regex_search(line, m, electrons)) report.electronsPerDecay = std::stod(m[1]);
    }
    ::pclose(out);
    return report;
}

// The panel takes its numbers from the solver's own code on the rows of the result file: the same
// means as the solver reports, and the part of each branch below 1 keV counted.
TEST(DecayNumbers, TheSameNumbersAsTheSolversReport)
{
    struct Case {
        const char* name;
        std::string sheet;
        double electronsPerDecay;
    };
    const Case cases[] = {
        {"137-Cs",
         "137-Cs.csv\r\n055.0\r\n056.0\r\n137.0\r\n 2 \r\n00.514\r\n094.40\r\n01.176\r\n005.60\r\n"
         " 2 \r\n00.624\r\n007.80\r\n00.656\r\n001.40\r\n",
         1.092},
        {"210-Pb+210-Bi",
         "210-Pb+210-Bi.csv\r\n082.0\r\n083.0\r\n210.0\r\n 3 \r\n00.016961\r\n084.00\r\n00.0635\r\n016.00\r\n"
         "01.1615\r\n100.00\r\n 3 \r\n00.03137\r\n057.97\r\n00.04331\r\n013.64\r\n00.04602\r\n004.292\r\n",
         2.75902},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const fs::path folder = dir.path().toStdString();
        const SolverReport solver = runSolver(folder, c.sheet);
        const ResultRead read = readResultFile(folder / (std::string(c.name) + ".csv"));
        ASSERT_TRUE(read.ok()) << c.name;
        const auto reported = reportResult(c.name, read, fs::path(SUB_KESTREL_PATH).parent_path().string());
        ASSERT_TRUE(std::holds_alternative<DecayReport>(reported)) << c.name;
        const DecayReport* report = &std::get<DecayReport>(reported);
        ASSERT_EQ(report->summary.branches.size(), solver.meansKeV.size()) << c.name;
        for (std::size_t i = 0; i < solver.meansKeV.size(); ++i)
            EXPECT_NEAR(report->summary.branches[i].meanKeV, solver.meansKeV[i], 1e-9 * solver.meansKeV[i])
                << c.name << " branch " << i + 1;
        EXPECT_NEAR(report->summary.particlesPerDecay, solver.electronsPerDecay, 1e-12) << c.name;
        EXPECT_NEAR(report->summary.particlesPerDecay, c.electronsPerDecay, 1e-9) << c.name;
        // Cs-137 to the ground state and Bi-210 (as Pb-210's daughter) with their measured factors.
        const RecognisedBranch& last = report->decay.branches.back().shape;
        EXPECT_EQ(shapeText(last), "実測シェイプファクター") << c.name;
        EXPECT_EQ(shapeSourceText(last), c.name == std::string("137-Cs") ? "Nucl. Phys. A 112, 156 (1968)"
                                                                         : "Alekseev et al., arXiv:2005.08481 (2020)")
            << c.name;
    }
}

TEST(DecayNumbers, CopyIsSixLabelledRowsThenTheBranchTable)
{
    const DecayScheme scheme{{55, 56, 137}, {{0.514, 94.4}, {1.176, 5.6}}, {{0.624, 7.8}}};
    const DecayReport report = testing::reportOfSheet("137-Cs", scheme);
    const QStringList lines = decayNumbersText(report).split('\n');
    constexpr int n = kDecayNumberRowCount;
    ASSERT_GE(lines.size(), n + 4);
    // The six numbers in their places, then those of the whole decay after them.
    const QStringList labels = {"核種", "β線エネルギー / 崩壊 (keV, 計算値)", "β線平均エネルギー (keV, 計算値)",
                                "内部転換電子エネルギー / 崩壊 (keV)", "電子数 / 崩壊", "全電子エネルギー / 崩壊 (keV)",
                                "オージェ電子数 / 崩壊", "オージェ電子エネルギー / 崩壊 (keV)",
                                "X線・γ線エネルギー / 崩壊 (keV)", "データが扱う崩壊の割合 (%)",
                                "β線エネルギー / 崩壊 (keV, 評価済み ENSDF)", "計算値と評価済みの差 (%)", "差の理由"};
    ASSERT_EQ(labels.size(), n);
    const DecaySummary& s = report.summary;
    const double values[] = {0.0, s.betaEnergyKeVPerDecay, s.meanPerBetaKeV, s.conversionEnergyKeVPerDecay,
                             s.particlesPerDecay, s.energyKeVPerDecay, 0.0, 0.0, 0.0, 100.0};
    for (int row = 0; row < n; ++row) {
        const QStringList cells = lines[row].split('\t');
        // A third column, the 1σ, beside every number (not beside a name, words or a dash).
        const bool number = row >= 1 && row <= 9;
        ASSERT_EQ(cells.size(), number ? 3 : 2) << lines[row].toStdString();
        // A typed sheet's rows carry no uncertainty: the shape model's term is all there is (and
        // moves only energies), the numbers say so; what nothing uncertain moves is exact.
        const char* partial = "(一部の入力のみ)";
        const char* none = "不確かさのデータなし";
        const char* exact = "±0 (厳密)";
        const char* sigmas[] = {"", partial, partial, none, none, partial, exact, exact, exact, none};
        if (number && sigmas[row] == partial)
            EXPECT_TRUE(cells[2].startsWith("±") && cells[2].endsWith(partial)) << lines[row].toStdString();
        else if (number)
            EXPECT_EQ(cells[2], sigmas[row]) << lines[row].toStdString();
        EXPECT_EQ(cells[0], labels[row]);
        if (row == 0)
            EXPECT_EQ(cells[1], "137-Cs");
        else if (row >= 10)
            EXPECT_EQ(cells[1], "—") << "a typed sheet has no evaluation to set beside it";
        else
            EXPECT_NEAR(cells[1].toDouble(), values[row], 1e-5 * std::abs(values[row]) + 1e-9) << labels[row].toStdString();
    }
    EXPECT_EQ(lines[n], "") << "an empty line before the table";
    EXPECT_EQ(decayNumberRows(report).size(), std::size_t{kDecayNumberRowCount});
    EXPECT_EQ(lines[n + 1].split('\t'), branchTableHeader());
    EXPECT_EQ(branchTableHeader().at(kBranchShapeSourceColumn), "シェイプの出典");
    EXPECT_EQ(lines[n + 2].split('\t').first(), "514");
    EXPECT_EQ(lines[n + 2].split('\t').at(2), "許容");
    EXPECT_EQ(lines[n + 3].split('\t').first(), "1176");
    EXPECT_DOUBLE_EQ(s.conversionEnergyKeVPerDecay, 0.078 * 624.0);

    // β+: the continuum's particles are positrons, and the labels say so.
    const DecayReport f18 = testing::reportOfSheet("18-F", {{9, 8, 18}, {{0.6335, 96.73}}, {}});
    EXPECT_EQ(decayNumberRows(f18)[4].label, "陽電子・電子数 / 崩壊");
    EXPECT_EQ(decayNumberRows(f18)[1].label, "β+線エネルギー / 崩壊 (keV, 計算値)");
}

}  // namespace
}  // namespace kestrel
