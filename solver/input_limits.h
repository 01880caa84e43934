#pragma once

namespace kestrel {

// Ratios are percent per decay; relative intensities far above 100 still draw the same normalised
// graph, but beyond this a point of the spectrum could overflow a double. The program checks the
// sheet against the same bound, so it never starts a calculation the solver would refuse.
inline constexpr double kMaxRatioPercent = 1e6;

}  // namespace kestrel
