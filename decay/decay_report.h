#pragma once
#include <array>
#include <optional>
#include <string>

#include "decay/decay_model.h"
#include "solver/decay_summary.h"
#include "translations/local_text.h"

// A decay with the numbers users quote about it, computed by the solver's own code from the very
// scheme its spectrum is computed from. The results panel, its copy, the status line and the
// command line all read it.
namespace kestrel {

// The particles and the energy per decay of one kind of line.
struct LineTotals {
    double perDecay = 0.0;
    double energyKeVPerDecay = 0.0;
};

struct DecayReport {
    DecayModel decay;
    // β branches and conversion lines, by the solver: one BranchSummary per branch, in its order;
    // its particles and energy are β and conversion electrons alone.
    DecaySummary summary;
    std::array<LineTotals, 4> lines{};  // by LineKind: conversion, Auger, X-ray, γ
    LocalText dataFault;  // a data file beside the program is damaged (why): every shape is the default

    bool betaMinus() const { return decay.betaMinus(); }
    // Whether the continuum is of positrons: a β+ branch with a spectrum (a capture-only or α decay
    // has none, whatever its sheet's stand-in mode).
    bool positrons() const
    {
        if (decay.betaMinus()) return false;
        for (const DecayBranch& b : decay.branches)
            if (b.endpointMeV > 0.0 && b.ratioPercent != 0.0 && decayMode(b.shape.nucleus.parentZ ? b.shape.nucleus : decay.transition) == DecayMode::BetaPlus)
                return true;
        return false;
    }
    const LineTotals& of(LineKind kind) const { return lines[static_cast<std::size_t>(kind)]; }
    // β particles, conversion and Auger electrons.
    double electronsPerDecay() const { return summary.particlesPerDecay + of(LineKind::Auger).perDecay; }
    double electronEnergyKeVPerDecay() const
    {
        return summary.energyKeVPerDecay + of(LineKind::Auger).energyKeVPerDecay;
    }
    // X-ray and γ energy per decay.
    double photonEnergyKeVPerDecay() const
    {
        return of(LineKind::XRay).energyKeVPerDecay + of(LineKind::Gamma).energyKeVPerDecay;
    }
};

// The share of the nuclide's decays a decay's data covers, in words, where it is not all of them
// ("99m-Tc: the data covers 0.0037 % of its decays, its β− branch; …"); none for a typed sheet or
// a whole decay.
std::optional<LocalText> coverageText(const DecayModel& decay);
// The same in English, for the export files' heads.
std::string coverageNote(const DecayModel& decay);

// The physics chosen in words, where it is not the default ("shapes as the evaluation; atomic
// exchange effect off"); none for the defaults. The status line and the results panel say it.
std::optional<LocalText> physicsChoicesText(const PhysicsChoices& choices);

// Why a decay's numbers are no result to report, for the user; none when they are. Every output
// (the results panel, --summary, the solver's report and every export) asks this, so each refuses
// alike: a negative emission ratio (a sheet may hold one; it draws, but per decay it means nothing)
// or an end point too small to give a spectrum...
std::optional<LocalText> decayFault(const DecayModel& decay);
// ... or, once computed, a number that is not finite.
std::optional<LocalText> decayNumbersFault(const DecayReport& report);
LocalText nonFiniteResultText();

// Requires a decay whose branches carry their shapes (as every builder of the model gives them)
// on nuclei that pass transitionFault.
DecayReport reportOf(DecayModel decay);

}  // namespace kestrel
