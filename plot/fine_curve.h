#pragma once
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "solver/beta_emission.h"

// The spectrum shown, finer than its 2 keV points. Over a short axis a point spans several pixels:
// 3-H, ending at 18.6 keV, has nine, so its curve is a few straight strokes that run on to 20 keV.
// There the graph is drawn from the decay itself, computed at any energy by the solver's own code
// (the shape of each branch, normalised as the solver normalises it), so the curve has the shape
// of the spectrum and ends at its end point. The result file and the points stay as they are.
namespace kestrel {

// From this axis maximum up a 2 keV point is about a pixel wide or less and the points are drawn;
// below it the fine curve (where there is one).
inline constexpr double kFineCurveBelowMeV = 1.0;
// Samples of the fine curve across the axis: about one a pixel of the frame (542 wide).
inline constexpr int kFineCurveSamples = 600;

// A curve as the drawings take it: energies ascending (a conversion line is an upright stroke, three
// samples at its energy) and values relative to the spectrum's largest value.
struct FineCurve {
    std::vector<double> energyKeV;
    std::vector<double> value;
};

class FineSpectrum {
public:
    // The decay, when computeSpectrum of it gives the `points` read (the result file's, before any
    // normalising) to 1e-6 of their largest: a curve is never drawn of another spectrum than the
    // file's. None also when it has no continuum from 1 keV up.
    static std::optional<FineSpectrum> of(const DecayScheme& scheme, std::span<const double> points);

    FineSpectrum(FineSpectrum&&) noexcept;
    FineSpectrum& operator=(FineSpectrum&&) noexcept;
    ~FineSpectrum();

    // The continuum in electrons per MeV per decay at a kinetic energy (keV).
    double continuumPerMeV(double kineticKeV) const;
    // The curve from 1 keV, where the points begin, up to `upToKeV` in kFineCurveSamples steps
    // (every end point among them); it ends at the largest end point (on 0) or after the last line
    // below `upToKeV`. A line stands as high as its 2 keV point: the continuum there plus its ratio
    // spread over 2 keV. Values are relative to the largest of the whole spectrum.
    FineCurve curve(double upToKeV) const;
    double largestEndpointKeV() const;

private:
    struct Parts;
    explicit FineSpectrum(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

// The decay of the spectrum shown, computed finely only when a drawing first asks for it (an
// axis below kFineCurveBelowMeV): most drawings never need it.
class FineSpectrumSource {
public:
    FineSpectrumSource() = default;
    FineSpectrumSource(DecayScheme scheme, std::vector<double> points);
    // None: no decay, or not the one of the points.
    const FineSpectrum* get();

private:
    std::optional<DecayScheme> scheme_;
    std::vector<double> points_;
    std::optional<FineSpectrum> fine_;
    bool tried_ = false;
};

}  // namespace kestrel
