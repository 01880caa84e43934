#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "common/program_state.h"
#include "plot/fine_curve.h"

namespace kestrel {

// Where a drawing asks for the fine spectrum of what it shows (none: there is none).
using FineSpectrumGetter = std::function<const FineSpectrum*()>;

// The curve a drawing draws, in order: x in plot units and the value (normalised). The spectrum's
// points at their places (point 1 at xPerKeV, point i at 2·i·xPerKeV − 1), or, over an axis below
// kFineCurveBelowMeV when the fine spectrum is at hand, its curve up to just past the image's
// right edge. `redrawEnd` is one past the last sample the redraw may draw: point 2999 of the
// points (it has never drawn point 3000), every sample of the fine curve.
struct CurveSamples {
    std::vector<double> x;
    std::vector<double> value;
    std::size_t redrawEnd = 0;
    bool fine = false;
};

CurveSamples curveSamples(const ProgramState& state, double xPerKeV, double axisMaximumMeV,
                          const FineSpectrumGetter& fineSpectrum);

}  // namespace kestrel
