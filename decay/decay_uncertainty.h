#pragma once
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "decay/decay_model.h"

// The 1σ uncertainties of a decay's numbers and of its spectrum: from the evaluated data's (end
// points, the rows' own intensities, each data set's normalisation), the published ones of measured
// shape factors' coefficients, and a model uncertainty of each branch's shape (half the spread
// between the solver's two exchange and two screening treatments), propagated with their
// correlations by linearisation. docs/physics.md ("Uncertainties") says how and how well. Plain
// C++ for the results panel, its copy, --summary, the graph's band and the export files alike.
namespace kestrel {

// One number's 1σ. `value` NaN: the inputs that move the number have no uncertainty in the data
// (or only those do that have one of 0), so there is none to give, never ±0; `complete` false: some
// of its inputs have none, and `value` is of the others. A number without any uncertain input (no
// γ line, hence 0 γ rays a decay) has value 0, complete.
struct Sigma {
    double value = kUnknownSigma;
    bool complete = true;
    bool known() const { return std::isfinite(value); }
};

// One Sigma a LineKind (static_cast<std::size_t>(kind)): conversion, Auger, X-ray, γ.
using LineKindSigmas = std::array<Sigma, 4>;

// The 1σ of what DecaySummary holds and the branch table shows, in the same units. A branch without
// a spectrum (no end point, ratio 0) has 0 in each: it adds nothing.
struct DecaySigmas {
    std::vector<Sigma> branchEndpointKeV;  // one a branch of the model, in its order
    std::vector<Sigma> branchPerDecay;  // its β particles per decay (ratio / 100)
    std::vector<Sigma> branchMeanKeV;
    Sigma betaParticlesPerDecay, betaEnergyKeVPerDecay, meanPerBetaKeV;
    // As DecaySummary counts them: conversion and Auger electrons, and β particles with them.
    Sigma conversionElectronsPerDecay, conversionEnergyKeVPerDecay;
    Sigma particlesPerDecay, energyKeVPerDecay;
    // X-rays and γ rays together, their common normalisations counted once.
    Sigma photonEnergyKeVPerDecay;
    // Each kind's lines alone, the photons' too: particles and energy (keV) per decay.
    LineKindSigmas linesPerDecay, lineEnergyKeVPerDecay;
};

// Requires what reportOf requires: a decay whose branches carry their shapes, on nuclei that pass
// transitionFault.
DecaySigmas decaySigmas(const DecayModel& decay);

// The 1σ of each of computeSpectrum's kPointCount points (electrons per MeV per decay, the lines
// with their points), NaN where the point has none to give (as a Sigma's value); 0 where nothing is
// emitted. The graph's band.
std::vector<double> pointSigmas(const DecayModel& decay);

// The 1σ of the β particles per decay in each bin [edgesKeV[i], edgesKeV[i + 1]) (the export files'
// grid: binnedSpectrum's, or any increasing edges from 0), NaN where the bin has none to give, 0
// where no branch reaches.
std::vector<double> binSigmas(const DecayModel& decay, const std::vector<double>& edgesKeV);

// One line for an export file's head (English, as the heads are): where binSigmas comes from and
// which inputs have no uncertainty in the data.
std::string binSigmaNote(const DecayModel& decay);

// The band of the graph shown: each point's 1σ relative to the point (NaN where unknown, 0 where
// the point is 0), of the decay whose computeSpectrum gives the `points` read (the result file's,
// before any normalising) to 1e-6 of their largest, computed once when first asked for; none when
// the decay is not the one of the points, or no point has a known uncertainty.
class PointBandSource {
public:
    PointBandSource() = default;
    PointBandSource(DecayModel decay, std::vector<double> points);
    const std::vector<double>* get();

private:
    std::optional<DecayModel> decay_;
    std::vector<double> points_;
    std::optional<std::vector<double>> relative_;
    bool tried_ = false;
};

// Half the spread between the two treatments of the exchange effect (with and without) and of the
// screening (Salvat's and Molière's potentials) is each one's 1σ: docs/physics.md says why.
inline constexpr double kExchangeModelShare = 0.5;
inline constexpr double kScreeningModelShare = 0.5;

}  // namespace kestrel
