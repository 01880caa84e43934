#include "plot/plot_area.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "plot/plot_scales.h"
#include "plot/redraw.h"
#include "widgets/window_look.h"

namespace kestrel {
namespace {

int roundedPixel(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PlotArea::PlotArea(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorderPx);
    setFixedSize(fromTwips(0, 0, 9615, 9255).size());
    setMouseTracking(true);
    // A click on the graph takes the focus from the sheet, so Ctrl+C then copies the graph, not a field.
    setFocusPolicy(Qt::ClickFocus);

    title_ = makeLabel(this, QStringLiteral("Label39"), QStringLiteral("Kestrel"),
                       fromTwips(1680, 4080, 5685, 1095).translated(kBorderPx, kBorderPx),
                       fontOf(QStringLiteral("Times New Roman"), 48, true), QColor(192, 192, 192));
    title_->setAutoFillBackground(false);
    title_->setAttribute(Qt::WA_TranslucentBackground);
    // The overlays must not swallow the mouse moves that drive the readout.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);

    line3_ = makeCursorLine("Line3");
    line2_ = makeCursorLine("Line2");
}

QWidget* PlotArea::makeCursorLine(const char* name)
{
    auto* line = new QWidget(this);
    line->setObjectName(QString::fromLatin1(name));
    line->setAutoFillBackground(true);
    QPalette red = line->palette();
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    line->setPalette(red);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->hide();
    return line;
}

void PlotArea::placeVerticalCursor(float x)
{
    const QPointF top = PlotCanvas::toPixel(x, kCurveTop);
    const QPointF bottom = PlotCanvas::toPixel(x, 0.0);
    const int column = roundedPixel(top.x());
    const int topRow = roundedPixel(top.y());
    line3_->setGeometry(kBorderPx + column, kBorderPx + topRow, 1, roundedPixel(bottom.y()) - topRow + 1);
    line3_->show();
}

void PlotArea::placeHorizontalCursor(float y)
{
    const QPointF left = PlotCanvas::toPixel(0.0, y);
    const QPointF right = PlotCanvas::toPixel(kFrameRight, y);
    const int leftColumn = roundedPixel(left.x());
    line2_->setGeometry(kBorderPx + leftColumn, kBorderPx + roundedPixel(left.y()),
                        roundedPixel(right.x()) - leftColumn + 1, 1);
    line2_->show();
}

void PlotArea::hideCursors()
{
    line2_->hide();
    line3_->hide();
}

void PlotArea::applyReadout(const CursorReadout& readout)
{
    if (!readout.inside) {
        hideCursors();
        return;
    }
    placeVerticalCursor(readout.line3X);
    if (readout.line2Shown)
        placeHorizontalCursor(readout.line2Y);
    else
        line2_->hide();
}

PlotStatus PlotArea::drawSpectrum(ProgramState& state, EventPump& pump,
                                  const std::function<std::string()>& comboText, const FineSpectrumGetter& fine,
                                  const SigmaBandGetter& band)
{
    PlotContext context{state, view_, canvas_, pump, comboText, [this] { title_->hide(); }, [this] { update(); }, fine,
                        band};
    const PlotStatus status =
        view_.scale == PlotScale::Logarithmic ? PlotLogSpectrum(context) : PlotLinearSpectrum(context);
    update();
    return status;
}

bool PlotArea::redraw(const ProgramState& state, MessageBoxes& messages, const std::function<std::string()>& comboText,
                      const FineSpectrumGetter& fine, const SigmaBandGetter& band)
{
    RedrawContext context{state, view_, canvas_, messages, comboText, [this] { update(); }, fine, band};
    const bool drawn = redrawSpectrum(context);
    update();
    return drawn;
}

void PlotArea::clearGraph()
{
    canvas_.clear();
    title_->setVisible(true);
    hideCursors();
    view_.graphShown = false;
    update();
}

QPointF PlotArea::userPointAt(QPointF widgetPos) const
{
    return PlotCanvas::toUser(widgetPos - contentsRect().topLeft());
}

void PlotArea::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), canvas_.image());
}

void PlotArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF user = userPointAt(event->position());
    emit mouseMoved(static_cast<float>(user.x()), static_cast<float>(user.y()));
}

}  // namespace kestrel
