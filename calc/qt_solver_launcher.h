#pragma once
#include "seams.h"

namespace kestrel {

// Starts the solver detached with no arguments and no console streams: it runs on after
// this program ends and nothing it prints can block it or reach the user.
class QtSolverLauncher : public SolverLauncher {
public:
    bool startDetached(const QString& program, const QString& workingFolder) override;
};

}  // namespace kestrel
