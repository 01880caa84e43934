#include "results/decay_numbers.h"

#include <QCoreApplication>

#include "common/translated_text.h"
#include "decay/evaluation.h"
#include <cmath>

namespace kestrel {
namespace {

// Six significant figures: more than any input holds. Exponent form only below 1e-4 (a trace
// branch's particles per decay), which spreadsheets read as well.
QString number(double value) { return QString::number(value, 'g', 6); }

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The words of the panel, its copy and the status line, in the program's language.
struct DecayNumbers {
    Q_DECLARE_TR_FUNCTIONS(DecayNumbers)
};

// A number the data may not give: a dash where it does not.
QString orNone(double value) { return std::isfinite(value) ? number(value) : DecayNumbers::tr("—"); }

// The reasons of a difference, in words, for one branch (its measured factor named) or a decay
// (`branch` null: the branches' rows name them).
QString reasonsText(const std::vector<Difference>& reasons, const DecayBranch* branch)
{
    QStringList words;
    for (Difference reason : reasons) words << translated(differenceText(reason, branch));
    return words.isEmpty() ? DecayNumbers::tr("—") : words.join(DecayNumbers::tr("; "));
}

}  // namespace

std::vector<NumberRow> decayNumberRows(const DecayReport& report)
{
    const DecaySummary& s = report.summary;
    const bool minus = !report.positrons();
    const DecayModel& decay = report.decay;
    const DecayComparison comparison = compareWithEvaluation(report);
    // A typed sheet states no share; the library's data says what it covers.
    const double covered = std::isfinite(decay.coveredPercent) ? decay.coveredPercent : 100.0;
    return {
        {DecayNumbers::tr("核種"), text(decay.name)},
        {minus ? DecayNumbers::tr("β線エネルギー / 崩壊 (keV, 計算値)") : DecayNumbers::tr("β+線エネルギー / 崩壊 (keV, 計算値)"),
         number(s.betaEnergyKeVPerDecay)},
        {minus ? DecayNumbers::tr("β線平均エネルギー (keV, 計算値)") : DecayNumbers::tr("β+線平均エネルギー (keV, 計算値)"),
         number(s.meanPerBetaKeV)},
        {DecayNumbers::tr("内部転換電子エネルギー / 崩壊 (keV)"), number(s.conversionEnergyKeVPerDecay)},
        {minus ? DecayNumbers::tr("電子数 / 崩壊") : DecayNumbers::tr("陽電子・電子数 / 崩壊"), number(report.electronsPerDecay())},
        {minus ? DecayNumbers::tr("全電子エネルギー / 崩壊 (keV)") : DecayNumbers::tr("陽電子・電子エネルギー / 崩壊 (keV)"),
         number(report.electronEnergyKeVPerDecay())},
        {DecayNumbers::tr("オージェ電子数 / 崩壊"), number(report.of(LineKind::Auger).perDecay)},
        {DecayNumbers::tr("オージェ電子エネルギー / 崩壊 (keV)"), number(report.of(LineKind::Auger).energyKeVPerDecay)},
        {DecayNumbers::tr("X線・γ線エネルギー / 崩壊 (keV)"), number(report.photonEnergyKeVPerDecay())},
        {DecayNumbers::tr("データが扱う崩壊の割合 (%)"), number(covered)},
        {minus ? DecayNumbers::tr("β線エネルギー / 崩壊 (keV, 評価済み ENSDF)")
               : DecayNumbers::tr("β+線エネルギー / 崩壊 (keV, 評価済み ENSDF)"),
         orNone(comparison.evaluatedBetaKeVPerDecay)},
        {DecayNumbers::tr("計算値と評価済みの差 (%)"), orNone(comparison.differencePercent)},
        {DecayNumbers::tr("差の理由"), reasonsText(comparison.reasons, nullptr)},
    };
}

QStringList branchTableHeader()
{
    return {DecayNumbers::tr("端点エネルギー (keV)"), DecayNumbers::tr("放出割合 (%)"), DecayNumbers::tr("シェイプ"),
            DecayNumbers::tr("シェイプの出典"), DecayNumbers::tr("平均 (keV, 計算値)"),
            DecayNumbers::tr("平均 (keV, 評価済み ENSDF)"), DecayNumbers::tr("差 (%)"),
            DecayNumbers::tr("評価済みの型"), DecayNumbers::tr("差の理由")};
}

std::vector<QStringList> branchTableRows(const DecayReport& report)
{
    std::vector<QStringList> rows;
    const DecayComparison comparison = compareWithEvaluation(report);
    for (std::size_t i = 0; i < report.decay.branches.size(); ++i) {
        const DecayBranch& b = report.decay.branches[i];
        const BranchComparison& c = comparison.branches[i];
        rows.push_back({number(report.summary.branches[i].endpointKeV), number(b.ratioPercent), shapeText(b.shape),
                        shapeSourceText(b.shape), number(report.summary.branches[i].meanKeV), orNone(c.evaluatedKeV),
                        orNone(c.differencePercent), c.evaluatedType.empty() ? DecayNumbers::tr("—") : text(c.evaluatedType),
                        reasonsText(c.reasons, &b)});
    }
    return rows;
}

QString decayNumbersText(const DecayReport& report)
{
    QString out;
    for (const NumberRow& row : decayNumberRows(report)) out += row.label + '\t' + row.value + '\n';
    out += '\n';
    out += branchTableHeader().join('\t') + '\n';
    for (const QStringList& row : branchTableRows(report)) out += row.join('\t') + '\n';
    return out;
}

QString decayStatusText(const DecayReport& report)
{
    const DecaySummary& s = report.summary;
    const bool minus = !report.positrons();
    return DecayNumbers::tr("%1 %2 keV　%3 %4")
        .arg(minus ? DecayNumbers::tr("β平均") : DecayNumbers::tr("β+平均"))
        .arg(s.meanPerBetaKeV, 0, 'f', 1)
        .arg(minus ? DecayNumbers::tr("電子数/崩壊") : DecayNumbers::tr("陽電子・電子数/崩壊"))
        .arg(report.electronsPerDecay(), 0, 'f', 3);
}

QString shapeText(const RecognisedBranch& branch)
{
    if (branch.shape == BetaShape::Measured) return DecayNumbers::tr("実測シェイプファクター");
    return branch.shape == BetaShape::Allowed ? DecayNumbers::tr("許容") : QString::fromLatin1(shapeCode(branch.shape));
}

QString shapeSourceText(const RecognisedBranch& branch)
{
    // The measured factor's own source, whichever way it was chosen.
    if (branch.measured) return text(branch.measured->reference);
    switch (branch.source) {
    case ShapeSource::Table: {
        QString where = DecayNumbers::tr("評価済みデータ (%1)").arg(text(branch.nuclideName));
        return where;
    }
    case ShapeSource::File: return DecayNumbers::tr("シートの指定");
    case ShapeSource::Default: break;
    }
    return branch.fromDaughter ? DecayNumbers::tr("既定 (娘核種 %1)").arg(text(branch.nuclideName))
                               : DecayNumbers::tr("既定");
}

}  // namespace kestrel
