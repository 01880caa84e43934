#include "results/decay_numbers.h"

#include <QCoreApplication>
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

}  // namespace

std::vector<NumberRow> decayNumberRows(const DecayReport& report)
{
    const DecaySummary& s = report.summary;
    const bool minus = !report.positrons();
    const DecayModel& decay = report.decay;
    // A typed sheet states no share; the library's data says what it covers.
    const double covered = std::isfinite(decay.coveredPercent) ? decay.coveredPercent : 100.0;
    return {
        {DecayNumbers::tr("核種"), text(decay.name)},
        {minus ? DecayNumbers::tr("β線エネルギー / 崩壊 (keV)") : DecayNumbers::tr("β+線エネルギー / 崩壊 (keV)"),
         number(s.betaEnergyKeVPerDecay)},
        {minus ? DecayNumbers::tr("β線平均エネルギー (keV)") : DecayNumbers::tr("β+線平均エネルギー (keV)"),
         number(s.meanPerBetaKeV)},
        {DecayNumbers::tr("内部転換電子エネルギー / 崩壊 (keV)"), number(s.conversionEnergyKeVPerDecay)},
        {minus ? DecayNumbers::tr("電子数 / 崩壊") : DecayNumbers::tr("陽電子・電子数 / 崩壊"), number(report.electronsPerDecay())},
        {minus ? DecayNumbers::tr("全電子エネルギー / 崩壊 (keV)") : DecayNumbers::tr("陽電子・電子エネルギー / 崩壊 (keV)"),
         number(report.electronEnergyKeVPerDecay())},
        {DecayNumbers::tr("オージェ電子数 / 崩壊"), number(report.of(LineKind::Auger).perDecay)},
        {DecayNumbers::tr("オージェ電子エネルギー / 崩壊 (keV)"), number(report.of(LineKind::Auger).energyKeVPerDecay)},
        {DecayNumbers::tr("X線・γ線エネルギー / 崩壊 (keV)"), number(report.photonEnergyKeVPerDecay())},
        {DecayNumbers::tr("データが扱う崩壊の割合 (%)"), number(covered)},
    };
}

QStringList branchTableHeader()
{
    return {DecayNumbers::tr("端点エネルギー (keV)"), DecayNumbers::tr("放出割合 (%)"), DecayNumbers::tr("シェイプ"),
            DecayNumbers::tr("シェイプの出典"), DecayNumbers::tr("平均エネルギー (keV)")};
}

std::vector<QStringList> branchTableRows(const DecayReport& report)
{
    std::vector<QStringList> rows;
    for (std::size_t i = 0; i < report.decay.branches.size(); ++i) {
        const DecayBranch& b = report.decay.branches[i];
        rows.push_back({number(report.summary.branches[i].endpointKeV), number(b.ratioPercent), shapeText(b.shape),
                        shapeSourceText(b.shape), number(report.summary.branches[i].meanKeV)});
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
