// The shaded 1σ band under the curve: where it stands on each scale, that it hides nothing the graph
// drew without it, that the redraw spans the samples its curve does, and that the recording (the
// SVG and the larger PNGs) draws the same band as the screen's image.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "plot/curve_samples.h"
#include "plot/graph_export.h"
#include "plot/plot_decoration.h"
#include "plot/plot_test_helpers.h"

namespace kestrel {
namespace {

using testing::opsOf;
using testing::PlotFixtureState;
using Kind = CanvasOp::Kind;

constexpr QRgb kBand = qRgb(255, 204, 204);

// A β-like continuum with a line at 600 keV and the band's relative σ: 10 % a point, none given
// for points 200 to 249 (400 to 500 keV).
struct BandFixture : PlotFixtureState {
    std::vector<double> relative = std::vector<double>(kSpectrumPoints, 0.1);

    BandFixture()
    {
        testing::fillBetaLike(*state, 1500.0);
        state->spectrum[299] = 400.0;
        for (int k = 200; k < 250; ++k) relative[static_cast<std::size_t>(k)] = std::nan("");
    }
    SigmaBandGetter band()
    {
        return [this] { return &relative; };
    }
    PlotStatus plot(PlotScale scale, bool withBand = true)
    {
        PlotContext context = plotContext();
        if (withBand) context.sigmaBand = band();
        return plotSpectrum(context, scale);
    }
    bool redraw(PlotScale scale)
    {
        view.scale = scale;
        RedrawContext context = redrawContext();
        context.sigmaBand = band();
        return redrawSpectrum(context);
    }
};

QImage replayed(const PlotCanvas& canvas)
{
    QImage image(PlotCanvas::kWidthPx, PlotCanvas::kHeightPx, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    canvas.replay(painter);
    return image;
}

// The corners of a band polygon as (x, y) pairs.
std::vector<QPointF> cornersOf(const CanvasOp& op)
{
    std::vector<QPointF> out;
    for (std::size_t i = 0; i + 1 < op.polygon.size(); i += 2) out.emplace_back(op.polygon[i], op.polygon[i + 1]);
    return out;
}

// Each polygon is a run of points with a known σ: its upper edge at value × 1.1, its lower one at
// value × 0.9, on the scale's own y; the run stops where σ is unknown and goes on after it.
TEST(SigmaBand, SurroundsTheCurveOnEitherScaleInRunsOfKnownSigma)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        BandFixture f;
        ASSERT_EQ(f.plot(scale), PlotStatus::Ok);
        const std::vector<CanvasOp> bands = opsOf(f.canvas, Kind::Polygon, kBandColor);
        ASSERT_EQ(bands.size(), 2u) << "split where σ is unknown";
        const std::vector<QPointF> first = cornersOf(bands[0]);
        ASSERT_EQ(first.size(), 2u * 200u);
        const auto y = [&](double value) {
            return scale == PlotScale::Linear ? linearY(value) : logY(std::max(value, logFloor(f.view.logDecades)), 3);
        };
        for (int k : {0, 50, 120, 199}) {
            const double value = f.state->spectrum[static_cast<std::size_t>(k)];  // normalised by the drawing
            const QPointF upper = first[static_cast<std::size_t>(k)];
            const QPointF lower = first[first.size() - 1 - static_cast<std::size_t>(k)];
            EXPECT_FLOAT_EQ(upper.x(), static_cast<float>(pointX(k + 1, f.view.xPerKeV)));
            EXPECT_FLOAT_EQ(lower.x(), upper.x());
            EXPECT_FLOAT_EQ(upper.y(), static_cast<float>(y(value * 1.1))) << k;
            EXPECT_FLOAT_EQ(lower.y(), static_cast<float>(y(value * 0.9))) << k;
        }
        EXPECT_FLOAT_EQ(static_cast<float>(cornersOf(bands[1]).front().x()), static_cast<float>(pointX(251, f.view.xPerKeV)));
        // Under the frame's clip, before the grid and the curve.
        const auto& ops = f.canvas.recording();
        const auto band = std::find_if(ops.begin(), ops.end(), [](const CanvasOp& op) { return op.kind == Kind::Polygon; });
        ASSERT_NE(band, ops.begin());
        EXPECT_EQ(std::prev(band)->kind, Kind::Clip);
        const auto grid = std::find_if(ops.begin(), ops.end(), [](const CanvasOp& op) { return op.kind == Kind::Line; });
        EXPECT_LT(band - ops.begin(), grid - ops.begin());
    }
}

// The band only shades what was white: every pixel of the graph without it is there with it.
TEST(SigmaBand, HidesNothingAndStaysInTheFrame)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        for (const char* combo : {"2", "0.5"}) {
            BandFixture with, without;
            with.combo = without.combo = combo;
            ASSERT_EQ(with.plot(scale), PlotStatus::Ok);
            ASSERT_EQ(without.plot(scale, false), PlotStatus::Ok);
            EXPECT_TRUE(opsOf(without.canvas, Kind::Polygon).empty());
            const QImage a = with.canvas.image(), b = without.canvas.image();
            int shaded = 0, changed = 0;
            const QPointF origin = PlotCanvas::toPixel(0, 0);
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    if ((a.pixel(x, y) & 0xFFFFFF) == (b.pixel(x, y) & 0xFFFFFF)) continue;
                    const bool pale = (a.pixel(x, y) & 0xFFFFFF) == (kBand & 0xFFFFFF) && (b.pixel(x, y) & 0xFFFFFF) == 0xFFFFFFu;
                    const bool inFrame = x >= origin.x() - 1 && y <= origin.y() + 1;
                    pale && inFrame ? ++shaded : ++changed;
                }
            EXPECT_EQ(changed, 0) << combo;
            EXPECT_GT(shaded, 200) << combo;
        }
    }
}

