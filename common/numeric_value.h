#pragma once
#include <string_view>

namespace kestrel {

// The one lenient rule by which every number is taken from a field's text:
// blanks, tabs and line ends anywhere are ignored; the longest leading number
// (sign, digits, one period, optional exponent) is read; anything else gives 0.
// A number beyond the range of a double reads as +/-infinity, so callers that
// need a finite value must check for it; the result is never NaN.
double numericValue(std::string_view text);

}  // namespace kestrel
