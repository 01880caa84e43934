// The check every writer relies on: one broken rule each, all refused; the test spectra pass.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "exports/export_data.h"
#include "exports/sample_exports.h"

namespace kestrel::test {
namespace {

TEST(ExportSpectrumFault, TestSpectraPass)
{
    for (const ExportSpectrum& s :
         {cs137Like(), f18Like(), positronWithLine(), linesOnly(), cs137WithPhotons(), photonsOnly()})
        EXPECT_EQ(exportSpectrumFault(s), std::nullopt) << s.nuclide << ": " << exportSpectrumFault(s).value_or(LocalText{});
}

struct Breakage {
    const char* what;
    std::function<void(ExportSpectrum&)> apply;
};

TEST(ExportSpectrumFault, EachBrokenRuleIsRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const std::vector<Breakage> table{
        {"no name", [](auto& s) { s.nuclide.clear(); }},
        {"line break in the name", [](auto& s) { s.nuclide = "137-Cs\n/control/shell rm x"; }},
        {"C1 control in the source", [](auto& s) { s.dataSource = "ENSDF\xC2\x85"; }},
        {"invalid UTF-8", [](auto& s) { s.nuclide = "137-Cs\xC3"; }},
        {"overlong UTF-8", [](auto& s) { s.nuclide = "\xC0\xAF"; }},
        {"control in a shell label", [](auto& s) { s.lines[0].label = "K\r"; }},
        {"Z 0", [](auto& s) { s.z = 0; }},
        {"one value too few", [](auto& s) { s.binPerDecay.pop_back(); }},
        {"negative first edge", [](auto& s) { s.edgesKeV[0] = -1.0; }},
        {"edges not increasing", [](auto& s) { s.edgesKeV[5] = s.edgesKeV[4]; }},
        {"infinite last edge", [](auto& s) { s.edgesKeV.back() = inf; }},
        {"NaN value", [](auto& s) { s.binPerDecay[7] = nan; }},
        {"negative value", [](auto& s) { s.binPerDecay[7] = -1e-12; }},
        {"one sigma too few", [](auto& s) { s.binSigma.pop_back(); }},
        {"negative sigma", [](auto& s) { s.binSigma[2] = -1e-12; }},
        {"infinite sigma", [](auto& s) { s.binSigma[2] = inf; }},
        {"line break in the sigma's note", [](auto& s) { s.binSigmaNote = "from the data\n/control/shell rm x"; }},
        {"line at 0 keV", [](auto& s) { s.lines[1].energyKeV = 0.0; }},
        {"negative line", [](auto& s) { s.lines[1].perDecay = -0.01; }},
        {"end point beyond the grid", [](auto& s) { s.branches[1].endpointKeV = s.edgesKeV.back() + 1.0; }},
        {"mean above the end point", [](auto& s) { s.branches[0].meanKeV = 600.0; }},
        {"beta total not the bins' sum", [](auto& s) { s.totals.betaPerDecay *= 1.00001; }},
        {"branches not the beta total", [](auto& s) { s.branches[0].perDecay *= 1.01; }},
        {"beta energy not the branches'", [](auto& s) { s.totals.betaEnergyKeVPerDecay += 1.0; }},
        {"conversion total not the lines'", [](auto& s) { s.totals.conversionPerDecay += 1e-3; }},
        {"electrons not beta plus conversion", [](auto& s) { s.totals.electronsPerDecay += 1e-3; }},
        {"energy total NaN", [](auto& s) { s.totals.electronEnergyKeVPerDecay = nan; }},
        {"a line of no known kind", [](auto& s) { s.lines[2].kind = static_cast<LineKind>(7); }},
        {"control in an X-ray's label", [](auto& s) { s.lines[6].label = "Ka1\n"; }},
        {"Auger total not the Auger lines'", [](auto& s) { s.totals.augerPerDecay += 1e-3; }},
        {"an Auger line counted as conversion", [](auto& s) { s.lines[4].kind = LineKind::Conversion; }},
        {"gamma energy not the gamma lines'", [](auto& s) { s.totals.gammaEnergyKeVPerDecay += 1.0; }},
        {"photons not X-rays plus gamma rays", [](auto& s) { s.totals.photonsPerDecay -= 1e-3; }},
        {"electrons without the Auger electrons",
         [](auto& s) { s.totals.electronsPerDecay = s.totals.betaPerDecay + s.totals.conversionPerDecay; }},
        {"nothing emitted",
         [](auto& s) {
             s = linesOnly();
             for (auto& l : s.lines) l.perDecay = 0.0;
             s.totals = {};
         }},
    };
    for (const Breakage& b : table) {
        ExportSpectrum s = cs137WithPhotons();
        b.apply(s);
        EXPECT_NE(exportSpectrumFault(s), std::nullopt) << b.what;
    }
}

}  // namespace
}  // namespace kestrel::test
