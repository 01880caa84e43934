#pragma once
#include <QImage>
#include <QString>
#include <optional>

#include "plot/plot_canvas.h"

namespace kestrel {

// PNG keeps the pixels of the screen; SVG is the same drawing as vectors, for reports and papers.
enum class GraphFormat { Png, Svg };

// The format a file name asks for by its suffix (any case); none for any other suffix.
std::optional<GraphFormat> graphFormatOf(const QString& path);

// The sizes a PNG is offered in: the pixels on screen, and two and three times as many for print.
inline constexpr int kMaxGraphScale = 3;

// The graph in pixels at `scale` times the screen's (1 .. kMaxGraphScale): at 1 the canvas's own
// image; larger, its recording replayed at that scale (lines, dots and texts grow with it), with as
// many more dots per inch, so that it prints at the same size, sharper. None when a larger one
// cannot be whole (a drawing that outgrew the recording) or the scale is not offered.
std::optional<QImage> graphImage(const PlotCanvas& canvas, int scale);

// Writes the graph through the program's one writer (common/file_writing.h), so an existing file
// is replaced only by a complete one; a PNG at `pngScale` times the screen's pixels. Empty on
// success, otherwise the reason in the users' words. The SVG's <title> names the nuclide shown
// ("Kestrel - 137-Cs"), or only the program without one.
QString writeGraph(const PlotCanvas& canvas, const QString& path, GraphFormat format, const QString& nuclide,
                   int pngScale = 1);

}  // namespace kestrel
