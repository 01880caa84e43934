#include "decay/decay_model.h"

namespace kestrel {

DecayScheme electronScheme(const DecayModel& decay)
{
    DecayScheme scheme;
    scheme.transition = decay.transition;
    scheme.physics.exchange = decay.choices.exchange;
    for (const DecayBranch& b : decay.branches) {
        BetaBranch branch{b.endpointMeV, b.ratioPercent, b.shape.shape};
        if (b.shape.measured) branch.measured = b.shape.measured->factor;
        // A shape not yet recognised (nucleus unset) computes with the sheet's nucleus.
        if (b.shape.nucleus.parentZ != 0 && !(b.shape.nucleus == decay.transition)) branch.nucleus = b.shape.nucleus;
        scheme.branches.push_back(branch);
    }
    for (const DecayLine& line : decay.lines)
        if (emitsElectron(line.kind)) scheme.lines.push_back({line.energyMeV, line.ratioPercent});
    return scheme;
}

std::vector<RecognisedBranch> branchShapes(const DecayModel& decay)
{
    std::vector<RecognisedBranch> shapes;
    for (const DecayBranch& b : decay.branches) shapes.push_back(b.shape);
    return shapes;
}

}  // namespace kestrel
