#include "results/decay_numbers.h"

#include <QCoreApplication>

#include "common/translated_text.h"
#include "decay/decay_uncertainty.h"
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

// A number's 1σ as its third column: two significant figures, "some inputs only" where part of
// what moves it has no uncertainty in the data, and words rather than a ±0 where none has one.
QString sigmaText(const Sigma& sigma)
{
    if (!sigma.known()) return DecayNumbers::tr("不確かさのデータなし");
    // Nothing uncertain moves it: none of it emitted, or one branch taking every decay.
    if (sigma.value == 0.0 && sigma.complete) return DecayNumbers::tr("±0 (厳密)");
    const QString value = QString::number(sigma.value, 'g', 2);
    return sigma.complete ? DecayNumbers::tr("±%1").arg(value) : DecayNumbers::tr("±%1 (一部の入力のみ)").arg(value);
}

// A cell of the branch table: the number, with its 1σ where the data give one.
QString withSigma(double value, const Sigma& sigma)
{
    if (!sigma.known()) return number(value);
    return DecayNumbers::tr("%1 ±%2").arg(number(value), QString::number(sigma.value, 'g', 2));
}

constexpr std::size_t kindIndex(LineKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

std::vector<NumberRow> decayNumberRows(const DecayReport& report) { return decayNumberRows(report, decaySigmas(report.decay)); }

std::vector<NumberRow> decayNumberRows(const DecayReport& report, const DecaySigmas& sigmas)
{
    const DecaySummary& s = report.summary;
    const bool minus = !report.positrons();
    const DecayModel& decay = report.decay;
    const DecayComparison comparison = compareWithEvaluation(report);
    // A typed sheet states no share; the library's data says what it covers.
    const double covered = std::isfinite(decay.coveredPercent) ? decay.coveredPercent : 100.0;
    const Sigma noneGiven{};  // what the data carry no uncertainty of
    // The difference moves with the computed number; the evaluated one's uncertainty is not carried.
    Sigma difference = noneGiven;
    if (std::isfinite(comparison.differencePercent) && sigmas.betaEnergyKeVPerDecay.known())
        difference = {100.0 * sigmas.betaEnergyKeVPerDecay.value / comparison.evaluatedBetaKeVPerDecay, false};
    const bool evaluated = std::isfinite(comparison.evaluatedBetaKeVPerDecay);
    return {
        {DecayNumbers::tr("核種"), text(decay.name), {}},
        {minus ? DecayNumbers::tr("β線エネルギー / 崩壊 (keV, 計算値)") : DecayNumbers::tr("β+線エネルギー / 崩壊 (keV, 計算値)"),
         number(s.betaEnergyKeVPerDecay), sigmaText(sigmas.betaEnergyKeVPerDecay)},
        {minus ? DecayNumbers::tr("β線平均エネルギー (keV, 計算値)") : DecayNumbers::tr("β+線平均エネルギー (keV, 計算値)"),
         number(s.meanPerBetaKeV), sigmaText(sigmas.meanPerBetaKeV)},
        {DecayNumbers::tr("内部転換電子エネルギー / 崩壊 (keV)"), number(s.conversionEnergyKeVPerDecay),
         sigmaText(sigmas.lineEnergyKeVPerDecay[kindIndex(LineKind::Conversion)])},
        {minus ? DecayNumbers::tr("電子数 / 崩壊") : DecayNumbers::tr("陽電子・電子数 / 崩壊"), number(report.electronsPerDecay()),
         sigmaText(sigmas.particlesPerDecay)},
        {minus ? DecayNumbers::tr("全電子エネルギー / 崩壊 (keV)") : DecayNumbers::tr("陽電子・電子エネルギー / 崩壊 (keV)"),
         number(report.electronEnergyKeVPerDecay()), sigmaText(sigmas.energyKeVPerDecay)},
        {DecayNumbers::tr("オージェ電子数 / 崩壊"), number(report.of(LineKind::Auger).perDecay),
         sigmaText(sigmas.linesPerDecay[kindIndex(LineKind::Auger)])},
        {DecayNumbers::tr("オージェ電子エネルギー / 崩壊 (keV)"), number(report.of(LineKind::Auger).energyKeVPerDecay),
         sigmaText(sigmas.lineEnergyKeVPerDecay[kindIndex(LineKind::Auger)])},
        {DecayNumbers::tr("X線・γ線エネルギー / 崩壊 (keV)"), number(report.photonEnergyKeVPerDecay()),
         sigmaText(sigmas.photonEnergyKeVPerDecay)},
        {DecayNumbers::tr("データが扱う崩壊の割合 (%)"), number(covered), sigmaText(noneGiven)},
        {minus ? DecayNumbers::tr("β線エネルギー / 崩壊 (keV, 評価済み ENSDF)")
               : DecayNumbers::tr("β+線エネルギー / 崩壊 (keV, 評価済み ENSDF)"),
         orNone(comparison.evaluatedBetaKeVPerDecay), evaluated ? sigmaText(noneGiven) : QString()},
        {DecayNumbers::tr("計算値と評価済みの差 (%)"), orNone(comparison.differencePercent),
         evaluated ? sigmaText(difference) : QString()},
        {DecayNumbers::tr("差の理由"), reasonsText(comparison.reasons, nullptr), {}},
    };
}

QStringList branchTableHeader()
{
    return {DecayNumbers::tr("端点エネルギー (keV)"), DecayNumbers::tr("放出割合 (%)"), DecayNumbers::tr("シェイプ"),
            DecayNumbers::tr("シェイプの出典"), DecayNumbers::tr("平均 (keV, 計算値)"),
            DecayNumbers::tr("平均 (keV, 評価済み ENSDF)"), DecayNumbers::tr("差 (%)"),
            DecayNumbers::tr("評価済みの型"), DecayNumbers::tr("差の理由")};
}

std::vector<QStringList> branchTableRows(const DecayReport& report) { return branchTableRows(report, decaySigmas(report.decay)); }

std::vector<QStringList> branchTableRows(const DecayReport& report, const DecaySigmas& sigmas)
{
    std::vector<QStringList> rows;
    const DecayComparison comparison = compareWithEvaluation(report);
    for (std::size_t i = 0; i < report.decay.branches.size(); ++i) {
        const DecayBranch& b = report.decay.branches[i];
        const BranchComparison& c = comparison.branches[i];
        // The ratio's σ in the table's unit, % of decays.
        Sigma ratio = sigmas.branchPerDecay[i];
        ratio.value *= 100.0;
        rows.push_back({withSigma(report.summary.branches[i].endpointKeV, sigmas.branchEndpointKeV[i]),
                        withSigma(b.ratioPercent, ratio), shapeText(b.shape), shapeSourceText(b.shape),
                        withSigma(report.summary.branches[i].meanKeV, sigmas.branchMeanKeV[i]), orNone(c.evaluatedKeV),
                        orNone(c.differencePercent), c.evaluatedType.empty() ? DecayNumbers::tr("—") : text(c.evaluatedType),
                        reasonsText(c.reasons, &b)});
    }
    return rows;
}

QString numberRowText(const NumberRow& row)
{
    return row.sigma.isEmpty() ? row.label + '\t' + row.value : row.label + '\t' + row.value + '\t' + row.sigma;
}

QString decayNumbersText(const DecayReport& report)
{
    const DecaySigmas sigmas = decaySigmas(report.decay);
    QString out;
    for (const NumberRow& row : decayNumberRows(report, sigmas)) out += numberRowText(row) + '\n';
    out += '\n';
    out += branchTableHeader().join('\t') + '\n';
    for (const QStringList& row : branchTableRows(report, sigmas)) out += row.join('\t') + '\n';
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
