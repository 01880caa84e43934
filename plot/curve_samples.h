#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "common/program_state.h"
#include "plot/fine_curve.h"

namespace kestrel {

// Where a drawing asks for the fine spectrum of what it shows (none: there is none).
using FineSpectrumGetter = std::function<const FineSpectrum*()>;

// Where a drawing asks for the 1σ of each point of what it shows, relative to the point (kPointCount
// values, NaN where unknown; decay/decay_uncertainty.h's PointBandSource); none: no band.
using SigmaBandGetter = std::function<const std::vector<double>*()>;

// The curve a drawing draws, in order: x in plot units and the value (normalised). The spectrum's
// points at their places (point 1 at xPerKeV, point i at 2·i·xPerKeV − 1), or, over an axis below
// kFineCurveBelowMeV when the fine spectrum is at hand, its curve up to just past the image's
// right edge. `redrawEnd` is one past the last sample the redraw may draw: point 2999 of the
// points (it has never drawn point 3000), every sample of the fine curve.
// `sigma`, where a band is asked for, is each sample's 1σ relative to its value: a point's own, a fine
// sample's that of the point holding its energy (NaN where unknown); empty without a band.
struct CurveSamples {
    std::vector<double> x;
    std::vector<double> value;
    std::size_t redrawEnd = 0;
    bool fine = false;
    std::vector<double> sigma;
};

CurveSamples curveSamples(const ProgramState& state, double xPerKeV, double axisMaximumMeV,
                          const FineSpectrumGetter& fineSpectrum, const std::vector<double>* relativeSigma = nullptr);

}  // namespace kestrel
