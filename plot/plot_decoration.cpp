/*
 * Draws the graph's fixed parts onto a PlotCanvas in user units: the grid, the shaded 1σ band, the
 * clip for the curve, the erase line, the frame and the axis labels. Each function is a separate
 * step run by a plot routine or the redraw; the line width they set stays in force on the canvas,
 * and the band and the frame-clip each open a clip that the caller or the band itself closes with
 * clearClip.
 */
#include "plot/plot_decoration.h"

#include <algorithm>
#include <cmath>

#include "common/number_format.h"

namespace kestrel {

double gridStepKeV(double xPerKeV)
{
    // xPerKeV is 2 / axis maximum in MeV, so this is the axis maximum in keV: 0.3 MeV gives 300.
    const double axisMaximumKeV = kFrameRight / xPerKeV;
    // Also catches NaN, since every comparison with it is false.
    if (!(axisMaximumKeV < 1000.0) || axisMaximumKeV <= 0.0) return 100.0;
    const double tenth = axisMaximumKeV / 10.0;
    const double decade = std::pow(10.0, std::floor(std::log10(tenth)));
    // 300 keV: tenth 30, decade 10; 5·10 exceeds 30, 2·10 does not, so the step is 20 keV, fifteen
    // lines.
    for (double factor : {5.0, 2.0})
        if (factor * decade <= tenth) return factor * decade;
    return decade;
}

void drawVerticalGrid(PlotCanvas& canvas, bool oneStepIn, double xPerKeV)
{
    // About 3.69 user units per pixel of the 637-pixel-wide image.
    constexpr double unitsPerPixel = (PlotCanvas::kRight - PlotCanvas::kLeft) / PlotCanvas::kWidthPx;
    const double gridStep = gridStepKeV(xPerKeV) * xPerKeV;
    const double step = std::max(gridStep, unitsPerPixel);
    if (!(gridStep > 0.0) || !std::isfinite(step)) return;
    // Starts at gridStep but advances by step, so only the starting line keeps the unclamped
    // spacing.
    for (double x = oneStepIn ? gridStep : 0.0; x <= kFrameRight; x += step)
        canvas.line(static_cast<float>(x), 0.0f, static_cast<float>(x), kFrameTop, kGrey);
}

void drawSigmaBand(PlotCanvas& canvas, const CurveSamples& curve, PlotScale scale, int logDecades, std::size_t begin,
                   std::size_t end)
{
    // Clamped to the shortest array, so a short sigma vector cannot be read past its end.
    end = std::min({end, curve.x.size(), curve.value.size(), curve.sigma.size()});
    const double floor = logFloor(logDecades);
    const auto y = [&](double value) {
        // Negative edges are pulled up to the energy axis on the linear scale, as the log scale
        // pulls them to its floor.
        if (scale == PlotScale::Linear) return static_cast<float>(linearY(std::max(value, 0.0)));
        return static_cast<float>(logY(std::max(value, floor), logDecades));
    };
    std::vector<float> upper, lower;
    const auto fill = [&] {
        // At least two samples (four floats) are needed to enclose an area; a single sample is
        // dropped.
        if (upper.size() >= 4) {
            // The upper edge left to right, the lower one back: one outline around the run.
            for (std::size_t i = lower.size(); i >= 2; i -= 2) {
                upper.push_back(lower[i - 2]);
                upper.push_back(lower[i - 1]);
            }
            canvas.fillPolygon(upper, kBandColor);
        }
        upper.clear();
        lower.clear();
    };
    // The curve's clip, and no higher than the frame: a band above the largest value would run
    // into the title.
    canvas.setClip(0.0f, 0.0f, static_cast<float>(PlotCanvas::kRight), kFrameTop);
    for (std::size_t i = begin; i < end; ++i) {
        const double value = curve.value[i];
        const double sigma = curve.sigma[i];
        // A sample with no finite value closes the current run, so the band shows a gap rather
        // than joining across it.
        if (!std::isfinite(sigma) || !std::isfinite(value) || !std::isfinite(curve.x[i])) {
            fill();
            continue;
        }
        const auto x = static_cast<float>(curve.x[i]);
        // sigma is relative: value 0.5 with sigma 0.1 gives a band from 0.45 to 0.55.
        const double spread = std::fabs(value) * sigma;
        upper.insert(upper.end(), {x, y(value + spread)});
        lower.insert(lower.end(), {x, y(value - spread)});
    }
    fill();
    canvas.clearClip();
}

void drawHorizontalGrid(PlotCanvas& canvas, PlotScale scale, int logDecades)
{
    if (scale == PlotScale::Logarithmic) {
        // Ten lines per decade; the line at each power of ten closes one decade and opens the next.
        const int decades = validLogDecades(logDecades);
        for (int j = 0; j < decades; ++j) {
            for (int m = 1; m <= 10; ++m) {
                // logY(floor · m · 10^j), written so that each line of three decades lands exactly
                // where it always did.
                const auto y = static_cast<float>(3.0 / decades * std::log(m * std::pow(10.0, j)));
                canvas.line(0.0f, y, static_cast<float>(kFrameRight), y, kGrey);
            }
        }
        return;
    }
    for (int k = 1; k <= 9; ++k) {
        const auto y = static_cast<float>(0.69 * k);
        canvas.line(0.0f, y, static_cast<float>(kFrameRight), y, kGrey);
    }
}

void clipToFrame(PlotCanvas& canvas)
{
    canvas.setClip(0.0f, 0.0f, static_cast<float>(PlotCanvas::kRight), static_cast<float>(PlotCanvas::kTop));
}

void drawEraseLine(PlotCanvas& canvas)
{
    canvas.setLineWidth(kCurveWidthPx);
    // Runs from the frame's right edge past the canvas's right edge at 2050, over the curve's
    // baseline there.
    canvas.line(static_cast<float>(kFrameRight), 0.0f, 2350.0f, 0.0f, kWhite);
}

void drawFrame(PlotCanvas& canvas)
{
    canvas.setLineWidth(kCurveWidthPx);
    canvas.rectangle(0.0f, 0.0f, static_cast<float>(kFrameRight), kFrameTop, kBlack);
}

std::string energyTickText(double energyMeV)
{
    int decimals = 2;
    const double magnitude = std::fabs(energyMeV);
    if (magnitude > 0.0 && std::isfinite(magnitude)) {
        constexpr int kSignificant = 3;
        constexpr int kMostDecimals = 15;  // a double holds no more digits worth showing
        const int leading = static_cast<int>(std::floor(std::log10(magnitude)));
        // 0.025: leading −2, decimals 4, pattern "#0.0###". 5 MeV: leading 0, decimals clamp up to
        // 2, "#0.0#".
        decimals = std::clamp(kSignificant - 1 - leading, 2, kMostDecimals);
    }
    return formatPattern(energyMeV, "#0.0" + std::string(static_cast<std::size_t>(decimals - 1), '#'));
}

void drawLabels(PlotCanvas& canvas, PlotScale scale, double axisMaximumMeV, std::string_view title,
                int logDecades)
{
    if (!title.empty()) canvas.printText(20.0f, 7.19f, title);
    if (scale == PlotScale::Logarithmic) {
        canvas.printText(-260.0f, 6.98f, "1E+00");
        // Three decades keep their labels' places; more decades put theirs just above each line.
        const int decades = validLogDecades(logDecades);
        for (int k = 1; k <= decades; ++k) {
            const std::string label = "1E-0" + std::to_string(k);
            if (decades == kDefaultLogDecades) {
                constexpr float threeDecades[] = {4.7f, 2.4f, 0.12f};
                // k runs 1 to 3 here, matching this array's three entries.
                canvas.printText(-240.0f, threeDecades[k - 1], label);
            } else {
                const double lineY = logY(std::pow(10.0, -k), decades);
                canvas.printText(-240.0f, static_cast<float>(k == decades ? 0.12 : lineY + 0.095), label);
            }
        }
    } else {
        canvas.printText(-150.0f, 6.98f, "1.0");
        canvas.printText(-150.0f, 3.6f, "0.5");
        canvas.printText(-80.0f, 0.2f, "0");
    }
    canvas.printText(-290.0f, 6.0f, "Relative");
    canvas.printText(-290.0f, 5.7f, "electron");
    canvas.printText(-260.0f, 5.4f, "fluence");
    canvas.printText(-5.0f, -0.05f, "0");
    canvas.printText(960.0f, -0.05f, energyTickText(axisMaximumMeV * 0.5));
    const std::string end = energyTickText(axisMaximumMeV);
    // Left of its place rather than cut by the drawing's edge (0.025 and 0.05 would read "0.0").
    constexpr double kEndTickX = 1950.0;
    const double room = PlotCanvas::kRight - kEndTickX;
    const double width = canvas.textWidth(end);
    // room is 100 units; a wider text is shifted left so that it ends at the canvas's right edge.
    canvas.printText(static_cast<float>(width <= room ? kEndTickX : PlotCanvas::kRight - width), -0.05f, end);
    canvas.printText(800.0f, -0.35f, "Electron energy in MeV");
}

}  // namespace kestrel
