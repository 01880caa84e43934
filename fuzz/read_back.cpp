#include "read_back.h"

#include <sstream>

#include "result_reader.h"

namespace kestrel::fuzz {

ReadBack readBack(const std::string& resultFileText)
{
    std::istringstream in(resultFileText);
    const ResultRead read = readResult(in);
    return {read.ok(),
            describe(read.failure),
            {read.atomicNumber, read.daughterAtomicNumber, read.massNumber, read.betaCount, read.conversionCount},
            read.betaValues,
            read.conversionValues,
            read.spectrumValues};
}

}  // namespace kestrel::fuzz
