#include "solver/nucleus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <numbers>
#include <type_traits>
#include <utility>

#include "solver/constants.h"
#include "solver/tables.h"

namespace kestrel {
namespace {

using namespace constants;

struct ShellOrbital {
    int n;
    int l;
    int capacity;
};

// jj-coupling filling order up to 154 protons.
constexpr std::array<ShellOrbital, 25> kShellOrder = {{
    {1, 0, 2}, {1, 1, 4},  {1, 1, 2}, {1, 2, 6},  {2, 0, 2},  {1, 2, 4}, {1, 3, 8},  {2, 1, 4},  {1, 3, 6},
    {2, 1, 2}, {1, 4, 10}, {1, 4, 8}, {2, 2, 6},  {2, 2, 4},  {3, 0, 2}, {1, 5, 12}, {1, 5, 10}, {2, 3, 8},
    {2, 3, 6}, {3, 1, 4},  {3, 1, 2}, {1, 6, 14}, {2, 4, 10}, {3, 2, 6}, {1, 6, 12},
}};

// Molière's three-exponential Thomas-Fermi screening, used above the Salvat table.
constexpr std::array<double, 3> kMoliereA = {0.10, 0.55, 0.35};
constexpr std::array<double, 3> kMoliereB = {6.0, 1.2, 0.3};

constexpr int kSalvatLastZ = static_cast<int>(std::tuple_size_v<std::remove_cv_t<decltype(kSalvatTable)>>);

// The atom's screening potential: Salvat's fit of the `salvatRow` atom where it is given (0: none,
// Molière's Thomas-Fermi potential of atomZ).
void setScreening(NuclearConstants& nc, int atomZ, int salvatRow) {
    if (atomZ < 1) return;
    std::array<double, 3> a{};
    std::array<double, 3> bPerBohr{};
    if (salvatRow >= 1 && salvatRow <= kSalvatLastZ) {
        const SalvatParameters& row = kSalvatTable[salvatRow - 1];
        a = {row.a[0], row.a[1], 1.0 - row.a[0] - row.a[1]};
        bPerBohr = row.bPerBohr;
    } else {
        const double thomasFermiLength = 0.88534 * std::cbrt(1.0 / atomZ);
        a = kMoliereA;
        for (int i = 0; i < 3; ++i) bPerBohr[i] = kMoliereB[i] / thomasFermiLength;
    }
    double sumAB = 0.0;
    for (int i = 0; i < 3; ++i) {
        nc.screeningA[i] = a[i];
        nc.screeningB[i] = bPerBohr[i] * kFineStructure;  // 1/a_0 = alpha m_e c / hbar
        sumAB += nc.screeningA[i] * nc.screeningB[i];
    }
    nc.hasScreening = true;
    nc.screeningLambda = 2.0 * sumAB;
    nc.twoOverScreeningLambda = 2.0 / nc.screeningLambda;
    nc.potentialShift = kFineStructure * atomZ * sumAB;
    nc.logFermiScreeningConstant = std::log(2.0 * (1.0 + nc.gamma)) - 2.0 * nc.logGammaTwoGammaPlusOne +
        2.0 * (nc.gamma - 1.0) * std::log(nc.screeningLambda * nc.radius);
}

void setFiniteSizeL0(NuclearConstants& nc) {
    const L0Table& table = nc.mode == DecayMode::BetaMinus ? kL0BetaMinus : kL0BetaPlus;
    for (int row = 0; row < 7; ++row) {
        double power = 1.0;
        double sum = 0.0;
        for (int x = 0; x < 6; ++x) {
            power *= nc.alphaZ;
            sum += table[row][x] * power;
        }
        nc.l0Coefficients[row] = sum;
    }
    const double kappa = nc.mode == DecayMode::BetaMinus ? 0.41 : 0.22;
    nc.l0Constant = 1.0 + 13.0 / 60.0 * nc.alphaZ * nc.alphaZ + kappa * (nc.radius - 0.0164) * std::pow(nc.alphaZ, 4.5);
    const double g = nc.gamma;
    const double az = nc.alphaZ;
    const double r = nc.radius;
    nc.l0PerW = -nc.eta * az * r * (41.0 - 26.0 * g) / (15.0 * (2.0 * g - 1.0));
    nc.l0PerInverseW = -nc.eta * az * r * g * (17.0 - 2.0 * g) / (30.0 * (2.0 * g - 1.0)) + nc.l0Coefficients[0] * r;
    nc.l0Scale = 2.0 / (1.0 + g);
}

void setRadiativeConstants(NuclearConstants& nc) {
    const double sqrt10 = std::sqrt(10.0);
    const double pi = std::numbers::pi;
    nc.cutoff = sqrt10 / nc.radius;
    const double ell = nc.cutoff / kNucleonMassRatio;
    const double delta1F = std::log(ell) - kEulerGamma + 4.0 / 3.0 - std::log(sqrt10) -
        3.0 / (pi * sqrt10) * ell * (0.5 + kEulerGamma + std::log(sqrt10 / ell));
    const double delta2 = 3.0 / (2.0 * pi * sqrt10) * ell * (1.0 - pi / (2.0 * sqrt10) * ell);
    const double delta3 = 3.0 * kAxialCoupling * kWeakMagnetism / (pi * sqrt10) * ell *
        (kEulerGamma - 1.0 + std::log(sqrt10 / ell) + pi / (4.0 * sqrt10) * ell);
    nc.deltaTwoConstant = std::log(kProtonMassRatio) + 43.0 / 18.0 + delta1F + delta2 + delta3;

    // delta_2 = a2 (deltaTwoConstant - 5/3 L) and
    // delta_3 = a3 [0.5697 (ln 2 Lambda - L) + b (L - 5/6) + 4/(3 pi) G],
    // G = (ln^2 R - L^2) / 2 + 5/3 (ln R + L), with L = ln 2W, a2 = alpha^2 Z, a3 = alpha^3 Z^2.
    const double z = nc.daughterZ;
    const double a2 = kFineStructure * kFineStructure * z;
    const double a3 = a2 * kFineStructure * z;
    const double b = 4.0 / (3.0 * pi) * (2.75 - kEulerGamma - pi * pi / 6.0);
    const double g = 4.0 / (3.0 * pi);
    const double logR = std::log(nc.radius);
    nc.radiativeHigherOrder = {
        a2 * nc.deltaTwoConstant +
            a3 * (0.5697 * std::log(2.0 * nc.cutoff) - b * 5.0 / 6.0 + g * (0.5 * logR * logR + 5.0 / 3.0 * logR)),
        -a2 * 5.0 / 3.0 + a3 * (-0.5697 + b + g * 5.0 / 3.0),
        -a3 * g * 0.5,
    };
}

}  // namespace

ChargeShapeCoefficients modifiedGaussianCoefficients(double shape) {
    return {0.757 + 0.0069 * (1.0 - std::exp(-shape / 1.008)), 0.844 - 0.0182 * (1.0 - std::exp(-shape / 1.974)),
            1.219 - 0.0640 * (1.0 - std::exp(-shape / 1.550)), -3.0 / 70.0};
}

std::optional<IsovectorShell> isovectorShell(int protonCount) {
    if (protonCount < 1) return std::nullopt;
    int filled = 0;
    int sProtons = 0;
    for (const ShellOrbital& orbital : kShellOrder) {
        const int here = std::min(orbital.capacity, protonCount - filled);
        filled += here;
        if (orbital.l == 0) sProtons += here;
        if (filled == protonCount) {
            return IsovectorShell{(4.0 * orbital.n + 2.0 * orbital.l - 1.0) / 5.0,
                                  (2.0 * protonCount / sProtons - 2.0) / 3.0};
        }
    }
    return std::nullopt;
}

NuclearConstants makeNuclearConstants(const Transition& t, bool exchange) {
    NuclearConstants nc;
    nc.mode = decayMode(t);
    nc.eta = nc.mode == DecayMode::BetaMinus ? 1.0 : -1.0;
    nc.daughterZ = t.daughterZ;
    nc.parentZ = t.parentZ;
    nc.alphaZ = kFineStructure * t.daughterZ;
    nc.gamma = std::sqrt(1.0 - nc.alphaZ * nc.alphaZ);
    nc.radius = kRadiusPerCubeRootAFm * std::cbrt(static_cast<double>(t.massNumber)) / kReducedComptonFm;
    nc.nuclearMass = t.massNumber * kNucleonMassRatio;
    nc.inverseNineNuclearMass = 1.0 / (9.0 * nc.nuclearMass);
    nc.logGammaTwoGammaPlusOne = std::lgamma(2.0 * nc.gamma + 1.0);
    nc.coulombLogGamma = LogAbsGammaOnLine(nc.gamma);

    setFiniteSizeL0(nc);
    nc.isovectorPotential = nc.eta * 1.5 * nc.alphaZ / nc.radius;

    const ChargeShapeCoefficients shape = modifiedGaussianCoefficients(kModifiedGaussianShape[t.daughterZ - 1]);
    nc.f1111 = shape.f1111;
    nc.f1221 = shape.f1221;
    nc.f1222 = shape.f1222;
    nc.f1211 = shape.f1211;
    if (const auto shell = isovectorShell(t.parentZ)) {
        nc.hasIsovector = true;
        nc.isovectorWeight = shell->weight;
        nc.isovectorAPrime = shell->aPrime;
        nc.isovectorScale = 1.6 * shell->weight * nc.radius * nc.radius / (5.0 * shell->aPrime + 2.0) / 6.0;
    }

    const double z = t.daughterZ;
    nc.diffuseCoefficients = {-5.6e-5 - nc.eta * 4.94e-5 * z + 6.23e-8 * z * z,
                              5.17e-6 + nc.eta * 2.517e-6 * z + 2.00e-8 * z * z,
                              -9.17e-8 + nc.eta * 5.53e-9 * z + 1.25e-10 * z * z};

    setScreening(nc, t.parentZ, t.parentZ <= kSalvatLastZ ? t.parentZ : 0);

    // The exchange table is given per beta emitter, by the Z of the decaying atom (its row 1 is
    // H-3's); solver/README.md says why the parent's row and not the daughter's.
    const int row = t.parentZ - kExchangeFirstZ;
    if (exchange && nc.mode == DecayMode::BetaMinus && row >= 0 && row < static_cast<int>(kExchangeTable.size())) {
        nc.hasExchange = true;
        nc.exchange = kExchangeTable[row];
    }

    setRadiativeConstants(nc);
    return nc;
}

NuclearConstants withOtherScreening(NuclearConstants nc) {
    // Above Salvat's table the nearest atom it holds stands in for a fit of the atom's own.
    setScreening(nc, nc.parentZ, nc.parentZ <= kSalvatLastZ ? 0 : kSalvatLastZ);
    return nc;
}

}  // namespace kestrel
