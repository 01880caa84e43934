#include "plot/graph_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include "plot/plot_test_helpers.h"

namespace kestrel {
namespace {

using testing::PlotFixtureState;

// The graph of a β-like continuum with one line, drawn by the routine of the scale.
void drawGraph(PlotFixtureState& f, bool logarithmic, const char* combo)
{
    testing::fillBetaLike(*f.state, 1500.0);
    f.state->spectrum[299] = 400.0;
    f.combo = combo;
    PlotContext context = f.plotContext();
    ASSERT_EQ(logarithmic ? PlotLogSpectrum(context) : PlotLinearSpectrum(context), PlotStatus::Ok);
}

QImage replayed(const PlotCanvas& canvas)
{
    QImage image(PlotCanvas::kWidthPx, PlotCanvas::kHeightPx, QImage::Format_RGB32);
    image.setDotsPerMeterX(canvas.image().dotsPerMeterX());
    image.setDotsPerMeterY(canvas.image().dotsPerMeterY());
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    canvas.replay(painter);
    return image;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

TEST(GraphExport, ReplayDrawsWhatTheCanvasDrewClippedToTheFrame)
{
    struct Case {
        bool logarithmic;
        const char* combo;  // 0.5 MeV puts most of the curve beyond the frame
    };
    for (const Case& c : {Case{true, "2"}, Case{false, "2"}, Case{true, "0.5"}, Case{false, "0.5"}}) {
        PlotFixtureState f;
        drawGraph(f, c.logarithmic, c.combo);
        const QImage again = replayed(f.canvas);
        EXPECT_EQ(differingPixels(again, f.canvas.image()), 0) << c.logarithmic << " " << c.combo;
        EXPECT_EQ(testing::redOutsideTheFrame(again), 0) << c.logarithmic << " " << c.combo;
        EXPECT_GT(testing::countPixels(again, qRgb(255, 0, 0)), 500) << c.logarithmic << " " << c.combo;
    }
}

// The share of `image`'s pixels of colour `rgb` with one of that colour in `other` near the same
// place of the drawing (within a pixel of `image`'s size), `other` being `factor` times as large.
double sharedShare(const QImage& image, const QImage& other, double factor, QRgb rgb)
{
    int own = 0, shared = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (rgb & 0xFFFFFF)) continue;
            ++own;
            const auto from = [&](int c) { return std::max(0, static_cast<int>(std::floor((c - 1) * factor))); };
            const auto to = [&](int c, int size) { return std::min(size - 1, static_cast<int>(std::ceil((c + 2) * factor))); };
            bool found = false;
            for (int v = from(y); v <= to(y, other.height()) && !found; ++v)
                for (int u = from(x); u <= to(x, other.width()) && !found; ++u)
                    found = (other.pixel(u, v) & 0xFFFFFF) == (rgb & 0xFFFFFF);
            shared += found;
        }
    return own == 0 ? 0.0 : static_cast<double>(shared) / own;
}

// Twice and three times the pixels for print: the same drawing, every line, dot and text grown
// with it, and as many more dots per inch so that it prints at the size of the screen's.
TEST(GraphExport, LargerPngsShowTheSameDrawing)
{
    for (bool logarithmic : {true, false}) {
        PlotFixtureState f;
        drawGraph(f, logarithmic, "2");
        const QImage screen = f.canvas.image();
        EXPECT_EQ(graphImage(f.canvas, 1), screen);
        for (int scale : {2, 3}) {
            const std::optional<QImage> large = graphImage(f.canvas, scale);
            ASSERT_TRUE(large) << scale;
            EXPECT_EQ(large->size(), QSize(637 * scale, 613 * scale)) << scale;
            EXPECT_EQ(large->dotsPerMeterX(), screen.dotsPerMeterX() * scale) << scale;
            EXPECT_EQ(large->dotsPerMeterY(), screen.dotsPerMeterY() * scale) << scale;
            // The curve and the grid pixel for pixel; black is mostly the texts, whose glyphs the font
            // draws anew at the larger size (finer serifs), so a few of their pixels have no twin.
            for (QRgb colour : {qRgb(255, 0, 0), qRgb(128, 128, 128), qRgb(0, 0, 0)}) {
                const double share = colour == qRgb(0, 0, 0) ? 0.85 : 0.97;
                EXPECT_GT(sharedShare(screen, *large, scale, colour), share) << scale << " " << std::hex << colour;
                EXPECT_GT(sharedShare(*large, screen, 1.0 / scale, colour), share) << scale << " " << std::hex << colour;
            }
            // Lines grow in width as well as length: about scale² as many red pixels.
            const double red = testing::countPixels(*large, qRgb(255, 0, 0));
            const double screenRed = testing::countPixels(screen, qRgb(255, 0, 0));
            EXPECT_NEAR(red / screenRed, scale * scale, 0.25 * scale * scale) << scale;
            EXPECT_EQ(testing::redOutsideTheFrame(large->scaled(screen.size())), 0) << scale;
        }
        EXPECT_FALSE(graphImage(f.canvas, 4)) << "not offered";
        EXPECT_FALSE(graphImage(f.canvas, 0));
    }
}

TEST(GraphExport, FormatComesFromTheSuffix)
{
    const std::pair<const char*, std::optional<GraphFormat>> cases[] = {
        {"a.png", GraphFormat::Png}, {"/x/b.PNG", GraphFormat::Png},
        {"c.Svg", GraphFormat::Svg}, {"d.jpg", std::nullopt},
        {"e", std::nullopt},         {"f.svg.bak", std::nullopt},
    };
    for (const auto& [path, format] : cases) EXPECT_EQ(graphFormatOf(path), format) << path;
}

TEST(GraphExport, WritesPixelsOrVectorsAndRefusesWhatItCannotWriteWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PlotFixtureState f;
    drawGraph(f, true, "2");

    const QString png = dir.filePath("graph.png");
    ASSERT_EQ(writeGraph(f.canvas, png, GraphFormat::Png, {}), "");
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), f.canvas.image());

    const QString svg = dir.filePath("graph.svg");
    ASSERT_EQ(writeGraph(f.canvas, svg, GraphFormat::Svg, QStringLiteral("137-Cs")), "");
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, PlotCanvas::kWidthPx, PlotCanvas::kHeightPx));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("stroke=\"#ff0000\"")) << "the curve";
    EXPECT_TRUE(text.contains(">1E-01<")) << "the labels as text";
    EXPECT_TRUE(text.contains("<title>Kestrel - 137-Cs</title>")) << "the nuclide names the file";

    const QString large = dir.filePath("graph-2x.png");
    ASSERT_EQ(writeGraph(f.canvas, large, GraphFormat::Png, {}, 2), "");
    EXPECT_EQ(QImage(large).size(), QSize(1274, 1226));
    EXPECT_EQ(QImage(large).convertToFormat(QImage::Format_RGB32), *graphImage(f.canvas, 2));

    EXPECT_NE(writeGraph(f.canvas, dir.filePath("missing/graph.png"), GraphFormat::Png, {}), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/graph.png")));

    // A drawing that outgrew its recording has no complete vectors; its pixels are still whole.
    for (std::size_t i = 0; i <= PlotCanvas::kMaxRecordedOps; ++i) f.canvas.line(0, 1, 10, 1, 12);
    EXPECT_NE(writeGraph(f.canvas, dir.filePath("big.svg"), GraphFormat::Svg, {}), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("big.svg")));
    EXPECT_EQ(writeGraph(f.canvas, dir.filePath("big.png"), GraphFormat::Png, {}), "");
    EXPECT_NE(writeGraph(f.canvas, dir.filePath("big-2x.png"), GraphFormat::Png, {}, 2), "");
    EXPECT_FALSE(QFile::exists(dir.filePath("big-2x.png")));
}

}  // namespace
}  // namespace kestrel
