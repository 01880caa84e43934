#pragma once
#include <QString>

#include "decay/decay_export.h"

// The export files' words in the program's language, for the window and the command line alike.
namespace kestrel {

// "Geant4 / GATE GPS マクロ": a format as a save dialog lists it.
QString exportFormatTitle(const ExportFormat& format);

// Why an export file was not written: the export's own reason (a LocalText of exports/) or the
// writer's (common/file_writing.h).
QString spectrumFileFailureText(const SpectrumFileResult& result);

}  // namespace kestrel
