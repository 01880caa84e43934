#pragma once
#include <QString>

#include "calc/compute_sheet.h"
#include "common/program_state.h"
#include "common/seams.h"

namespace kestrel {

enum class ComputeOutcome {
    Refused,  // a sheet check refused; nothing written
    WriteFailed,  // "B2F.dat" could not be written; an earlier one is left as it was
    SolverNotStarted,  // "B2F.dat" written, but the solver was not found or would not start
    SolverFailed,  // the solver ended at once without writing the result; its reason was shown
    Started,  // the solver finished well or still runs; the caller disables Command1 and shows ResultNotice
};

// How long compute waits for the solver before promising the result anyway: it normally
// finishes in milliseconds, and a failure seen in that time is shown instead of the notice.
inline constexpr int kSolverWaitMs = 2000;

// The compute command from the sheet to the started solver. Every failure has been shown to
// the user as a warning when this returns; only Started leaves the notice to the caller.
// `extension`: what the library adds to a sheet it filled, or null.
ComputeOutcome runCompute(const Sheet& sheet, const SheetExtension* extension, ProgramState& state,
                          const QString& workingFolder, const QString& appDir, MessageBoxes& boxes, EventPump& pump,
                          SolverLauncher& launcher);

}  // namespace kestrel
