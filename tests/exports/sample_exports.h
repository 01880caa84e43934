#pragma once
#include <string>
#include <vector>

#include "exports/export_data.h"

namespace kestrel::test {

struct BranchSpec {
    double endpointKeV;
    double perDecay;
    std::string shape;
};

// A hand-made spectrum that passes the check: each branch an allowed-like shape p W (E0 - E)^2
// integrated over uniform bins of binKeV from 0 to the largest end point, the totals summed
// from the same numbers.
ExportSpectrum makeSpectrum(std::string nuclide, int z, int a, DecayMode mode, const std::vector<BranchSpec>& branches,
                            std::vector<ExportLine> lines, double binKeV, double topKeV = 0.0);

// Cs-137-like (beta-, two branches, four conversion lines, 1 keV bins: more bins than one GPS
// histogram holds), F-18-like (beta+, no lines), a beta+ emitter with a conversion line, a gamma
// line and a non-ASCII name, conversion lines without any continuum, Cs-137 with its Auger
// electrons, X-rays and gamma ray, and photons alone (no electron at all).
ExportSpectrum cs137Like();
ExportSpectrum f18Like();
ExportSpectrum positronWithLine();
ExportSpectrum linesOnly();
ExportSpectrum cs137WithPhotons();
ExportSpectrum photonsOnly();

}  // namespace kestrel::test
