#pragma once
#include <QFrame>

#include <functional>
#include <string>

#include "common/program_state.h"
#include "common/seams.h"
#include "plot/cursor_readout.h"
#include "plot/plot_canvas.h"
#include "plot/plot_routines.h"
#include "plot/plot_view.h"

class QLabel;

namespace kestrel {

// The plot area Picture1: a sunken frame around the canvas image, with the title label Label39
// and the red cursor lines Line2 and Line3 as overlays that never enter the image. It owns the
// view (plot_view.h): the drawings it runs on its canvas set the view's axis, the options set its
// scale through it.
class PlotArea : public QFrame {
    Q_OBJECT

public:
    static constexpr int kBorderPx = 2;

    explicit PlotArea(QWidget* parent = nullptr);

    PlotCanvas& canvas() { return canvas_; }
    const PlotCanvas& canvas() const { return canvas_; }
    QLabel* titleLabel() const { return title_; }
    QWidget* verticalCursor() const { return line3_; }  // Line3
    QWidget* horizontalCursor() const { return line2_; }  // Line2

    const PlotView& view() const { return view_; }
    void setScale(PlotScale scale) { view_.scale = scale; }
    void setLogDecades(int decades) { view_.logDecades = decades; }
    // Whether the drawings show the 1σ band (from the next drawing on).
    void setSigmaBand(bool shown) { view_.sigmaBand = shown; }

    // Normalises the spectrum and draws it on the scale chosen, over the axis maximum `comboText`
    // gives (a plot routine); `fine` gives its fine curve for a short axis, if there is one, `band`
    // its points' relative 1σ for the band.
    PlotStatus drawSpectrum(ProgramState& state, EventPump& pump, const std::function<std::string()>& comboText,
                            const FineSpectrumGetter& fine = {}, const SigmaBandGetter& band = {});
    // Draws the normalised spectrum again over the axis maximum now given, on the scale now chosen;
    // false (and the warning shown) when it cannot.
    bool redraw(const ProgramState& state, MessageBoxes& messages, const std::function<std::string()>& comboText,
                const FineSpectrumGetter& fine = {}, const SigmaBandGetter& band = {});
    // An empty area with the title and no cursor: no graph is shown.
    void clearGraph();

    // Line3 from y 6.9 down to the energy axis at x; Line2 across the frame at y (plot units).
    void placeVerticalCursor(float x);
    void placeHorizontalCursor(float y);
    void hideCursors();
    // Shows or hides the two lines as the readout says; the texts are the caller's.
    void applyReadout(const CursorReadout& readout);

    // Plot units under a point given in this widget's own pixel coordinates.
    QPointF userPointAt(QPointF widgetPos) const;

signals:
    // Every mouse move over the area, buttons or not, in plot units.
    void mouseMoved(float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QWidget* makeCursorLine(const char* name);

    PlotCanvas canvas_;
    PlotView view_;
    QLabel* title_ = nullptr;
    QWidget* line2_ = nullptr;
    QWidget* line3_ = nullptr;
};

}  // namespace kestrel
