// Regression against result files and reports written by sub_Kestrel before its numerics
// were reorganised for speed (golden/<case>: B2F.dat, the result file and the --report
// output). Faster code must give the same numbers, not merely plausible ones.
//
// Tolerances: a point above 1e-12 of the peak within 1e-9 relative, the rest within
// 1e-21 of the peak; means within 1e-10 relative. The physics is good to ~1e-4 and the
// quadrature to ~1e-5, so these bounds sit four orders below anything a user could see,
// yet leave room for reordered sums and a log-gamma of equal (1e-13) but not bit-equal
// accuracy. A changed formula, node or weight moves the points by 1e-6 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/branch_shapes.h"
#include "solver/beta_emission.h"
#include "formats/input_sheet.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The last kPointCount lines of a result file, "energy,value".
std::vector<double> goldenPoints(const fs::path& file) {
    std::istringstream in(readBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<double> values;
    if (lines.size() < static_cast<std::size_t>(kPointCount)) return values;
    for (auto it = lines.end() - kPointCount; it != lines.end(); ++it)
        values.push_back(std::stod(it->substr(it->find(',') + 1)));
    return values;
}

// "branch <i> endpoint_keV <E0> intensity_pct <I> mean_keV <mean>" lines of the report.
std::vector<double> goldenMeans(const fs::path& file) {
    std::istringstream in(readBytes(file));
    std::vector<double> means;
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find("mean_keV ");
        if (at != std::string::npos) means.push_back(std::stod(line.substr(at + 9)));
    }
    return means;
}

class GoldenSpectrum : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        folder = fs::path(KESTREL_GOLDEN_DIR) / GetParam();
        const ParsedInput parsed = parseInputSheet(readBytes(folder / "B2F.dat"));
        ASSERT_TRUE(std::holds_alternative<InputSheet>(parsed)) << folder;
        sheet = std::get<InputSheet>(parsed);
        // Shapes and nuclei as sub_Kestrel resolves them beside the shipped data files.
        const auto table =
            parseNuclideTableFor(readBytes(KESTREL_NUCLIDE_DATA), nuclidesToRecognise(sheet.scheme.transition));
        ASSERT_TRUE(std::holds_alternative<NuclideTable>(table));
        const auto measured = parseMeasuredShapeTable(readBytes(KESTREL_MEASURED_SHAPES));
        ASSERT_TRUE(std::holds_alternative<MeasuredShapeTable>(measured));
        auto resolved = resolveBranchShapes(sheet.scheme, sheet.extension.shapes, &std::get<NuclideTable>(table),
                                            &std::get<MeasuredShapeTable>(measured));
        ASSERT_TRUE(std::holds_alternative<std::vector<RecognisedBranch>>(resolved));
        shapes = std::get<std::vector<RecognisedBranch>>(std::move(resolved));
        scheme = schemeWithShapes(sheet.scheme, shapes);
    }
    fs::path folder;
    InputSheet sheet;
    std::vector<RecognisedBranch> shapes;
    DecayScheme scheme;
};

TEST_P(GoldenSpectrum, PointsAreUnchanged) {
    const std::vector<double> golden = goldenPoints(folder / sheet.resultFileName);
    ASSERT_EQ(golden.size(), static_cast<std::size_t>(kPointCount)) << folder;
    const SpectrumPoints points = computeSpectrum(scheme);
    const double peak = *std::max_element(golden.begin(), golden.end());
    ASSERT_GT(peak, 0.0);
    for (int k = 0; k < kPointCount; ++k) {
        const double expected = golden[k];
        const double tolerance = std::abs(expected) > 1e-12 * peak ? 1e-9 * std::abs(expected) : 1e-21 * peak;
        ASSERT_NEAR(points[k], expected, tolerance) << GetParam() << " point " << k + 1;
    }
}

TEST_P(GoldenSpectrum, MeanEnergiesAreUnchanged) {
    const std::vector<double> golden = goldenMeans(folder / "report.txt");
    ASSERT_EQ(golden.size(), scheme.branches.size()) << folder;
    for (std::size_t i = 0; i < golden.size(); ++i) {
        const BetaBranch& b = scheme.branches[i];
        const double mean = meanEnergyKeV(makeNuclearConstants(shapes[i].nucleus), b);
        EXPECT_NEAR(mean, golden[i], 1e-10 * golden[i]) << GetParam() << " branch " << i + 1;
    }
}

// Cs-137 as on the input sheet; 15 branches up to 6 MeV with 5 lines; a light beta-plus
// emitter; a heavy beta-minus (Z 83) and a heavy beta-plus one; H-3 (the exchange row of Z 1,
// end point inside the finely sampled first 100 keV).
INSTANTIATE_TEST_SUITE_P(Sheets, GoldenSpectrum,
                         ::testing::Values("cs137", "full", "f18", "bi210", "heavy_plus", "h3"));

}  // namespace
}  // namespace kestrel
