#include "plot/plot_canvas.h"

#include <QFontMetricsF>
#include <QPen>
#include <QPolygonF>
#include <QString>

#include <array>
#include <cmath>
#include <optional>

namespace kestrel {
namespace {

constexpr int kDotsPerMeter96Dpi = 3780;  // 96 dots per inch: 15.75 pt is 21 pixels

// Segments are clipped to a band three times the image in each direction before they reach
// the painter: a tiny axis maximum puts curve points at 1e30 units and beyond, which the
// raster engine must never see.
constexpr double kClipLeft = -PlotCanvas::kWidthPx;
constexpr double kClipRight = 2.0 * PlotCanvas::kWidthPx;
constexpr double kClipTop = -PlotCanvas::kHeightPx;
constexpr double kClipBottom = 2.0 * PlotCanvas::kHeightPx;
const QRectF kClipBand(QPointF(kClipLeft, kClipTop), QPointF(kClipRight, kClipBottom));

// Liang-Barsky: shortens the segment to the rectangle (pixels); false when nothing of it is inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& to = kClipBand)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{x1 - to.left(), to.right() - x1, y1 - to.top(), to.bottom() - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const double startX = x1 + t0 * dx, startY = y1 + t0 * dy;
    x2 = x1 + t1 * dx;
    y2 = y1 + t1 * dy;
    x1 = startX;
    y1 = startY;
    return true;
}

bool insideClipBand(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && p.x() >= kClipLeft && p.x() <= kClipRight &&
        p.y() >= kClipTop && p.y() <= kClipBottom;
}

// The drawing rules shared by the live image and a replay of the recording onto another device.
// A replay clips by geometry (`clip`, pixels), so that no device has to support clipping.
void drawSegment(QPainter& p, double x1, double y1, double x2, double y2, int colorIndex, int widthPx,
                 const std::optional<QRectF>& clip = std::nullopt)
{
    QPointF a = PlotCanvas::toPixel(x1, y1);
    QPointF b = PlotCanvas::toPixel(x2, y2);
    double ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    if (!clipSegment(ax, ay, bx, by)) return;
    if (clip && !clipSegment(ax, ay, bx, by, *clip)) return;
    p.setPen(QPen(PlotCanvas::paletteColor(colorIndex), widthPx));
    p.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

void drawDot(QPainter& p, double x, double y, int colorIndex, int widthPx,
             const std::optional<QRectF>& clip = std::nullopt)
{
    const QPointF centre = PlotCanvas::toPixel(x, y);
    if (!insideClipBand(centre) || (clip && !clip->contains(centre))) return;
    const double half = widthPx / 2.0;
    p.fillRect(QRectF(centre.x() - half, centre.y() - half, widthPx, widthPx), PlotCanvas::paletteColor(colorIndex));
}

// Sutherland-Hodgman: the part of the polygon (pixels) inside the rectangle.
QPolygonF clipPolygon(const QPolygonF& polygon, const QRectF& to)
{
    QPolygonF out = polygon;
    const auto clipEdge = [&out](auto inside, auto cross) {
        QPolygonF in = out;
        out.clear();
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF a = in[i];
            const QPointF b = in[(i + 1) % in.size()];
            if (inside(a)) {
                out.append(a);
                if (!inside(b)) out.append(cross(a, b));
            } else if (inside(b)) {
                out.append(cross(a, b));
            }
        }
    };
    const auto atX = [](QPointF a, QPointF b, double x) { return QPointF(x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())); };
    const auto atY = [](QPointF a, QPointF b, double y) { return QPointF(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y); };
    clipEdge([&](QPointF p) { return p.x() >= to.left(); }, [&](QPointF a, QPointF b) { return atX(a, b, to.left()); });
    clipEdge([&](QPointF p) { return p.x() <= to.right(); }, [&](QPointF a, QPointF b) { return atX(a, b, to.right()); });
    clipEdge([&](QPointF p) { return p.y() >= to.top(); }, [&](QPointF a, QPointF b) { return atY(a, b, to.top()); });
    clipEdge([&](QPointF p) { return p.y() <= to.bottom(); }, [&](QPointF a, QPointF b) { return atY(a, b, to.bottom()); });
    return out;
}

