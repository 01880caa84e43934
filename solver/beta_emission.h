#pragma once
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "limits/input_limits.h"
#include "solver/measured_shape.h"
#include "solver/nucleus.h"
#include "solver/transition.h"

// The electron spectrum on the program's point grid (input_limits.h): point k (1-based) is the
// mean of dN/dE over [2k - 1, 2k + 1] keV in electrons per MeV per decay.
namespace kestrel {

struct BetaBranch {
    double endpointMeV = 0.0;
    double ratioPercent = 0.0;
    BetaShape shape = BetaShape::Allowed;
    // A branch of the sheet's beta daughter (a source in equilibrium entered on one sheet) is
    // computed with that nucleus's charge; empty: the sheet's transition.
    std::optional<Transition> nucleus{};
    std::optional<MeasuredShapeFactor> measured{};  // the factor of a Measured shape
};
struct ConversionLine {
    double energyMeV = 0.0;
    double ratioPercent = 0.0;
};
// What the user may choose of the physics; the defaults are the best the solver has.
struct PhysicsOptions {
    // The atomic exchange effect (docs/physics.md): on, as the spectra are measured; off, as the
    // evaluators' program computes them.
    bool exchange = true;
    bool operator==(const PhysicsOptions&) const = default;
};

struct DecayScheme {
    Transition transition;
    std::vector<BetaBranch> branches;
    std::vector<ConversionLine> lines;
    PhysicsOptions physics{};
};

// What the shape factors of a nucleus's branches need at every node: lambda_2..lambda_L up to
// the largest L, and p wherever a branch has a factor.
struct FactorNeeds {
    int maxL = 1;
    bool momentum = false;

    void add(const BetaBranch& b) {
        maxL = std::max(maxL, spinChange(b.shape));
        if (b.shape == BetaShape::Measured && b.measured && b.measured->needsLambda2()) maxL = std::max(maxL, 2);
        momentum = momentum || b.shape != BetaShape::Allowed;
    }
};

using SpectrumPoints = std::array<double, kPointCount>;

// Gauss-Legendre nodes per 2 keV interval. The Coulomb, screening and exchange factors
// change quickly over the first tens of keV; above that the shape is smooth on the 2 keV
// scale and two nodes (exact for cubics) keep the points within 1e-5 of the converged
// values (see the quadrature tests) at a quarter of the cost of eight.
struct QuadratureSettings {
    int lowEnergyNodes = 8;
    int highEnergyNodes = 2;
    double switchKeV = 100.0;
};
inline constexpr QuadratureSettings kDefaultQuadrature{};
inline constexpr QuadratureSettings uniformQuadrature(int nodes) { return {nodes, nodes, 0.0}; }

// One branch (its shape; nc is its nucleus), normalised to ratio / 100 electrons per decay over [0, E0]. The part below
// 1 keV belongs to no point and is returned separately, so that
// sum(points) * 0.002 + belowFirstPoint = ratio / 100.
struct BranchContribution {
    SpectrumPoints pointsPerMeV{};
    double belowFirstPoint = 0.0;
};
BranchContribution branchContribution(const NuclearConstants& nc, const BetaBranch& branch,
                                      QuadratureSettings quadrature = kDefaultQuadrature);

// Index (0-based) of the point a conversion line of this energy lands in. Intervals are
// half-open, [2k - 1, 2k + 1) keV, so a line exactly on an edge goes to the upper point;
// a line below 1 keV goes to the first point and one above 6001 keV to the last.
int conversionPointIndex(double energyMeV);

// The whole sheet: every branch plus every conversion line. Requires transitions (the
// sheet's and any branch's own) that passed checkTransition. Branches with E0 <= 0 or
// ratio 0 add nothing.
SpectrumPoints computeSpectrum(const DecayScheme& scheme, QuadratureSettings quadrature = kDefaultQuadrature);

// Mean kinetic energy of a branch (keV), integrated on a fine grid over [0, E0] (panels
// uniform ones above the short geometric ones near each lower end); 0 when the branch has
// no spectrum (E0 <= 0). nc is the branch's nucleus; the branch's ratio does not matter.
double meanEnergyKeV(const NuclearConstants& nc, const BetaBranch& branch, int panels = 200);
// The same for a branch without a measured factor.
double meanEnergyKeV(const NuclearConstants& nc, double endpointKeV, BetaShape shape = BetaShape::Allowed,
                     int panels = 200);

}  // namespace kestrel
