#pragma once
#include <cmath>

#include "corrections.h"
#include "nucleus.h"

// The allowed Gamow-Teller shape of one branch as the product of all corrections. The
// product is split so that everything depending on the electron energy alone is computed
// once per energy and shared by every branch of the nucleus, and everything depending on
// the end point alone once per branch; what is left per (energy, branch) pair is a few
// multiplications and one logarithm.
namespace kestrel {

struct EnergyTerms {
    Electron electron;
    double inverseW;
    double atomicProduct;  // F0 L0 U S X
    RadiativeEnergyPart radiative;
    double isovectorSquare;  // (W + eta V)^2 - 1 of C_I
    double recoilStrength;   // of Q
};
EnergyTerms energyTerms(const NuclearConstants& nc, const Electron& e);

struct BranchShape {
    double endpointKeV;
    double endpointW;
    RadiativeEndpointPart radiative;
    LaurentQuadratic finiteSize;  // C without C_I
    LaurentQuadratic recoil;      // R_N
};
BranchShape makeBranchShape(const NuclearConstants& nc, double endpointKeV);

// dN/dW up to normalisation; zero at and beyond the end point. Where the fitted exchange
// term drives the product negative just above T = 0 the spectrum is taken as 0; Q also
// turns negative for electrons below ~1e-8 keV, where 1/p outgrows the recoil expansion:
// each factor must be positive for the product to count.
inline double shapeValue(const NuclearConstants& nc, const BranchShape& branch, const EnergyTerms& terms) {
    const Electron& e = terms.electron;
    const double neutrino = branch.endpointW - e.total;
    if (!(e.momentum > 0.0) || !(neutrino > 0.0)) return 0.0;
    const double recoil = coulombRecoilFromParts(nc, terms.recoilStrength, neutrino);
    if (!(terms.atomicProduct > 0.0) || !(recoil > 0.0)) return 0.0;
    const double w = e.total;
    const double inverseW = terms.inverseW;
    const double value = e.momentum * w * neutrino * neutrino * terms.atomicProduct *
                         branch.finiteSize.at(w, inverseW) * isovectorFromParts(nc, neutrino, terms.isovectorSquare) *
                         radiativeFromParts(terms.radiative, branch.radiative, neutrino, inverseW) *
                         branch.recoil.at(w, inverseW) * recoil;
    return value > 0.0 && std::isfinite(value) ? value : 0.0;
}
double shapeAtKeV(const NuclearConstants& nc, const BranchShape& branch, double kineticKeV);

}  // namespace kestrel
