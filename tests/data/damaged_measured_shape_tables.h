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
    inTechnetium("a field lost", " | FIT |", " |", "14 の項目");
    inTechnetium("Z not whole", "| 43 |", "| 43.0 |", "Z か A が整数ではありません");
    inTechnetium("Z beyond the tables", "| 43 |", "| 143 |", "計算できる原子核の範囲外");
    inTechnetium("electron capture", "| B- |", "| EC |", "B- でも B+ でもありません");
    inTechnetium("no end point", "| 295.82 |", "| - |", "端点エネルギーが 0 keV より大きく");
    inTechnetium("an end point above 6 MeV", "| 295.82 |", "| 6100 |", "端点エネルギーが 0 keV より大きく");
    inTechnetium("a negative level", "| 0 | 2NU", "| -1 | 2NU", "娘核の準位");
    inTechnetium("an unknown form", "| PQ |", "| PQR |", "式が POLY_E, POLY_W, PQ のどれでもありません");
    inTechnetium("a key of another form", "q2=1 ", "k1=1 ", "その式のものではありません");
    inTechnetium("a key twice", "q2=1 ", "q2=1 q2=2 ", "2 度あります");
    inTechnetium("no value", "q2=1 ", "q2= ", "有限の数ではありません");
    inTechnetium("a value of nan", "q2=1 ", "q2=nan ", "有限の数ではありません");
    inTechnetium("no key=value", "q2=1 ", "q2 ", "key=value の形ではありません");
    inTechnetium("nothing but zeros", "q2=1 p2=0.6527", "q2=0 p2=0", "0 でない係数がありません");
    inTechnetium("a negative PQ term", "p2=0.6527", "p2=-0.6527", "負です");
    inTechnetium("1/E", "| PQ | q2=1 p2=0.6527", "| POLY_E | k-1=1 k0=1", "その式のものではありません");
    inTechnetium("a polynomial below 0 within the branch", "| PQ | q2=1 p2=0.6527", "| POLY_E | k0=1 k1=-4",
                 "0 から端点まで正ではありません");
    inTechnetium("a polynomial below 0 just past the end point", "| PQ | q2=1 p2=0.6527", "| POLY_E | k0=0.2965 k1=-1",
                 "0 から端点まで正ではありません");
    inTechnetium("two numbers for the check", "| 220 30 ", "| 220 ", "3 つの数値ではありません");
    inTechnetium("a check beyond the end point", "| 220 30 ", "| 300 30 ", "0 から端点までの範囲外");
    inTechnetium("an unknown status", "| FIT |", "| GUESS |", "状態が");
    inTechnetium("no reference", "| Paulsen et al., arXiv:2309.14014 (2023); Phys. Rev. C 110, 055503 (2024) |", "| |",
                 "文献かその中の箇所がありません");
    // A typo the other checks pass: the row's own check value catches it (Bi-210's mean would move
    // from 313.9 to 402.4 keV).
    inTechnetium("a digit changed in a coefficient", "p2=0.6527", "p2=0.6627", "行の検査値を与えません");
    inTechnetium("a digit changed in the check value", "2.017239118", "2.018239118", "行の検査値を与えません");
    // A coefficient's published 1σ: digits in parentheses after a plain decimal, above 0, and small
    // enough that the factor moved by it stays a factor.
    inTechnetium("an uncertainty with a point", "p2=0.6527(66)", "p2=0.6527(6.6)", "末尾の括弧内の数字");
    inTechnetium("an uncertainty not closed", "p2=0.6527(66)", "p2=0.6527(66", "末尾の括弧内の数字");
    inTechnetium("an uncertainty after an exponent", "p2=0.6527(66)", "p2=6.527e-1(66)", "指数なしの小数");
    inTechnetium("an uncertainty of 0", "p2=0.6527(66)", "p2=0.6527(0)", "0 より大きくありません");
    inTechnetium("an uncertainty that takes a PQ term below 0", "p2=0.6527(66)", "p2=0.6527(9000)",
                 "不確かさだけ動かすと");
    {
        std::string text = shipped;
        const std::string bismuthRow = shipped.substr(bismuth, shipped.find('\n', bismuth) + 1 - bismuth);
        std::string row = bismuthRow;
        row.replace(row.find("k2=0.0523"), 9, "k2=0.0623");
        text.replace(bismuth, bismuthRow.size(), row);
        tables.push_back({"a digit changed in Bi-210's coefficient", std::move(text), lineAt(shipped, bismuth),
                          "行の検査値を与えません"});
    }
    {
        // k1 -0.4363 +- 0.2: the factor falls below 0 within the branch.
        std::string text = shipped;
        const std::string bismuthRow = shipped.substr(bismuth, shipped.find('\n', bismuth) + 1 - bismuth);
        std::string row = bismuthRow;
        row.replace(row.find("k1=-0.4363(37)"), 14, "k1=-0.4363(2000)");
        text.replace(bismuth, bismuthRow.size(), row);
        tables.push_back({"an uncertainty that turns Bi-210's factor", std::move(text), lineAt(shipped, bismuth),
                          "不確かさだけ動かすと"});
    }
    {
        std::string text = shipped;
        const std::string again =
            "99-Tc | 43 | 99 | B- | 297.5 |" + technetiumRow.substr(technetiumRow.find("| 0 |") + 1);
        text.insert(bismuth, again);
        tables.push_back({"a second row for Tc-99's branch", std::move(text), lineAt(shipped, bismuth), "同じ分岐の行がもう 1 つあります"});
    }
    tables.push_back(
        {"the last row cut off", shipped.substr(0, shipped.size() - 5), lineAt(shipped, bismuth), "途中で切れています"});
    {
        std::string text = shipped.substr(0, technetium);
        const int line = lineAt(text, text.size());
        tables.push_back({"no row", std::move(text), line, "表に行がありません"});
    }
    return tables;
}

}  // namespace kestrel::testing
