#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// One drawing operation as the routines asked for it, in user units, before any mapping.
struct CanvasOp {
    enum class Kind { Clear, LineWidth, Line, LineTo, Point, Rectangle, Text, Clip, Unclip, Polygon };
    Kind kind = Kind::Clear;
    // Line, Rectangle, Clip: both corners. LineTo, Point, Text: (x1, y1) only; LineTo keeps the point
    // it started from in (x2, y2) so a recording can be replayed without tracking state.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int colorIndex = 0;
    int widthPx = 1;  // the line width in force when the op ran
    std::string text;  // Text only
    std::vector<float> polygon;  // Polygon only: x0, y0, x1, y1, ... of its corners
};

// The drawable area of the plot as an off-screen image with a fixed user scale:
// x runs from -300 (left edge) to 2050 (right edge), y from 7.2 (top) down to -0.8 (bottom).
// Drawing is aliased so that palette colours reach the image (and a saved bitmap) exactly.
class PlotCanvas {
public:
    static constexpr int kWidthPx = 637;
    static constexpr int kHeightPx = 613;
    static constexpr double kLeft = -300.0;
    static constexpr double kRight = 2050.0;
    static constexpr double kTop = 7.2;
    static constexpr double kBottom = -0.8;
    // A runaway caller cannot grow the recording without bound; drawing goes on regardless.
    static constexpr std::size_t kMaxRecordedOps = 100000;

    PlotCanvas();
    ~PlotCanvas();
    PlotCanvas(const PlotCanvas&) = delete;
    PlotCanvas& operator=(const PlotCanvas&) = delete;

    // Fills with white, puts the current point at (0, 0) and starts a fresh recording.
    void clear();
    void setLineWidth(int widthPx);
    void line(float x1, float y1, float x2, float y2, int colorIndex);
    void lineTo(float x, float y, int colorIndex);
    void point(float x, float y, int colorIndex);
    void rectangle(float x1, float y1, float x2, float y2, int colorIndex);
    // The area inside the corners (x0, y0, x1, y1, ...) filled with the colour, without an outline:
    // a shaded band. Where its outline crosses itself, every part it winds around is filled.
    void fillPolygon(const std::vector<float>& corners, int colorIndex);
    // (x, y) is the top-left corner of the text; Times New Roman 15.75 pt, black.
    void printText(float x, float y, std::string_view text);
    // How far a printed text runs to the right, in user units.
    double textWidth(std::string_view text) const;
    // Later drawing reaches only the rectangle between the two user corners, until clearClip()
    // or clear(). Recorded, so that a replay onto another device clips the same way.
    void setClip(float x1, float y1, float x2, float y2);
    void clearClip();

    int lineWidth() const { return lineWidthPx_; }
    QPointF currentPoint() const { return {currentX_, currentY_}; }

    const QImage& image() const;
    const std::vector<CanvasOp>& recording() const { return ops_; }
    void clearRecording() { ops_.clear(); }
    // Draws the recording again onto another device of kWidthPx x kHeightPx (an SVG, a printer).
    void replay(QPainter& target) const;
    // False when a runaway drawing outgrew the recording, so a replay would be incomplete.
    bool recordingComplete() const { return ops_.size() < kMaxRecordedOps; }

    static QPointF toPixel(double x, double y);
    static QPointF toUser(QPointF pixel);
    static QColor paletteColor(int colorIndex);

private:
    QPainter& painter() const;
    void finishPainting() const;
    void record(CanvasOp::Kind kind, float x1, float y1, float x2, float y2, int colorIndex,
                std::string_view text = {});
    void strokeLine(double x1, double y1, double x2, double y2, int colorIndex);

    mutable QImage image_;
    // Kept open between operations: opening a painter per segment would dominate a 3000-point curve.
    mutable QPainter painter_;
    QFont font_;
    std::vector<CanvasOp> ops_;
    float currentX_ = 0;
    float currentY_ = 0;
    int lineWidthPx_ = 1;
    std::optional<QRectF> clipPx_;
};

}  // namespace kestrel
