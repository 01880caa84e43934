// The particle list beyond the table of formats: the seed, an independent reader, the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "exports/export_text.h"
#include "exports/portable_random.h"
#include "exports/export_formats.h"
#include "exports/format_readers.h"
#include "exports/sample_exports.h"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own, so a temporary file left behind would show.
fs::path freshFolder(const std::string& name)
{
    const fs::path folder = fs::path(::testing::TempDir()) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

ExportResult particles(const ExportSpectrum& s, std::uint64_t n, std::uint64_t seed, const fs::path& folder)
{
    McplOptions options;
    options.particles = n;
    options.seed = seed;
    options.scratchFolder = folder.string();
    return mcplExport(s, options);
}

// The published start of splitmix64 from seed 0: the filler of the generator's state.
TEST(McplExport, SplitMixGivesThePublishedNumbers)
{
    SplitMix64 g(0);
    EXPECT_EQ(g.next(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(g.next(), 0x6E789E6AA1B965F4u);
    EXPECT_EQ(g.next(), 0x06C45D188009454Fu);
    EXPECT_EQ(g.next(), 0xF88BB8A8724C81ECu);
}

TEST(McplExport, SameSeedSameBytesAndNothingLeftBehind)
{
    const fs::path folder = freshFolder("mcpl_seed");
    const ExportSpectrum s = positronWithLine();
    const ExportResult a = particles(s, 20'000, 5, folder);
    const ExportResult b = particles(s, 20'000, 5, folder);
    const ExportResult c = particles(s, 20'000, 6, folder);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << a.error << b.error << c.error;
    EXPECT_EQ(a.bytes, b.bytes);
    EXPECT_NE(a.bytes, c.bytes);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(McplExport, RefusesWithItsReasonAndLeavesNoFile)
{
    const fs::path folder = freshFolder("mcpl_refused");
    const ExportSpectrum s = cs137Like();
    for (std::uint64_t n : {std::uint64_t{0}, kMaxMcplParticles + 1}) {
        const ExportResult r = particles(s, n, 1, folder);
        EXPECT_NE(r.error.find("粒子数"), std::string::npos) << n;
        EXPECT_TRUE(r.bytes.empty());
    }
    const ExportResult missing = particles(s, 10, 1, folder / "nowhere");
    EXPECT_NE(missing.error.find("フォルダが見つかりません"), std::string::npos) << missing.error;
    ExportSpectrum broken = s;
    broken.totals.betaPerDecay *= 1.01;
    EXPECT_FALSE(particles(broken, 10, 1, folder).ok());
    EXPECT_TRUE(fs::is_empty(folder));
}

// libmcpl's errors (here a full disc) come back as a reason: without the handler it would end
// the process, and nothing half-written may pass as a particle list.
TEST(McplExportDeathTest, FullDiscIsAReasonNotAnExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path folder = freshFolder("mcpl_full");
    for (rlim_t size : {rlim_t{0}, rlim_t{3000}, rlim_t{200'000}}) {
        const auto fullDisc = [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{size, size};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const ExportResult r = particles(cs137Like(), 10'000, 1, folder);
            // _Exit: libmcpl's buffers of the failed file are knowingly left to the process.
            std::_Exit(!r.ok() && r.bytes.empty() && fs::is_empty(folder) ? 0 : 1);
        };
        EXPECT_EXIT(fullDisc(), ::testing::ExitedWithCode(0), "") << "file size limit " << size;
    }
}

// mcpltool reads the file on its own: 200 000 particles of the Cs-137-like spectrum have the
// mean energy per particle within 1 % and show the 624 keV line with its share.
TEST(McplExport, McplToolReadsTheFile)
{
    if (std::system("command -v mcpltool >/dev/null 2>&1") != 0) GTEST_SKIP() << "mcpltool is not installed";
    const fs::path folder = freshFolder("mcpl_tool");
    const ExportSpectrum s = cs137Like();
    const std::uint64_t n = 200'000;
    const ExportResult r = particles(s, n, 137, folder);
    ASSERT_TRUE(r.ok()) << r.error;
    const fs::path file = folder / "cs137.mcpl";
    std::ofstream(file, std::ios::binary) << r.bytes;

    // --stats came with MCPL 2; Debian's 1.3 lists the particles instead.
    const std::string quoted = "'" + file.string() + "'";
    if (std::system(("mcpltool --stats " + quoted + " >/dev/null 2>&1").c_str()) != 0)
        std::cout << "mcpltool has no --stats here; checked through its particle listing\n";
    std::uint64_t count = 0, atK = 0;
    double sum = 0.0;
    for (const auto& particle : listMcplWithTool(file.string())) {
        ++count;
        sum += particle.energyMeV;
        EXPECT_EQ(particle.pdg, 11);
        if (std::fabs(particle.energyMeV - 0.624216) < 6e-6) ++atK;
    }
    EXPECT_EQ(count, n);
    const double perParticle = s.totals.electronEnergyKeVPerDecay / s.totals.electronsPerDecay / 1000.0;
    EXPECT_NEAR(sum / count, perParticle, 0.01 * perParticle);
    const double share = s.lines[0].perDecay / s.totals.electronsPerDecay;
    EXPECT_NEAR(atK / double(n), share, 5.0 * std::sqrt(share * (1 - share) / n));
}

}  // namespace
}  // namespace kestrel::test