// A polygon in user units, filled; like a segment it is cut to the band around the image first,
// and a replay clips it by geometry.
void drawPolygon(QPainter& p, const std::vector<float>& corners, int colorIndex,
                 const std::optional<QRectF>& clip = std::nullopt)
{
    QPolygonF polygon;
    for (std::size_t i = 0; i + 1 < corners.size(); i += 2) {
        const QPointF point = PlotCanvas::toPixel(corners[i], corners[i + 1]);
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) return;
        polygon.append(point);
    }
    if (polygon.size() < 3) return;
    polygon = clipPolygon(polygon, clip ? clip->intersected(kClipBand) : kClipBand);
    if (polygon.size() < 3) return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(PlotCanvas::paletteColor(colorIndex));
    p.drawPolygon(polygon, Qt::WindingFill);
    p.restore();
}

void drawText(QPainter& p, const QFont& font, double x, double y, std::string_view text)
{
    const QPointF topLeft = PlotCanvas::toPixel(x, y);
    if (!insideClipBand(topLeft) || text.empty()) return;
    p.setFont(font);
    p.setPen(PlotCanvas::paletteColor(0));
    p.drawText(QRectF(topLeft, QSizeF(PlotCanvas::kWidthPx, PlotCanvas::kHeightPx)),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

PlotCanvas::PlotCanvas() : image_(kWidthPx, kHeightPx, QImage::Format_RGB32), font_(QStringLiteral("Times New Roman"))
{
    image_.setDotsPerMeterX(kDotsPerMeter96Dpi);
    image_.setDotsPerMeterY(kDotsPerMeter96Dpi);
    image_.fill(Qt::white);
    font_.setPointSizeF(15.75);
    ops_.reserve(4096);
}

PlotCanvas::~PlotCanvas() { finishPainting(); }

QPointF PlotCanvas::toPixel(double x, double y)
{
    return {(x - kLeft) * kWidthPx / (kRight - kLeft), (kTop - y) * kHeightPx / (kTop - kBottom)};
}

QPointF PlotCanvas::toUser(QPointF pixel)
{
    return {pixel.x() * (kRight - kLeft) / kWidthPx + kLeft, kTop - pixel.y() * (kTop - kBottom) / kHeightPx};
}

QColor PlotCanvas::paletteColor(int colorIndex)
{
    static const std::array<QRgb, 17> palette{
        qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
        qRgb(255, 204, 204),  // the curve's pale red, for the 1σ band under it
    };
    if (colorIndex < 0 || colorIndex >= static_cast<int>(palette.size())) return QColor(palette[0]);
    return QColor(palette[static_cast<std::size_t>(colorIndex)]);
}

QPainter& PlotCanvas::painter() const
{
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, false);
        if (clipPx_) painter_.setClipRect(*clipPx_);
    }
    return painter_;
}

void PlotCanvas::finishPainting() const
{
    if (painter_.isActive()) painter_.end();
}

const QImage& PlotCanvas::image() const
{
    // The image may be copied by the reader (a widget, a bitmap writer); it must not be shared
    // with an open painter.
    finishPainting();
    return image_;
}

void PlotCanvas::record(CanvasOp::Kind kind, float x1, float y1, float x2, float y2, int colorIndex,
                        std::string_view text)
{
    if (ops_.size() >= kMaxRecordedOps) return;
    CanvasOp& op = ops_.emplace_back();
    op.kind = kind;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.colorIndex = colorIndex;
    op.widthPx = lineWidthPx_;
    if (!text.empty()) op.text.assign(text);
}

void PlotCanvas::clear()
{
    clearClip();
    painter().fillRect(image_.rect(), Qt::white);
    currentX_ = 0;
    currentY_ = 0;
    ops_.clear();
    record(CanvasOp::Kind::Clear, 0, 0, 0, 0, 15);
}

void PlotCanvas::setLineWidth(int widthPx)
{
    lineWidthPx_ = widthPx < 1 ? 1 : widthPx;
    record(CanvasOp::Kind::LineWidth, 0, 0, 0, 0, 0);
}

void PlotCanvas::strokeLine(double x1, double y1, double x2, double y2, int colorIndex)
{
    drawSegment(painter(), x1, y1, x2, y2, colorIndex, lineWidthPx_);
}

void PlotCanvas::line(float x1, float y1, float x2, float y2, int colorIndex)
{
    record(CanvasOp::Kind::Line, x1, y1, x2, y2, colorIndex);
    strokeLine(x1, y1, x2, y2, colorIndex);
}

