#include "solver/decay_summary.h"

namespace kestrel {

DecaySummary summariseDecay(const DecayScheme& scheme) {
    DecaySummary summary;
    const bool exchange = scheme.physics.exchange;
    const NuclearConstants sheetNucleus = makeNuclearConstants(scheme.transition, exchange);
    for (const BetaBranch& branch : scheme.branches) {
        BranchSummary b;
        b.endpointKeV = branch.endpointMeV * 1000.0;
        if (b.endpointKeV > 0.0) {
            b.particlesPerDecay = branch.ratioPercent / 100.0;
            // The branch itself, not its shape alone: a measured shape carries its factor.
            b.meanKeV = branch.nucleus ? meanEnergyKeV(makeNuclearConstants(*branch.nucleus, exchange), branch)
                                       : meanEnergyKeV(sheetNucleus, branch);
        }
        summary.betaParticlesPerDecay += b.particlesPerDecay;
        summary.betaEnergyKeVPerDecay += b.particlesPerDecay * b.meanKeV;
        summary.branches.push_back(b);
    }
    for (const ConversionLine& line : scheme.lines) {
        summary.conversionElectronsPerDecay += line.ratioPercent / 100.0;
        summary.conversionEnergyKeVPerDecay += line.ratioPercent / 100.0 * line.energyMeV * 1000.0;
    }
    if (summary.betaParticlesPerDecay != 0.0)
        summary.meanPerBetaKeV = summary.betaEnergyKeVPerDecay / summary.betaParticlesPerDecay;
    summary.particlesPerDecay = summary.betaParticlesPerDecay + summary.conversionElectronsPerDecay;
    summary.energyKeVPerDecay = summary.betaEnergyKeVPerDecay + summary.conversionEnergyKeVPerDecay;
    return summary;
}

}  // namespace kestrel
