#include "plot/graph_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

#include "common/file_writing.h"

namespace kestrel {
namespace {

// Why a graph could not be written, in the program's language.
struct GraphExport {
    Q_DECLARE_TR_FUNCTIONS(GraphExport)
};

}  // namespace

std::optional<GraphFormat> graphFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) return GraphFormat::Png;
    if (suffix == QLatin1String("svg")) return GraphFormat::Svg;
    return std::nullopt;
}

namespace {

bool writeSvg(const PlotCanvas& canvas, QIODevice& out, const QString& nuclide)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&out);
    svg.setSize(QSize(PlotCanvas::kWidthPx, PlotCanvas::kHeightPx));
    svg.setViewBox(QRect(0, 0, PlotCanvas::kWidthPx, PlotCanvas::kHeightPx));
    // The canvas's fonts are sized for 96 dots per inch; the same here keeps the texts in place.
    svg.setResolution(96);
    svg.setTitle(nuclide.isEmpty() ? QStringLiteral("Kestrel") : QStringLiteral("Kestrel - ") + nuclide);
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    canvas.replay(painter);
    return painter.end();
}

}  // namespace

std::optional<QImage> graphImage(const PlotCanvas& canvas, int scale)
{
    if (scale == 1) return canvas.image();
    if (scale < 1 || scale > kMaxGraphScale || !canvas.recordingComplete()) return std::nullopt;
    QImage image(PlotCanvas::kWidthPx * scale, PlotCanvas::kHeightPx * scale, QImage::Format_RGB32);
    // Painted at the canvas's 96 dots per inch, so its fonts keep their pixel size before the scale.
    image.setDotsPerMeterX(canvas.image().dotsPerMeterX());
    image.setDotsPerMeterY(canvas.image().dotsPerMeterY());
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.scale(scale, scale);
        canvas.replay(painter);
    }
    image.setDotsPerMeterX(canvas.image().dotsPerMeterX() * scale);
    image.setDotsPerMeterY(canvas.image().dotsPerMeterY() * scale);
    return image;
}

QString writeGraph(const PlotCanvas& canvas, const QString& path, GraphFormat format, const QString& nuclide,
                   int pngScale)
{
    if (format == GraphFormat::Svg && !canvas.recordingComplete())
        return GraphExport::tr("グラフの描画が大きすぎて SVG にできません。");
    std::optional<QImage> pixels;
    if (format == GraphFormat::Png) {
        pixels = graphImage(canvas, pngScale);
        if (!pixels) return GraphExport::tr("グラフの描画が大きすぎて拡大した画像にできません。");
    }
    // Rendered in memory first: the disk is met only by the one writer, which keeps the old file
    // whole on a full disk, replaces a link instead of writing through it and keeps a read-only file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool rendered = false;
    switch (format) {
    case GraphFormat::Png: rendered = pixels->save(&buffer, "PNG"); break;
    case GraphFormat::Svg: rendered = writeSvg(canvas, buffer, nuclide); break;
    }
    if (!rendered) return GraphExport::tr("書き込みに失敗しました。");
    const WriteResult written = writeFileAtomically(path, bytes);
    return written.ok() ? QString() : writeFailureText(written);
}

}  // namespace kestrel
