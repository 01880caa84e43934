#include "plot/curve_samples.h"

#include "plot/plot_canvas.h"
#include "plot/plot_scales.h"
#include "solver/beta_emission.h"

namespace kestrel {
namespace {

CurveSamples samplesOf(const ProgramState& state, double xPerKeV, double axisMaximumMeV,
                       const FineSpectrumGetter& fineSpectrum)
{
    CurveSamples samples;
    const FineSpectrum* fine =
        axisMaximumMeV > 0.0 && axisMaximumMeV < kFineCurveBelowMeV && fineSpectrum ? fineSpectrum() : nullptr;
    if (fine) {
        // To the image's right edge (x 2050 of the frame's 2000) and a step beyond, where it is clipped.
        const FineCurve curve = fine->curve(axisMaximumMeV * 1000.0 * (PlotCanvas::kRight / kFrameRight + 0.01));
        if (!curve.energyKeV.empty()) {
            samples.fine = true;
            samples.value = curve.value;
            samples.x.reserve(curve.energyKeV.size());
            for (double energy : curve.energyKeV) samples.x.push_back(energy * xPerKeV);
            samples.redrawEnd = samples.x.size();
            return samples;
        }
    }
    samples.x.reserve(kSpectrumPoints);
    samples.value.assign(state.spectrum.begin(), state.spectrum.end());
    for (int i = 1; i <= kSpectrumPoints; ++i) samples.x.push_back(pointX(i, xPerKeV));
    samples.redrawEnd = kSpectrumPoints - 1;
    return samples;
}

}  // namespace

CurveSamples curveSamples(const ProgramState& state, double xPerKeV, double axisMaximumMeV,
                          const FineSpectrumGetter& fineSpectrum, const std::vector<double>* relativeSigma)
{
    CurveSamples samples = samplesOf(state, xPerKeV, axisMaximumMeV, fineSpectrum);
    if (!relativeSigma || relativeSigma->size() != static_cast<std::size_t>(kSpectrumPoints)) return samples;
    // A point's own; a fine sample's that of the point holding its energy, as its line would be.
    samples.sigma.reserve(samples.x.size());
    for (std::size_t i = 0; i < samples.x.size(); ++i) {
        const std::size_t point = samples.fine
            ? static_cast<std::size_t>(conversionPointIndex(samples.x[i] / xPerKeV / 1000.0))
            : i;
        samples.sigma.push_back((*relativeSigma)[point]);
    }
    return samples;
}

}  // namespace kestrel
