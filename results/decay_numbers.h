#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "decay/decay_report.h"
#include "decay/decay_uncertainty.h"

// The words and numbers of a decay report as users read, copy and paste them: one function for
// the results panel, its copy to the clipboard, the status line and the command line's summary.
namespace kestrel {

struct NumberRow {
    QString label;
    QString value;
    QString sigma;  // "±0.42", "±0.42 (some inputs only)", "no uncertainty given"; empty beside words
};

// The rows, in this order: name, β energy per decay, mean per β particle, conversion-electron
// energy per decay, electrons (for β+ positrons and electrons; Auger electrons included) per decay,
// their energy per decay; then Auger electrons per decay and their energy, X-ray and γ energy per
// decay, and the share of the nuclide's decays the data covers (100 for a typed sheet); then the
// evaluation beside them: the evaluated β energy per decay (ENSDF; "—" where the data gives none),
// the difference of the computed one from it (%) and its reasons in words. Scripts read the first
// six by their place.
// Each number's 1σ beside it (decaySigmas); the second form spares computing them twice.
std::vector<NumberRow> decayNumberRows(const DecayReport& report);
std::vector<NumberRow> decayNumberRows(const DecayReport& report, const DecaySigmas& sigmas);
inline constexpr int kDecayNumberRowCount = 13;

// "label<TAB>value<TAB>±σ", without the third column beside words: one row of the copy and of
// the command line's summary.
QString numberRowText(const NumberRow& row);

// The branch table: its header, then one row per branch (end point keV, ratio %, shape, where the
// shape came from, mean keV computed, mean keV evaluated, their difference %, the evaluation's type,
// the reasons of the difference).
QStringList branchTableHeader();
// The column of branchTableHeader() that names where a branch's shape came from.
inline constexpr int kBranchShapeSourceColumn = 3;
// The column that says why the computed mean differs from the evaluated one.
inline constexpr int kBranchReasonColumn = 8;
// End point, ratio and computed mean carry " ±σ" where the data give one.
std::vector<QStringList> branchTableRows(const DecayReport& report);
std::vector<QStringList> branchTableRows(const DecayReport& report, const DecaySigmas& sigmas);

// The rows as "label<TAB>number<TAB>±σ" lines (words without the third column), an empty line, the branch table with its header, tab
// separated: what pastes into a spreadsheet.
QString decayNumbersText(const DecayReport& report);

// The status line's short summary ("β平均 178.3 keV　電子数/崩壊 1.096").
QString decayStatusText(const DecayReport& report);

// "1U", "許容", "実測シェイプファクター" …, and where it came from: "評価済みデータ (137-Cs)",
// "シートの指定", "既定", a measured factor's reference.
QString shapeText(const RecognisedBranch& branch);
QString shapeSourceText(const RecognisedBranch& branch);

}  // namespace kestrel
