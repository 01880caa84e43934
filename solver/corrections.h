#pragma once
#include "nucleus.h"

// Factors of the allowed Gamow-Teller spectrum
//   N(W) ~ p W (W0 - W)^2 F0 L0 C U S X R_rad R_N Q,
// each a pure function of the nucleus, the electron and (where it enters) the end point.
// Energies are total energies in units of m_e c^2; the daughter Z enters every Coulomb term.
namespace kestrel {

// An electron (or positron) of kinetic energy T; keeps W - 1 and p accurate at small T.
struct Electron {
    double kinetic;  // T / m_e c^2
    double total;    // W
    double momentum; // p
};
Electron electronFromKineticKeV(double kineticKeV);

double totalEnergyFromKeV(double kineticKeV);  // W0 = 1 + E0 / m_e c^2, no recoil shift

double phaseSpace(const Electron& e, double endpointW);
double fermiFunction(const NuclearConstants& nc, const Electron& e);
// Logarithms of F0 and S: for positrons near T = 0 F0 underflows while S overflows, and
// only their product (where e^{pi y} cancels) is representable.
double logFermiFunction(const NuclearConstants& nc, const Electron& e);
double logScreeningS(const NuclearConstants& nc, const Electron& e);
// ln(F0 S) with the common e^{pi y} |Gamma(gamma + iy)|^2 cancelled analytically.
double logFermiTimesScreening(const NuclearConstants& nc, const Electron& e);
double finiteSizeL0(const NuclearConstants& nc, const Electron& e);
// Finite-size convolution for Gamow-Teller, already multiplied by isovectorCI.
double finiteSizeC(const NuclearConstants& nc, const Electron& e, double endpointW);
double isovectorCI(const NuclearConstants& nc, const Electron& e, double endpointW);
double diffuseSurfaceU(const NuclearConstants& nc, const Electron& e);
double screeningS(const NuclearConstants& nc, const Electron& e);
double exchangeX(const NuclearConstants& nc, const Electron& e);
double radiativeRrad(const NuclearConstants& nc, const Electron& e, double endpointW);
double kinematicRecoilRN(const NuclearConstants& nc, const Electron& e, double endpointW);
double coulombRecoilQ(const NuclearConstants& nc, const Electron& e, double endpointW);

// R_rad split into what depends on W alone (computed once per energy for all branches of
// a nucleus) and the end-point dependent rest.
struct RadiativeEnergyPart {
    double sirlinEnergyOnly;  // the terms of Sirlin's g(W, W0) without W0
    double tOverBeta;         // artanh(beta) / beta
    double higherOrder;       // delta_2 + delta_3 without the end-point term of delta_3
};
RadiativeEnergyPart radiativeEnergyPart(const NuclearConstants& nc, const Electron& e);
struct RadiativeEndpointPart {
    double endpointW;
    double sirlinOffset;    // -3 ln(m_p / (2 W0 m_e)), added to g
    double endpointTerms;   // L(W0) and the W0 term of delta_3
};
RadiativeEndpointPart radiativeEndpointPart(const NuclearConstants& nc, double endpointW);
double radiativeFromParts(const RadiativeEnergyPart& energyPart, const RadiativeEndpointPart& endpointPart,
                          const Electron& e);

}  // namespace kestrel
