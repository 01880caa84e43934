#pragma once
#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <limits>

namespace kestrel {

// Principal branch of ln Gamma(z): analytic continuation from the positive real axis,
// consistent with ln Gamma(z + 1) = ln Gamma(z) + ln z. Infinite real part at the poles.
std::complex<double> logGamma(std::complex<double> z);

// Re ln Gamma(z) = ln |Gamma(z)|, the only part the Coulomb factors need; cheaper than
// logGamma because the recurrence needs no argument bookkeeping.
double logAbsGamma(std::complex<double> z);

// Hurwitz zeta(s, a) = sum_{j >= 0} (a + j)^-s for whole s >= 2 and a > 0.
double hurwitzZeta(int s, double a);

// ln |Gamma(x + iy)| on one vertical line x > 0 for |y| <= kMaxImaginary, at a fraction of
// the cost of logAbsGamma: with x0 = x + 6,
//   ln |Gamma(x + iy)| = ln Gamma(x0) + sum_k (-1)^k zeta(2k, x0) y^2k / (2k)
//                        - 1/2 ln prod_{j < 6} ((x + j)^2 + y^2),
// where the series, in (y / x0)^2 <= 0.095, reaches rounding after 16 terms. Beyond the
// limit it is logAbsGamma. The Coulomb factors meet x = gamma for every energy of a nucleus.
// Far from the real axis, |y| >= 10 max(1, x), Stirling's series expanded in x / y gives
//   ln |Gamma(x + iy)| = ln(2 pi) / 2 - pi |y| / 2 + (x - 1/2) ln |y| + sum_k d_k(x) / y^2k,
// with d_k built once per line; the screening factor meets such y = 2p / Lambda at nearly
// every energy. Between the two ranges it is logAbsGamma.
class LogAbsGammaOnLine {
public:
    static constexpr double kMaxImaginary = 2.0;
    explicit LogAbsGammaOnLine(double realPart = 1.0);
    double operator()(double imaginaryPart) const;

private:
    static constexpr int kShift = 6;
    double realPart_;
    double logGammaShifted_;
    std::array<double, 16> coefficients_;  // (-1)^k zeta(2k, x0) / (2k), k = 1..16
    double minLargeImaginary_;
    std::array<double, 10> largeCoefficients_;  // d_k, k = 1..10
};

// Li2(x) = -int_0^x ln(1 - u) / u du for real x <= 1.
double dilogarithm(double x);
// The same for 0 <= x < 1 from x and ln(1 - x), when the caller knows the logarithm in a
// cheaper or more accurate form.
double dilogarithmFromLogComplement(double x, double logOneMinusX);

// ln x for positive, finite, normal x, to about 2 ulp, written with integer and
// floating-point operations only (no call, no branch) so that a loop over many arguments
// compiles to vector code; the library logarithm is a call per element. x = 2^k z with z
// in [sqrt(1/2), sqrt(2)); ln z = 2 artanh(s), s = (z - 1) / (z + 1), |s| <= 0.172, whose
// series in s^2 <= 0.0295 reaches rounding after the s^20 / 21 term.
inline double logOfPositiveNormal(double x) {
    constexpr std::uint64_t kHalfSqrtTwoBits = 0x3fe6a09e667f3bcdULL;  // sqrt(1/2)
    constexpr std::uint64_t kExponentBias = 1024ULL << 52;            // keeps the difference positive
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t biased = bits - kHalfSqrtTwoBits + kExponentBias;
    const std::uint64_t exponentField = biased >> 52;  // k + 1024
    const double z = std::bit_cast<double>(bits - (biased & 0xfff0000000000000ULL) + kExponentBias);
    // k as a double without an integer conversion (none is vectorised before AVX-512):
    // the field placed in the mantissa of 2^52.
    const double k = std::bit_cast<double>(exponentField | 0x4330000000000000ULL) - (4503599627370496.0 + 1024.0);
    const double s = (z - 1.0) / (z + 1.0);
    const double s2 = s * s;
    const double series =
        1.0 + s2 * (1.0 / 3 + s2 * (1.0 / 5 + s2 * (1.0 / 7 + s2 * (1.0 / 9 + s2 * (1.0 / 11 + s2 * (1.0 / 13 +
        s2 * (1.0 / 15 + s2 * (1.0 / 17 + s2 * (1.0 / 19 + s2 * (1.0 / 21))))))))));
    constexpr double kLn2High = 0.693147180369123816490;  // ln 2 split so that k ln 2 is exact
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    return k * kLn2High + (2.0 * s * series + k * kLn2Low);
}


// e^x to about 2 ulp, branch-free like logOfPositiveNormal so that a loop over many
// arguments vectorises: x = k ln 2 + r, |r| <= ln 2 / 2, e^r by its Taylor series to r^13
// (the next term is below 1e-17). Above 709.78 it is infinite, below -708 it is 0 (the
// subnormal range is not needed by the spectrum); a NaN stays a NaN.
inline double expOfReal(double x) {
    constexpr double kShifter = 6755399441055744.0;  // 1.5 * 2^52: rounds to a whole number
    constexpr double kInverseLn2 = 1.44269504088896340736;
    constexpr double kLn2High = 0.693147180369123816490;
    constexpr double kLn2Low = 1.90821492927058770002e-10;
    constexpr double kLargest = 709.782712893383973096;  // ln of the largest double
    // Every comparison is made unconditionally (& rather than nested ?:), so that the
    // selects need no branch and the loop stays vectorisable.
    const bool underflows = x < -708.0;
    const bool overflows = x > kLargest;
    const bool isNan = x != x;
    const double clamped = underflows ? -708.0 : (overflows ? kLargest : (isNan ? 0.0 : x));
    const double shifted = clamped * kInverseLn2 + kShifter;
    const double k = shifted - kShifter;
    const double r = (clamped - k * kLn2High) - k * kLn2Low;
    const double series =
        1.0 + r * (1.0 + r * (1.0 / 2 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 +
        r * (1.0 / 5040 + r * (1.0 / 40320 + r * (1.0 / 362880 + r * (1.0 / 3628800 + r * (1.0 / 39916800 +
        r * (1.0 / 479001600 + r * (1.0 / 6227020800.0)))))))))))));
    // 2^(k - 1) from the whole number in the low bits of shifted, times 2: k reaches 1024.
    const std::uint64_t scaleBits = (std::bit_cast<std::uint64_t>(shifted) - std::bit_cast<std::uint64_t>(kShifter) + 1022ULL) << 52;
    const double value = series * std::bit_cast<double>(scaleBits) * 2.0;
    const double saturated = overflows ? std::numeric_limits<double>::infinity() : (underflows ? 0.0 : value);
    return isNan ? x : saturated;
}

}  // namespace kestrel
