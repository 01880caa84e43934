#pragma once
#include <string>
#include <string_view>

#include "formats/input_sheet.h"
#include "solver/beta_emission.h"

// The result file: header values as read (Z, Zd, A, NB, NB "energy,ratio" lines, NC, NC
// "energy,ratio" lines), then 3000 lines "energy MeV,value" with energy 2k keV in MeV, then the
// sheet's extension as its input had it (sheet_extension.h), which the readers of the fields never
// reach. Numbers in shortest round-trip form with a period; LF line ends; no blank lines.
namespace kestrel {

std::string formatNumber(double value);

// "0.002", "0.01", ..., "6": the energy of point k (1-based) in MeV as formatNumber writes it.
std::string pointEnergyText(int point);

std::string formatResult(const InputSheet& sheet, const SpectrumPoints& points);

}  // namespace kestrel
