#pragma once
#include <array>
#include <optional>
#include <string>

#include "solver/math_functions.h"
#include "solver/tables.h"
#include "solver/transition.h"

namespace kestrel {

// Everything the correction factors need that does not depend on the electron energy or
// the end point; built once per nucleus. All lengths in units of hbar / (m_e c).
struct NuclearConstants {
    DecayMode mode = DecayMode::BetaMinus;
    double eta = 1.0;  // +1 beta-minus, -1 beta-plus
    int daughterZ = 0;
    int parentZ = 0;
    double alphaZ = 0.0;  // daughter Z
    double gamma = 1.0;  // sqrt(1 - (alpha Z)^2)
    double radius = 0.0;  // uniform-sphere radius 1.2 A^(1/3) fm
    double nuclearMass = 0.0;  // A M_N / m_e
    double inverseNineNuclearMass = 0.0;  // 1 / (9 M), for Q

    // Fermi function: ln Gamma(2 gamma + 1), energy independent.
    double logGammaTwoGammaPlusOne = 0.0;
    // ln |Gamma(gamma + iy)| for the Coulomb parameters y of this nucleus.
    LogAbsGammaOnLine coulombLogGamma;

    // L0: a_{-1}, a_0..a_5 and the energy-independent part of the bracket.
    std::array<double, 7> l0Coefficients{};
    double l0Constant = 0.0;
    // The rest of the bracket, l0PerW W + l0PerInverseW / W, and the factor 2 / (1 + gamma).
    double l0PerW = 0.0;
    double l0PerInverseW = 0.0;
    double l0Scale = 1.0;

    // C: charge-distribution coefficients of the fitted modified Gaussian.
    double f1111 = 0.0, f1221 = 0.0, f1222 = 0.0, f1211 = 0.0;
    // C_I: parent's last proton orbital weight w and A' (no term without protons).
    bool hasIsovector = false;
    double isovectorWeight = 0.0;
    double isovectorAPrime = 0.0;
    // C_I = 1 - isovectorScale ((W0 - W)^2 + (W + isovectorPotential)^2 - 1); scale 0 without.
    double isovectorScale = 0.0;
    double isovectorPotential = 0.0;  // eta times the Coulomb potential 3 alpha Z / (2 R)

    // U: 1 + a0 + a1 p + a2 p^2.
    std::array<double, 3> diffuseCoefficients{};

    // S: screening of the parent atom, B in units of m_e c / hbar.
    bool hasScreening = false;
    std::array<double, 3> screeningA{};
    std::array<double, 3> screeningB{};
    double screeningLambda = 0.0;  // 2 sum A_i B_i
    double twoOverScreeningLambda = 0.0;
    double potentialShift = 0.0;  // V_0 = alpha Z_parent sum A_i B_i
    // Energy-free part of ln(F0 S): ln 2(1 + gamma) - 2 ln Gamma(2 gamma + 1) + 2 (gamma - 1) ln(Lambda R).
    double logFermiScreeningConstant = 0.0;

    // X: the exchange parameters of the parent atom's row (beta-minus only).
    bool hasExchange = false;
    ExchangeParameters exchange{};

    // R_rad: cutoff Lambda = sqrt(10) / R and the energy-free part of Delta_1F + Delta_2 + Delta_3.
    double cutoff = 0.0;
    double deltaTwoConstant = 0.0;
    // delta_2 + delta_3 without the W0 term of delta_3, as h0 + h1 L + h2 L^2 with L = ln 2W.
    std::array<double, 3> radiativeHigherOrder{};
};

// Requires transitionFault(transition) to be empty. Without `exchange` the atomic exchange factor is
// left out (X = 1).
NuclearConstants makeNuclearConstants(const Transition& transition, bool exchange = true);

// The same nucleus with its atom screened by the other of the solver's two potentials: Molière's
// Thomas-Fermi one where Salvat's table holds the atom (Z 1 to 92), Salvat's heaviest atom (Z 92)
// above it. The spread between the two is part of the spectrum's model uncertainty
// (docs/physics.md, "Uncertainties").
NuclearConstants withOtherScreening(NuclearConstants nc);

// Modified-Gaussian charge-distribution coefficients for a fitted shape parameter.
struct ChargeShapeCoefficients {
    double f1111, f1221, f1222, f1211;
};
ChargeShapeCoefficients modifiedGaussianCoefficients(double shapeParameter);

// Proton shell occupancy of the parent, for the isovector term: the weight w = (4n+2l-1)/5
// of the orbital holding the last proton and A' = (2 Z / N_s - 2) / 3.
struct IsovectorShell {
    double weight;
    double aPrime;
};
std::optional<IsovectorShell> isovectorShell(int protonCount);

}  // namespace kestrel
