#include "beta_shape.h"

#include <cmath>

namespace kestrel {

EnergyTerms energyTerms(const NuclearConstants& nc, const Electron& e) {
    const double coulomb = std::exp(logFermiTimesScreening(nc, e));
    const double exchange = exchangeX(nc, e);
    // The exchange fit diverges to -infinity as T -> 0; there the spectrum is 0.
    const double atomic = exchange > 0.0 ? coulomb * finiteSizeL0(nc, e) * diffuseSurfaceU(nc, e) * exchange : 0.0;
    return {e, atomic, radiativeEnergyPart(nc, e)};
}

BranchShape makeBranchShape(const NuclearConstants& nc, double endpointKeV) {
    const double endpointW = totalEnergyFromKeV(endpointKeV);
    return {endpointKeV, endpointW, radiativeEndpointPart(nc, endpointW)};
}

double shapeValue(const NuclearConstants& nc, const BranchShape& branch, const EnergyTerms& terms) {
    const Electron& e = terms.electron;
    if (e.momentum <= 0.0 || e.total >= branch.endpointW) return 0.0;
    const double w0 = branch.endpointW;
    // Q also turns negative for electrons below ~1e-8 keV, where 1/p outgrows the recoil
    // expansion: each factor must be positive for the product to count.
    const double recoil = coulombRecoilQ(nc, e, w0);
    if (!(terms.atomicProduct > 0.0) || !(recoil > 0.0)) return 0.0;
    const double value = phaseSpace(e, w0) * terms.atomicProduct * finiteSizeC(nc, e, w0) *
                         radiativeFromParts(terms.radiative, branch.radiative, e) *
                         kinematicRecoilRN(nc, e, w0) * recoil;
    return value > 0.0 && std::isfinite(value) ? value : 0.0;
}

double shapeAtKeV(const NuclearConstants& nc, const BranchShape& branch, double kineticKeV) {
    return shapeValue(nc, branch, energyTerms(nc, electronFromKineticKeV(kineticKeV)));
}

}  // namespace kestrel