// Turned off in the view, or no σ for the spectrum shown: no band.
TEST(SigmaBand, NoneWhenOffOrWithoutSigma)
{
    BandFixture f;
    f.view.sigmaBand = false;
    ASSERT_EQ(f.plot(PlotScale::Logarithmic), PlotStatus::Ok);
    EXPECT_TRUE(opsOf(f.canvas, Kind::Polygon).empty());
    f.view.sigmaBand = true;
    PlotContext context = f.plotContext();
    context.sigmaBand = [] { return static_cast<const std::vector<double>*>(nullptr); };
    ASSERT_EQ(plotSpectrum(context, PlotScale::Logarithmic), PlotStatus::Ok);
    EXPECT_TRUE(opsOf(f.canvas, Kind::Polygon).empty());
}

// The redraw's band spans the samples its curve runs through: the log curve's unbroken run above
// the floor, the linear one's to point 2999.
TEST(SigmaBand, RedrawSpansTheSamplesItsCurveDoes)
{
    BandFixture f;
    std::fill(f.relative.begin(), f.relative.end(), 0.1);
    ASSERT_EQ(f.plot(PlotScale::Logarithmic), PlotStatus::Ok);
    ASSERT_TRUE(f.redraw(PlotScale::Logarithmic));
    std::vector<CanvasOp> bands = opsOf(f.canvas, Kind::Polygon, kBandColor);
    ASSERT_EQ(bands.size(), 1u);
    std::size_t last = 0;
    while (last + 1 < f.state->spectrum.size() && f.state->spectrum[last + 1] >= logFloor(3)) ++last;
    std::vector<QPointF> corners = cornersOf(bands[0]);
    EXPECT_EQ(corners.size(), 2 * (last + 1));
    EXPECT_FLOAT_EQ(static_cast<float>(corners[last].x()), static_cast<float>(pointX(static_cast<int>(last) + 1, f.view.xPerKeV)));

    ASSERT_TRUE(f.redraw(PlotScale::Linear));
    bands = opsOf(f.canvas, Kind::Polygon, kBandColor);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(cornersOf(bands[0]).size(), 2u * (kSpectrumPoints - 1));
}

// The recording draws the band the image shows: the SVG holds it as a shape of its colour, and a
// replay gives the image pixel for pixel.
TEST(SigmaBand, RecordingDrawsTheSameBand)
{
    for (PlotScale scale : {PlotScale::Logarithmic, PlotScale::Linear}) {
        for (const char* combo : {"2", "0.5"}) {
            BandFixture f;
            f.combo = combo;
            ASSERT_EQ(f.plot(scale), PlotStatus::Ok);
            const QImage again = replayed(f.canvas);
            int differing = 0;
            for (int y = 0; y < again.height(); ++y)
                for (int x = 0; x < again.width(); ++x)
                    differing += (again.pixel(x, y) & 0xFFFFFF) != (f.canvas.image().pixel(x, y) & 0xFFFFFF);
            EXPECT_EQ(differing, 0) << combo;
            EXPECT_GT(testing::countPixels(again, kBand), 200) << combo;
        }
    }
    BandFixture f;
    ASSERT_EQ(f.plot(PlotScale::Logarithmic), PlotStatus::Ok);
    QTemporaryDir dir;
    const QString svg = dir.filePath("graph.svg");
    ASSERT_EQ(writeGraph(f.canvas, svg, GraphFormat::Svg, QStringLiteral("test")), "");
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("#ffcccc")) << "the band's fill";
}

// A fine curve's sample takes the σ of the point holding its energy.
TEST(SigmaBand, FineSamplesTakeTheirPointsSigma)
{
    ProgramState state;
    std::vector<double> relative(kSpectrumPoints);
    for (std::size_t k = 0; k < relative.size(); ++k) relative[k] = static_cast<double>(k);
    const DecayScheme tritium{{1, 2, 3}, {{0.0185906, 100.0}}, {}};
    const SpectrumPoints points = computeSpectrum(tritium);
    std::copy(points.begin(), points.end(), state.spectrum.begin());
    FineSpectrumSource source(tritium, std::vector<double>(points.begin(), points.end()));
    const double xPerKeV = *xPerKeVFor(0.02);
    const CurveSamples samples = curveSamples(state, xPerKeV, 0.02, [&] { return source.get(); }, &relative);
    ASSERT_TRUE(samples.fine);
    ASSERT_EQ(samples.sigma.size(), samples.x.size());
    for (std::size_t i = 0; i < samples.x.size(); i += 37) {
        const double energyMeV = samples.x[i] / xPerKeV / 1000.0;
        EXPECT_EQ(samples.sigma[i], static_cast<double>(conversionPointIndex(energyMeV))) << energyMeV;
    }
}

}  // namespace
}  // namespace kestrel
