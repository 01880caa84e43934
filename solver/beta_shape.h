#pragma once
#include "corrections.h"
#include "nucleus.h"

// The allowed Gamow-Teller shape of one branch as the product of all corrections. The
// product is split so that everything depending on the electron energy alone is computed
// once per energy and shared by every branch of the nucleus.
namespace kestrel {

struct EnergyTerms {
    Electron electron;
    double atomicProduct;  // F0 L0 U S X
    RadiativeEnergyPart radiative;
};
EnergyTerms energyTerms(const NuclearConstants& nc, const Electron& e);

struct BranchShape {
    double endpointKeV;
    double endpointW;
    RadiativeEndpointPart radiative;
};
BranchShape makeBranchShape(const NuclearConstants& nc, double endpointKeV);

// dN/dW up to normalisation; zero at and beyond the end point. Where the fitted exchange
// term drives the product negative just above T = 0 the spectrum is taken as 0.
double shapeValue(const NuclearConstants& nc, const BranchShape& branch, const EnergyTerms& terms);
double shapeAtKeV(const NuclearConstants& nc, const BranchShape& branch, double kineticKeV);

}  // namespace kestrel
