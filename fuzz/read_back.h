#pragma once
// The result reader seen from the solver's side. The solver and the program state both name
// their table limits in namespace kestrel, so the reader lives in a translation unit of its own.
#include <string>
#include <vector>

namespace kestrel::fuzz {

struct ReadBack {
    bool ok = false;
    std::string failure;
    std::vector<double> header;  // Z, Zd, A, NB, NC
    std::vector<double> betaValues, conversionValues, spectrumValues;
};

ReadBack readBack(const std::string& resultFileText);

}  // namespace kestrel::fuzz
