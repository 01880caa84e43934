#pragma once
#include <array>

#include "solver/constants.h"

// Measured shape factors. Where neither the allowed nor a unique forbidden shape describes a
// branch (second-forbidden non-unique Tc-99 and Cs-137 to the ground state, first-forbidden
// non-unique Bi-210, ...), its measured spectrum gives an empirical factor S that multiplies the
// allowed shape with every correction, as C_L does for a unique shape. Its overall constant does
// not matter: each branch is normalised to its ratio. Authors write S in one of three forms, and
// data/measured_shapes.txt keeps each as published:
//   POLY_E  S = sum_n k_n E^n,  E the kinetic energy in MeV, n = 0..4 (1/E would diverge at 0)
//   POLY_W  S = sum_n k_n W^n,  W the total energy in m_e c^2, n = -1..4
//   PQ      S = a q^2 + b p^2 + c lambda_2 p^2,  p and q = W0 - W in m_e c,
//           lambda_2 = F1 / F0 as in the unique shapes (unique_shape.h)
// Header only: the table's reader checks each row's factor with this same formula.
namespace kestrel {

enum class ShapeFactorForm { KineticPolynomial, TotalEnergyPolynomial, MomentumSquares };

struct MeasuredShapeFactor {
    static constexpr int kLowestPower = -1;
    static constexpr int kHighestPower = 4;
    ShapeFactorForm form = ShapeFactorForm::MomentumSquares;
    std::array<double, kHighestPower - kLowestPower + 1> power{};  // the polynomials: k_n at [n + 1]
    double neutrinoSquared = 0.0;  // PQ: a
    double momentumSquared = 0.0;  // PQ: b
    double lambda2MomentumSquared = 0.0;  // PQ: c

    bool needsLambda2() const { return form == ShapeFactorForm::MomentumSquares && lambda2MomentumSquared != 0.0; }
    bool operator==(const MeasuredShapeFactor&) const = default;
};

// Every coefficient of a factor in one fixed order, so that a coefficient's uncertainty (held in a
// second factor) is found in the same place.
inline std::array<double*, 9> coefficientsOf(MeasuredShapeFactor& f) {
    std::array<double*, 9> all{};
    for (std::size_t i = 0; i < f.power.size(); ++i) all[i] = &f.power[i];
    all[6] = &f.neutrinoSquared;
    all[7] = &f.momentumSquared;
    all[8] = &f.lambda2MomentumSquared;
    return all;
}

// S at one energy: total energy W, momentum p and the neutrino's q = W0 - W in units of m_e c
// (c^2); lambda2 is read only where the factor needsLambda2(). The table's reader accepts only
// factors positive below the end point (a polynomial sampled there); a dip between its samples
// counts as 0, so that no spectrum turns negative.
inline double measuredShapeFactor(const MeasuredShapeFactor& f, double total, double momentum, double neutrino,
                                  double lambda2) {
    double s = 0.0;
    if (f.form == ShapeFactorForm::MomentumSquares) {
        const double p2 = momentum * momentum;
        s = f.neutrinoSquared * neutrino * neutrino + (f.momentumSquared + f.lambda2MomentumSquared * lambda2) * p2;
    } else {
        // W - 1 = p^2 / (W + 1) keeps the kinetic energy exact near 0.
        const double x = f.form == ShapeFactorForm::TotalEnergyPolynomial
            ? total
            : momentum * momentum / (total + 1.0) * constants::kElectronMassKeV / 1000.0;
        for (int n = MeasuredShapeFactor::kHighestPower; n >= 0; --n) s = s * x + f.power[n + 1];
        if (f.power[0] != 0.0) s += f.power[0] / x;
    }
    return s > 0.0 ? s : 0.0;
}

}  // namespace kestrel
