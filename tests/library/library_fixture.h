#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "data/nuclide_data.h"

namespace kestrel::testing {

// A few data sets in the data file's own format, cut and simplified from the evaluated data.
inline const char* const kLibraryFixture = R"(# source test fixture
N 1-n 0 1 0 B- 1 613.9 100 301.37 613.9 s
U 0.6 0 0 0
B 782.347 100 A 301.37 0.0004 0 0.2
N 9-Li 3 9 0 B- 4 0.1783 100 - 178.3 ms
U 0.0004 - - 0
B 13606 49.2 A 6000 - 0.9 -
B 11810 40 A 5000 - - -
B 3 10.8 A 1 - - -
N 90-Sr 38 90 0 B- 39 9.117058e+08 100 195.7 28.91 y
U 9.5e+05 0 0 0
B 545.9 100 1U 195.7 1.4 0 0.5
N 90-Y 39 90 0 B- 40 230580 100 932.314 64.05 h
U 1.8e+02 0 0 0
B 2278.5 99.99 1U 932.4 1.6 0.0014 0.73
B 517.76 0.0115 1U 184.59 1.6 0.0014 0.61
N 90m-Y 39 90 682.01 B- 40 11484 0.0018 0.00416352 3.19 h
U 36 - 0 0.11
B 641.51 0.0018 1U 231.33 1.6 0.0002 0.62
N 99-Tc 43 99 0 B- 44 6.65725e+12 100 - 211100 y
U - 0 0 0
B 293.8 99.998 2NU - 1 - -
N 99m-Tc 43 99 142.6836 B- 44 21625.92 0.0037 0.00420486 6.0072 h
U 3.2 - 0 0.16
B 436.2 0.0037 2NU 113.6 - - -
N 134-Cs 55 134 0 B- 56 6.512815e+07 99.9997 - 2.0652 y
U - 0 0 0
B 658 70.2 A 210 - - -
N 134-Cs 55 134 0 B+ 54 6.512815e+07 0.0003 - 2.0652 y
U - 0 0 -
S no-branches
N 137-Cs 55 137 0 B- 56 9.486029e+08 100 187.145 30.08 y
U 2.8e+06 0 0 0
B 1176 5.3 2NU 416.26 1 0.2 0.08
B 892.13 0.00058 2U 334.65 0.2 8e-05 0.08
B 514.03 94.7 1U 174.32 0.23 0.2 0.06
E N+ 661.5 0.0748 0.00018 -
E M 660.64 0.2996 0.0007 -
E L 656.04 1.402 0.0033 -
E K 624.22 7.787 0.018 -
G 661.657 85.1 0.2
A KLL 26.06 0.517 0.0012
X Ka1 32.19 3.689 0.0087
S branch-no-intensity 283
N 140-Ba 56 140 0 B- 57 1101833 100 - 12.7527 d
U - 0 0 0
B 1020 24 1NU 320 - - -
N 140-La 57 140 0 B- 58 145026 100 - 1.67855 d
U - 0 0 0
B 1240 11 A 400 - - -
)";

inline NuclideTable parsedTable(const std::string& text)
{
    auto parsed = parseNuclideTable(text);
    if (auto* error = std::get_if<NuclideTableError>(&parsed))
        ADD_FAILURE() << "line " << error->line << ": " << error->reason;
    return std::holds_alternative<NuclideTable>(parsed) ? std::get<NuclideTable>(std::move(parsed)) : NuclideTable{};
}

inline NuclideTable fixtureTable() { return parsedTable(kLibraryFixture); }

// The program's own data file, as it is committed.
inline NuclideTable realTable()
{
    std::ifstream in(KESTREL_NUCLIDE_DATA_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return parsedTable(text.str());
}

inline const EvaluatedNuclide* named(const NuclideTable& table, const std::string& name,
                                     DecayMode mode = DecayMode::BetaMinus)
{
    for (const auto& n : table.nuclides)
        if (n.name == name && n.mode == mode) return &n;
    ADD_FAILURE() << name << " is not in the table";
    return nullptr;
}

}  // namespace kestrel::testing