void PlotCanvas::lineTo(float x, float y, int colorIndex)
{
    record(CanvasOp::Kind::LineTo, x, y, currentX_, currentY_, colorIndex);
    strokeLine(currentX_, currentY_, x, y, colorIndex);
    currentX_ = x;
    currentY_ = y;
}

void PlotCanvas::point(float x, float y, int colorIndex)
{
    record(CanvasOp::Kind::Point, x, y, x, y, colorIndex);
    currentX_ = x;
    currentY_ = y;
    drawDot(painter(), x, y, colorIndex, lineWidthPx_);
}

void PlotCanvas::rectangle(float x1, float y1, float x2, float y2, int colorIndex)
{
    record(CanvasOp::Kind::Rectangle, x1, y1, x2, y2, colorIndex);
    strokeLine(x1, y1, x2, y1, colorIndex);
    strokeLine(x2, y1, x2, y2, colorIndex);
    strokeLine(x2, y2, x1, y2, colorIndex);
    strokeLine(x1, y2, x1, y1, colorIndex);
}

void PlotCanvas::fillPolygon(const std::vector<float>& corners, int colorIndex)
{
    const std::size_t recorded = ops_.size();
    record(CanvasOp::Kind::Polygon, 0, 0, 0, 0, colorIndex);
    if (ops_.size() > recorded) ops_.back().polygon = corners;
    drawPolygon(painter(), corners, colorIndex);
}

void PlotCanvas::printText(float x, float y, std::string_view text)
{
    record(CanvasOp::Kind::Text, x, y, x, y, 0, text);
    drawText(painter(), font_, x, y, text);
}

double PlotCanvas::textWidth(std::string_view text) const
{
    const QFontMetricsF metrics(font_, &image_);
    const double pixels =
        metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return pixels * (kRight - kLeft) / kWidthPx;
}

void PlotCanvas::replay(QPainter& target) const
{
    std::optional<QRectF> clip;
    for (const CanvasOp& op : ops_) {
        switch (op.kind) {
        case CanvasOp::Kind::Clip: clip = QRectF(toPixel(op.x1, op.y1), toPixel(op.x2, op.y2)).normalized(); break;
        case CanvasOp::Kind::Unclip: clip.reset(); break;
        case CanvasOp::Kind::Clear: target.fillRect(QRect(0, 0, kWidthPx, kHeightPx), Qt::white); break;
        case CanvasOp::Kind::LineWidth: break;  // every op carries the width it ran with
        case CanvasOp::Kind::Line:
            drawSegment(target, op.x1, op.y1, op.x2, op.y2, op.colorIndex, op.widthPx, clip);
            break;
        case CanvasOp::Kind::LineTo:
            drawSegment(target, op.x2, op.y2, op.x1, op.y1, op.colorIndex, op.widthPx, clip);
            break;
        case CanvasOp::Kind::Point: drawDot(target, op.x1, op.y1, op.colorIndex, op.widthPx, clip); break;
        case CanvasOp::Kind::Rectangle:
            drawSegment(target, op.x1, op.y1, op.x2, op.y1, op.colorIndex, op.widthPx, clip);
            drawSegment(target, op.x2, op.y1, op.x2, op.y2, op.colorIndex, op.widthPx, clip);
            drawSegment(target, op.x2, op.y2, op.x1, op.y2, op.colorIndex, op.widthPx, clip);
            drawSegment(target, op.x1, op.y2, op.x1, op.y1, op.colorIndex, op.widthPx, clip);
            break;
        case CanvasOp::Kind::Text: drawText(target, font_, op.x1, op.y1, op.text); break;
        case CanvasOp::Kind::Polygon: drawPolygon(target, op.polygon, op.colorIndex, clip); break;
        }
    }
}

void PlotCanvas::setClip(float x1, float y1, float x2, float y2)
{
    record(CanvasOp::Kind::Clip, x1, y1, x2, y2, 0);
    clipPx_ = QRectF(toPixel(x1, y1), toPixel(x2, y2)).normalized();
    if (painter_.isActive()) painter_.setClipRect(*clipPx_);
}

void PlotCanvas::clearClip()
{
    if (clipPx_) record(CanvasOp::Kind::Unclip, 0, 0, 0, 0, 0);
    clipPx_.reset();
    if (painter_.isActive()) painter_.setClipping(false);
}

}  // namespace kestrel
