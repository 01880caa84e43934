#include "plot/cursor_readout.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "plot/plot_scales.h"

namespace kestrel {
namespace {

void setText(ReadoutText& text, const char* chars)
{
    const std::size_t n = std::strlen(chars);
    const std::size_t length = n < text.chars.size() ? n : text.chars.size() - 1;
    std::memcpy(text.chars.data(), chars, length);
    text.length = static_cast<int>(length);
}

}  // namespace

ReadoutText readoutText(double value)
{
    ReadoutText text;
    if (std::isnan(value)) {
        setText(text, "NaN");
        return text;
    }
    if (std::isinf(value)) {
        setText(text, value < 0 ? "-Inf" : "Inf");
        return text;
    }
    // printf rounds an exact half to even; the display rounds it away from zero. Only values
    // that are odd multiples of 1/16 sit exactly halfway between two thousandths.
    const double sixteenths = value * 16.0;
    const bool exactHalf = std::fabs(sixteenths) < 9.0e15 && sixteenths == std::floor(sixteenths) &&
        std::fmod(std::fabs(sixteenths), 2.0) == 1.0;
    const double rounded = exactHalf ? value + std::copysign(0.0005, value) : value;
    std::snprintf(text.chars.data(), text.chars.size(), "%.3f", rounded);
    text.length = static_cast<int>(std::strlen(text.chars.data()));
    if (std::strcmp(text.chars.data(), "-0.000") == 0) setText(text, "0.000");
    return text;
}

CursorReadout cursorReadoutAt(const ProgramState& state, const PlotView& view, float x, float y)
{
    CursorReadout readout;
    const bool onGraph = view.graphShown && x > 0.0f && x < kFrameRight && y > 0.0f && y < kCurveTop;
    if (!onGraph) return readout;

    const double slot = std::floor(x / view.xPerKeV / 2.0);
    if (!(slot >= 0.0 && slot <= kSpectrumPoints)) return readout;  // also catches NaN
    // Slot k is point k; slot 0, left of point 1, has no value and reads as 0.
    const double fluence = slot == 0.0 ? 0.0 : state.spectrum[static_cast<std::size_t>(slot) - 1];

    readout.inside = true;
    readout.line3X = x;
    readout.energyText = readoutText(x / 1000.0 / view.xPerKeV);
    readout.fluenceText = readoutText(fluence);
    if (view.scale == PlotScale::Linear) {
        readout.line2Shown = true;
        readout.line2Y = static_cast<float>(linearY(fluence));
    } else if (fluence >= logFloor(view.logDecades)) {
        readout.line2Shown = true;
        readout.line2Y = static_cast<float>(logY(fluence, view.logDecades));
    }
    return readout;
}

}  // namespace kestrel
