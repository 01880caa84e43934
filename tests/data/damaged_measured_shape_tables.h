#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "data/damaged_nuclide_files.h"

// Damaged copies of the shipped measured shape table, each with the line and reason every reader
// must refuse it with (the table's reader, and sub_Kestrel, which exits with them).
namespace kestrel::testing {

struct DamagedMeasuredShapeTable {
    const char* what;
    std::string text;
    int line;  // 1-based
    const char* reason;
};

inline std::vector<DamagedMeasuredShapeTable> damagedMeasuredShapeTables(const std::string& shipped) {
    const std::size_t technetium = shipped.find("\n99-Tc |") + 1;
    const std::size_t bismuth = shipped.find("\n210-Bi |") + 1;
    const std::string technetiumRow = shipped.substr(technetium, shipped.find('\n', technetium) + 1 - technetium);
    std::vector<DamagedMeasuredShapeTable> tables;
    // The Tc-99 row with `from` replaced by `to` (its first occurrence in the row).
    const auto inTechnetium = [&](const char* what, const std::string& from, const std::string& to,
                                  const char* reason) {
        std::string row = technetiumRow;
        row.replace(row.find(from), from.size(), to);
        std::string text = shipped;
        text.replace(technetium, technetiumRow.size(), row);
        tables.push_back({what, std::move(text), lineAt(shipped, technetium), reason});
    };
    inTechnetium("a field lost", " | FIT |", " |", "14 fields");
    inTechnetium("Z not whole", "| 43 |", "| 43.0 |", "Z or A is not a whole number");
    inTechnetium("Z beyond the tables", "| 43 |", "| 143 |", "outside the nuclei");
    inTechnetium("electron capture", "| B- |", "| EC |", "neither B- nor B+");
    inTechnetium("no end point", "| 295.82 |", "| - |", "end point");
    inTechnetium("an end point above 6 MeV", "| 295.82 |", "| 6100 |", "end point");
    inTechnetium("a negative level", "| 0 | 2NU", "| -1 | 2NU", "daughter level");
    inTechnetium("an unknown form", "| PQ |", "| PQR |", "form is none of");
    inTechnetium("a key of another form", "q2=1 ", "k1=1 ", "does not belong to the form");
    inTechnetium("a key twice", "q2=1 ", "q2=1 q2=2 ", "given twice");
    inTechnetium("no value", "q2=1 ", "q2= ", "not a finite number");
    inTechnetium("a value of nan", "q2=1 ", "q2=nan ", "not a finite number");
    inTechnetium("no key=value", "q2=1 ", "q2 ", "not key=value");
    inTechnetium("nothing but zeros", "q2=1 p2=0.6527", "q2=0 p2=0", "no coefficient other than 0");
    inTechnetium("a negative PQ term", "p2=0.6527", "p2=-0.6527", "negative");
    inTechnetium("1/E", "| PQ | q2=1 p2=0.6527", "| POLY_E | k-1=1 k0=1", "does not belong to the form");
    inTechnetium("a polynomial below 0 within the branch", "| PQ | q2=1 p2=0.6527", "| POLY_E | k0=1 k1=-4",
                 "not positive");
    inTechnetium("a polynomial below 0 just past the end point", "| PQ | q2=1 p2=0.6527", "| POLY_E | k0=0.2965 k1=-1",
                 "not positive");
    inTechnetium("two numbers for the check", "| 220 30 ", "| 220 ", "three numbers");
    inTechnetium("a check beyond the end point", "| 220 30 ", "| 300 30 ", "outside 0 to the end point");
    inTechnetium("an unknown status", "| FIT |", "| GUESS |", "status");
    inTechnetium("no reference", "| Paulsen et al., arXiv:2309.14014 (2023); Phys. Rev. C 110, 055503 (2024) |", "| |",
                 "reference");
    // A typo the other checks pass: the row's own check value catches it (Bi-210's mean would move
    // from 313.9 to 402.4 keV).
    inTechnetium("a digit changed in a coefficient", "p2=0.6527", "p2=0.6627", "check value");
    inTechnetium("a digit changed in the check value", "2.017239118", "2.018239118", "check value");
    // A coefficient's published 1σ: digits in parentheses after a plain decimal, above 0, and small
    // enough that the factor moved by it stays a factor.
    inTechnetium("an uncertainty with a point", "p2=0.6527(66)", "p2=0.6527(6.6)", "digits in parentheses");
    inTechnetium("an uncertainty not closed", "p2=0.6527(66)", "p2=0.6527(66", "digits in parentheses");
    inTechnetium("an uncertainty after an exponent", "p2=0.6527(66)", "p2=6.527e-1(66)", "plain decimal");
    inTechnetium("an uncertainty of 0", "p2=0.6527(66)", "p2=0.6527(0)", "not above 0");
    inTechnetium("an uncertainty that takes a PQ term below 0", "p2=0.6527(66)", "p2=0.6527(9000)",
                 "moved by its uncertainty");
    {
        std::string text = shipped;
        const std::string bismuthRow = shipped.substr(bismuth, shipped.find('\n', bismuth) + 1 - bismuth);
        std::string row = bismuthRow;
        row.replace(row.find("k2=0.0523"), 9, "k2=0.0623");
        text.replace(bismuth, bismuthRow.size(), row);
        tables.push_back({"a digit changed in Bi-210's coefficient", std::move(text), lineAt(shipped, bismuth),
                          "check value"});
    }
    {
        // k1 -0.4363 +- 0.2: the factor falls below 0 within the branch.
        std::string text = shipped;
        const std::string bismuthRow = shipped.substr(bismuth, shipped.find('\n', bismuth) + 1 - bismuth);
        std::string row = bismuthRow;
        row.replace(row.find("k1=-0.4363(37)"), 14, "k1=-0.4363(2000)");
        text.replace(bismuth, bismuthRow.size(), row);
        tables.push_back({"an uncertainty that turns Bi-210's factor", std::move(text), lineAt(shipped, bismuth),
                          "moved by its uncertainty"});
    }
    {
        std::string text = shipped;
        const std::string again =
            "99-Tc | 43 | 99 | B- | 297.5 |" + technetiumRow.substr(technetiumRow.find("| 0 |") + 1);
        text.insert(bismuth, again);
        tables.push_back({"a second row for Tc-99's branch", std::move(text), lineAt(shipped, bismuth), "second row"});
    }
    tables.push_back(
        {"the last row cut off", shipped.substr(0, shipped.size() - 5), lineAt(shipped, bismuth), "cut off"});
    {
        std::string text = shipped.substr(0, technetium);
        const int line = lineAt(text, text.size());
        tables.push_back({"no row", std::move(text), line, "no row"});
    }
    return tables;
}

}  // namespace kestrel::testing
