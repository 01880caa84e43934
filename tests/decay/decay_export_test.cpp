// A decay as the export files give it: the totals the results panel shows, the rows that have a
// spectrum, the lines apart, and a refusal instead of a file.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "decay/decay_build.h"
#include "decay/decay_export.h"
#include "decay/decay_report.h"
#include "support/sheet_decay.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::reportOfSheet;

TEST(DecayExport, TotalsAreThePanelsAndEveryWriterTakesThem)
{
    struct Case {
        const char* name;
        DecayScheme scheme;
    };
    const Transition sr{38, 39, 90};
    const Case cases[] = {
        {"137-Cs",
         {{55, 56, 137}, {{0.51403, 94.7, BetaShape::Unique1}, {1.176, 5.3}}, {{0.62422, 7.787}, {0.65604, 1.402}}}},
        {"90-Sr+90-Y",
         {sr, {{0.5459, 100.0, BetaShape::Unique1}, {2.2785, 99.99, BetaShape::Unique1, Transition{39, 40, 90}}}, {}}},
        {"18-F", {{9, 8, 18}, {{0.6335, 96.73}, {0.0, 3.0}, {0.2, 0.0}}, {{0.1, 0.0}}}},
    };
    for (const Case& c : cases) {
        const DecayReport report =
            reportOfSheet(c.name, c.scheme, {}, std::vector<std::string>(c.scheme.lines.size(), "K"));
        const ExportSpectrum s = exportSpectrumOf(report.decay, "test data");
        EXPECT_EQ(exportSpectrumFault(s), std::nullopt) << c.name;
        const DecaySummary& sum = report.summary;
        EXPECT_NEAR(s.totals.betaPerDecay, sum.betaParticlesPerDecay, 1e-9) << c.name;
        EXPECT_NEAR(s.totals.betaEnergyKeVPerDecay, sum.betaEnergyKeVPerDecay, 1e-8 * sum.betaEnergyKeVPerDecay)
            << c.name;
        EXPECT_DOUBLE_EQ(s.totals.conversionEnergyKeVPerDecay, sum.conversionEnergyKeVPerDecay) << c.name;
        EXPECT_NEAR(s.totals.electronsPerDecay, sum.particlesPerDecay, 1e-9) << c.name;
        EXPECT_EQ(s.mode, decayMode(c.scheme.transition)) << c.name;
        EXPECT_EQ(s.edgesKeV.front(), 0.0) << c.name;
        for (const ExportBranch& b : s.branches)
            EXPECT_GT(b.perDecay, 0.0) << c.name << ": rows without a spectrum stay out";
        for (const ExportLine& l : s.lines) EXPECT_GT(l.perDecay, 0.0) << c.name;
    }
    // Shapes as the report resolves them: the shapes section's, else (no data here) the default.
    const DecayReport sheet = reportOfSheet("137-Cs", cases[0].scheme, {BetaShape::Unique1, {}}, {"K", "L"});
    const ExportSpectrum cs = exportSpectrumOf(sheet.decay, "test data");
    ASSERT_EQ(cs.branches.size(), 2u);
    EXPECT_EQ(cs.branches[0].endpointKeV, 514.03);
    EXPECT_EQ(cs.branches[0].perDecay, 0.947);
    EXPECT_EQ(cs.branches[0].shape, "1U");
    EXPECT_EQ(cs.branches[0].shapeSource, "sheet");
    EXPECT_EQ(cs.branches[1].shape, "allowed");
    EXPECT_EQ(cs.branches[1].shapeSource, "default");
    ASSERT_EQ(cs.lines.size(), 2u);
    EXPECT_EQ(cs.lines[0].energyKeV, 624.22);
    EXPECT_EQ(cs.lines[0].perDecay, 0.07787);
    EXPECT_EQ(cs.lines[1].label, "L");
    EXPECT_EQ(cs.edgesKeV.back(), 1176.0);
}

// Conversion lines alone still have a grid, one empty bin up to the highest line.
TEST(DecayExport, LinesAloneHaveOneEmptyBin)
{
    const DecayScheme scheme{{55, 56, 137}, {}, {{0.62422, 7.787}, {0.03, 1.0}}};
    const ExportSpectrum s = exportSpectrumOf(reportOfSheet("lines", scheme).decay, "test data");
    EXPECT_EQ(s.edgesKeV, (std::vector<double>{0.0, 624.22}));
    EXPECT_EQ(s.binPerDecay, std::vector<double>{0.0});
    EXPECT_EQ(exportSpectrumFault(s), std::nullopt);
}

// A spectrum no file can hold (a negative ratio a sheet may carry) is refused with the check's
// reason, and nothing is written.
TEST(DecayExport, RefusedSpectrumWritesNothing)
{
    const fs::path file = fs::path(::testing::TempDir()) / "refused.csv";
    fs::remove(file);
    const DecayScheme scheme{{55, 56, 137}, {{1.176, -5.3}}, {}};
    const SpectrumFileResult r =
        writeSpectrumFile(file, exportSpectrumOf(reportOfSheet("neg", scheme).decay, "test data"),
                          *exportFormatNamed("csv"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.refusal.empty());
    EXPECT_FALSE(fs::exists(file));
}

// An export killed while it wrote (a particle list of minutes) leaves its temporary beside the
// target; the next export into that folder clears it once it is stale, and no younger one.
TEST(DecayExport, AnExportClearsTheStaleTemporariesOfItsFolder)
{
    const fs::path folder = fs::path(::testing::TempDir()) / "report-export-stale";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {".kestrel-0123abcd.tmp.mcpl", ".kestrel-4567cdef.tmp", ".kestrel-89abcdef.tmp"})
        std::ofstream(folder / name) << "left behind";
    fs::last_write_time(folder / ".kestrel-0123abcd.tmp.mcpl", old);
    fs::last_write_time(folder / ".kestrel-4567cdef.tmp", old);
    const DecayScheme scheme{{55, 56, 137}, {{0.51403, 94.7}}, {}};
    const SpectrumFileResult r = writeSpectrumFile(
        folder / "cs.json", exportSpectrumOf(reportOfSheet("137-Cs", scheme).decay, "test data"), *exportFormatNamed("json"));
    ASSERT_TRUE(r.ok());
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{".kestrel-89abcdef.tmp", "cs.json"})) << "a young one may be a writer's at work";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kestrel
