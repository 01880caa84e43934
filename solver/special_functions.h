#pragma once
#include <complex>

namespace kestrel {

// Principal branch of ln Gamma(z): analytic continuation from the positive real axis,
// consistent with ln Gamma(z + 1) = ln Gamma(z) + ln z. Infinite real part at the poles.
std::complex<double> logGamma(std::complex<double> z);

// Re ln Gamma(z) = ln |Gamma(z)|, the only part the Coulomb factors need; cheaper than
// logGamma because the recurrence needs no argument bookkeeping.
double logAbsGamma(std::complex<double> z);

// Li2(x) = -int_0^x ln(1 - u) / u du for real x <= 1.
double dilogarithm(double x);
// The same for 0 <= x < 1 from x and ln(1 - x), when the caller knows the logarithm in a
// cheaper or more accurate form.
double dilogarithmFromLogComplement(double x, double logOneMinusX);

}  // namespace kestrel
