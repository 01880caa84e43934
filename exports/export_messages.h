#pragma once
#include <string>
#include <vector>

#include "translations/local_text.h"

// The export files' messages for the user, each a LocalText (context "ExportMessages") made from
// one pattern of this table (%1 … for what varies), shown in the program's language where it is
// shown.
namespace kestrel {

enum class ExportMessage {
    NoNuclide,
    UnusableText,
    NoNucleus,
    EdgeCount,
    FirstEdge,
    EdgesNotIncreasing,  // %1 the bin
    BadBin,  // %1 the bin
    BadLine,  // %1 the line (a conversion line)
    UnusableShell,  // %1 the line (a conversion line)
    BadBranch,  // %1 the branch
    UnusableShape,  // %1 the branch
    BadTotal,
    BetaSumDisagrees,
    BranchSumDisagrees,
    LineSumDisagrees,  // the conversion lines
    ElectronSumDisagrees,
    NoElectrons,
    ParticleCount,  // %1 the most particles
    ParticlesMaybeCut,
    ParticlesNotWritten,  // %1 libmcpl's words
    ParticlesOutOfMemory,
    UnknownFormat,
    BadEmissionLine,  // %1 the line (an Auger, X-ray or gamma line, or one of no known kind)
    UnusableLineLabel,  // %1 the line
    OtherLineSumDisagrees,  // the Auger, X-ray or gamma lines
    PhotonSumDisagrees,
    NoParticles,
    McnpFirstDistribution,  // %1 the largest first number
    BinSigmaCount,
    BadBinSigma,  // %1 the bin
};

LocalText exportMessage(ExportMessage message, std::vector<std::string> values = {});

}  // namespace kestrel
