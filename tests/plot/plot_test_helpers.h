/*
 * Reads back what the plot routines drew. opsOf filters a PlotCanvas's recorded ops by kind and
 * colour index, and the curve and grid helpers build on that filtering. The pixel counters work on
 * a rendered image instead. PlotFixtureState bundles state, view, canvas and fakes, and hands out
 * contexts whose callbacks read its combo string and bump its counters.
 */
#pragma once
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_seams.h"
#include "plot/plot_canvas.h"
#include "plot/plot_routines.h"
#include "common/program_state.h"
#include "plot/redraw.h"

namespace kestrel::testing {

// A negative colorIndex, the default, matches any colour.
inline std::vector<CanvasOp> opsOf(const PlotCanvas& canvas, CanvasOp::Kind kind, int colorIndex = -1)
{
    std::vector<CanvasOp> out;
    for (const CanvasOp& op : canvas.recording())
        if (op.kind == kind && (colorIndex < 0 || op.colorIndex == colorIndex)) out.push_back(op);
    return out;
}

// The curve as the routines drew it: its first dot, then every segment's end point.
struct CurvePoint {
    float x, y;
};
inline std::vector<CurvePoint> curveOf(const PlotCanvas& canvas)
{
    std::vector<CurvePoint> out;
    // Only the first coordinate pair of Point and LineTo ops in colour index 12 is kept.
    for (const CanvasOp& op : canvas.recording())
        if ((op.kind == CanvasOp::Kind::Point || op.kind == CanvasOp::Kind::LineTo) && op.colorIndex == 12)
            out.push_back({op.x1, op.y1});
    return out;
}

inline std::vector<float> verticalGridXs(const PlotCanvas& canvas)
{
    std::vector<float> xs;
    // A grid line here is a colour-8 Line with equal x ends; a slanted one would land in neither
    // list.
    for (const CanvasOp& op : opsOf(canvas, CanvasOp::Kind::Line, 8))
        if (op.x1 == op.x2) xs.push_back(op.x1);
    return xs;
}

inline std::vector<float> horizontalGridYs(const PlotCanvas& canvas)
{
    std::vector<float> ys;
    for (const CanvasOp& op : opsOf(canvas, CanvasOp::Kind::Line, 8))
        if (op.y1 == op.y2) ys.push_back(op.y1);
    return ys;
}

inline int countPixels(const QImage& image, QRgb color)
{
    int n = 0;
    // Alpha is masked off, so only RGB must match.
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col)
            if ((image.pixel(col, row) & 0xFFFFFF) == (color & 0xFFFFFF)) ++n;
    return n;
}

// Red pixels below the energy axis or left of the frame, where labels stand.
inline int redOutsideTheFrame(const QImage& image)
{
    const QPointF origin = PlotCanvas::toPixel(0, 0);
    // The two-pixel margins leave pixels on and just beside the axis lines out of the count.
    const int belowAxis = int(std::lround(origin.y())) + 2;
    const int leftOfFrame = int(std::lround(origin.x())) - 2;
    int n = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col)
            if ((row > belowAxis || col < leftOfFrame) && (image.pixel(col, row) & 0xFFFFFF) == 0xFF0000u) ++n;
    return n;
}

// A spectrum shaped like a beta continuum ending at endpointKeV (zero beyond), peak value `peak`.
inline void fillBetaLike(ProgramState& state, double endpointKeV, double peak = 250.0)
{
    for (int i = 1; i <= kSpectrumPoints; ++i) {
        // Point i sits at e = 2i / endpointKeV. The factor 6.75 = 27/4 lifts the peak of e(1 −
        // e)², which is 4/27 at e = 1/3, up to peak. With endpoint 1500, point 250 gets peak and
        // points from 750 on get zero.
        const double e = 2.0 * i / endpointKeV;
        state.spectrum[i - 1] = e < 1.0 ? peak * 6.75 * e * (1 - e) * (1 - e) : 0.0;
    }
}

// One program state, canvas and seams, with Combo1's text as a plain string.
struct PlotFixtureState {
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    PlotView view;
    PlotCanvas canvas;
    FakeEventPump pump;
    FakeMessageBoxes messages;
    std::string combo = "2";
    int titleHides = 0;
    int repaints = 0;

    // The contexts hold references and lambdas capturing this, so the fixture must outlive them.
    PlotContext plotContext()
    {
        return PlotContext{
            *state, view, canvas, pump, [this] { return combo; }, [this] { ++titleHides; }, [this] { ++repaints; }};
    }
    RedrawContext redrawContext()
    {
        return RedrawContext{*state, view, canvas, messages, [this] { return combo; }, [this] { ++repaints; }};
    }
};

}  // namespace kestrel::testing
