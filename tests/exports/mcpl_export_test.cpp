// The particle list beyond the table of formats: the seed, an independent reader, photons, the
// failures, and a list written as it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/resource.h>

#include "exports/export_messages.h"
#include "exports/export_text.h"
#include "exports/portable_random.h"
#include "exports/export_formats.h"
#include "exports/format_readers.h"
#include "exports/sample_exports.h"
#include "support/whole_file.h"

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

ExportFileResult particles(const ExportSpectrum& s, std::uint64_t n, std::uint64_t seed, const fs::path& file,
                           ExportParticles kinds = ExportParticles::Electrons)
{
    ExportOptions options;
    options.count = n;
    options.seed = seed;
    options.particles = kinds;
    return writeExportFile(file, s, *exportFormatNamed("mcpl"), options);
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
    std::string bytes[3];
    const std::uint64_t seeds[] = {5, 5, 6};
    for (int i = 0; i < 3; ++i) {
        const ExportFileResult r = particles(s, 20'000, seeds[i], folder / "list.mcpl");
        ASSERT_TRUE(r.ok()) << r.refusal << int(r.write.error);
        bytes[i] = kestrel::testing::readWholeFile(folder / "list.mcpl");
    }
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_NE(bytes[0], bytes[2]);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(McplExport, RefusesWithItsReasonAndLeavesNoFile)
{
    const fs::path folder = freshFolder("mcpl_refused");
    const ExportSpectrum s = cs137Like();
    for (std::uint64_t n : {std::uint64_t{0}, kMaxMcplParticles + 1}) {
        const ExportFileResult r = particles(s, n, 1, folder / "list.mcpl");
        EXPECT_NE(r.refusal.japanese().find("粒子数"), std::string::npos) << n;
    }
    EXPECT_EQ(particles(s, 10, 1, folder / "nowhere" / "list.mcpl").write.error, WriteError::FolderMissing);
    ExportSpectrum broken = s;
    broken.totals.betaPerDecay *= 1.01;
    EXPECT_FALSE(particles(broken, 10, 1, folder / "list.mcpl").ok());
    EXPECT_FALSE(particles(photonsOnly(), 10, 1, folder / "list.mcpl").ok()) << "no electron to draw";
    EXPECT_TRUE(fs::is_empty(folder));
}

// A particle list is written by the writer's rules like any file: a read-only file is kept (and
// nothing drawn for it), a link is replaced and its target never written, permissions pass on.
TEST(McplExport, WrittenByTheWritersRules)
{
    const fs::path folder = freshFolder("mcpl_rules");
    const fs::path elsewhere = freshFolder("mcpl_rules_elsewhere");
    std::ofstream(folder / "kept.mcpl") << "kept";
    fs::permissions(folder / "kept.mcpl", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(particles(cs137Like(), 1000, 1, folder / "kept.mcpl").write.error, WriteError::ReadOnlyFile);
    EXPECT_EQ(kestrel::testing::readWholeFile(folder / "kept.mcpl"), "kept");

    std::ofstream(elsewhere / "own.txt") << "someone's file";
    fs::create_symlink(elsewhere / "own.txt", folder / "link.mcpl");
    ASSERT_TRUE(particles(cs137Like(), 1000, 1, folder / "link.mcpl").ok());
    EXPECT_FALSE(fs::is_symlink(folder / "link.mcpl"));
    EXPECT_EQ(readMcpl(kestrel::testing::readWholeFile(folder / "link.mcpl"), (folder / "copy.mcpl").string())
                  .particles.size(),
              1000u);
    EXPECT_EQ(kestrel::testing::readWholeFile(elsewhere / "own.txt"), "someone's file");

    std::ofstream(folder / "shared.mcpl") << "old";
    fs::permissions(folder / "shared.mcpl", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                fs::perms::group_write | fs::perms::others_read);
    ASSERT_TRUE(particles(cs137Like(), 1000, 1, folder / "shared.mcpl").ok());
    EXPECT_EQ(fs::status(folder / "shared.mcpl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                  fs::perms::others_read);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"kept.mcpl", "link.mcpl", "shared.mcpl"})) << "no temporary left";
}

// libmcpl's errors (here a full disk) come back as a reason: without the handler it would end
// the process, and nothing half-written may pass as a particle list or stay beside it.
TEST(McplExportDeathTest, FullDiskIsAReasonNotAnExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path folder = freshFolder("mcpl_full");
    std::ofstream(folder / "list.mcpl") << "the old list";
    for (rlim_t size : {rlim_t{0}, rlim_t{3000}, rlim_t{200'000}}) {
        const auto fullDisk = [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{size, size};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const ExportFileResult r = particles(cs137Like(), 10'000, 1, folder / "list.mcpl");
            const bool kept = kestrel::testing::readWholeFile(folder / "list.mcpl") == "the old list";
            const bool alone = std::distance(fs::directory_iterator(folder), fs::directory_iterator()) == 1;
            // _Exit: libmcpl's buffers of the failed file are knowingly left to the process.
            // Said as a full disk, or (where libmcpl saw no error) as a list that may be cut off.
            const bool said = r.write.error == WriteError::DiskFull ||
                r.refusal == exportMessage(ExportMessage::ParticlesMaybeCut);
            std::_Exit(said && kept && alone ? 0 : 1);
        };
        EXPECT_EXIT(fullDisk(), ::testing::ExitedWithCode(0), "") << "file size limit " << size;
    }
}

// Each particle goes to the file as it is drawn: 3 million particles (an 84 MB list) raise the
// process's peak memory by far less than the list.
TEST(McplExportDeathTest, AListIsWrittenAsItIsDrawn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path folder = freshFolder("mcpl_memory");
    const auto peakKiB = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    };
    const auto export3M = [&] {
        const ExportSpectrum s = cs137Like();
        const long before = peakKiB();
        const bool ok = particles(s, 3'000'000, 1, folder / "big.mcpl").ok();
        const long grown = peakKiB() - before;
        const bool whole = fs::file_size(folder / "big.mcpl") > 80'000'000;
        std::_Exit(ok && whole && grown < 30'000 ? 0 : 1);
    };
    EXPECT_EXIT(export3M(), ::testing::ExitedWithCode(0), "");
    fs::remove_all(folder);
}

// mcpltool reads the file on its own: 200 000 particles of the Cs-137-like spectrum have the
// mean energy per particle within 1 % and show the 624 keV line with its share; with photons, the
// gamma ray is there as PDG 22 with its share, the electrons beside it as before.
TEST(McplExport, McplToolReadsTheFile)
{
    if (std::system("command -v mcpltool >/dev/null 2>&1") != 0) GTEST_SKIP() << "mcpltool is not installed";
    const fs::path folder = freshFolder("mcpl_tool");
    const std::uint64_t n = 200'000;
    struct Case {
        ExportSpectrum spectrum;
        ExportParticles kinds;
    };
    for (const Case& c : {Case{cs137Like(), ExportParticles::Electrons}, Case{cs137WithPhotons(), ExportParticles::All}}) {
        const ExportSpectrum& s = c.spectrum;
        const fs::path file = folder / "cs137.mcpl";
        const ExportFileResult r = particles(s, n, 137, file, c.kinds);
        ASSERT_TRUE(r.ok()) << r.refusal;

        // --stats came with MCPL 2; Debian's 1.3 lists the particles instead.
        const std::string quoted = "'" + file.string() + "'";
        if (std::system(("mcpltool --stats " + quoted + " >/dev/null 2>&1").c_str()) != 0)
            std::cout << "mcpltool has no --stats here; checked through its particle listing\n";
        std::uint64_t count = 0, atK = 0, gammas = 0, atGammaLine = 0;
        double sum = 0.0;
        for (const auto& particle : listMcplWithTool(file.string())) {
            ++count;
            sum += particle.energyMeV;
            if (particle.pdg == 22) {
                ++gammas;
                if (std::fabs(particle.energyMeV - 0.661657) < 6e-6) ++atGammaLine;
                continue;
            }
            EXPECT_EQ(particle.pdg, 11);
            if (std::fabs(particle.energyMeV - 0.624216) < 6e-6) ++atK;
        }
        EXPECT_EQ(count, n);
        const ExportTotals& t = s.totals;
        const bool photons = c.kinds == ExportParticles::All;
        const double perDecay = particlesPerDecayIn(s, {.particles = c.kinds});
        const double energy = t.electronEnergyKeVPerDecay + (photons ? t.photonEnergyKeVPerDecay : 0.0);
        const double perParticle = energy / perDecay / 1000.0;
        EXPECT_NEAR(sum / count, perParticle, 0.01 * perParticle);
        const double share = s.lines[0].perDecay / perDecay;
        EXPECT_NEAR(atK / double(n), share, 5.0 * std::sqrt(share * (1 - share) / n));
        const double photonShare = photons ? t.photonsPerDecay / perDecay : 0.0;
        EXPECT_NEAR(gammas / double(n), photonShare, 5.0 * std::sqrt(photonShare * (1 - photonShare) / n) + 1e-9);
        const double gammaShare = photons ? t.gammaPerDecay / perDecay : 0.0;
        EXPECT_NEAR(atGammaLine / double(n), gammaShare, 5.0 * std::sqrt(gammaShare * (1 - gammaShare) / n) + 1e-9);
    }
}

}  // namespace
}  // namespace kestrel::test
