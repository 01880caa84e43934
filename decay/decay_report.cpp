#include "decay/decay_report.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

LocalText reportText(const char* source, std::vector<std::string> values = {})
{
    return {"DecayReport", source, std::move(values)};
}

std::string numberText(double value)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

// Below this an end point gives nothing the 1 keV-and-up spectrum, its bins or its mean can hold.
constexpr double kSmallestEndpointMeV = 1e-6;

}  // namespace

LocalText nonFiniteResultText()
{
    return reportText(QT_TRANSLATE_NOOP("DecayReport", "計算結果に有限でない数値があります。データ (シェイプファクターの係数など) を確かめて下さい"));
}

std::optional<LocalText> decayFault(const DecayModel& decay)
{
    for (std::size_t i = 0; i < decay.branches.size(); ++i) {
        const DecayBranch& b = decay.branches[i];
        if (b.ratioPercent < 0.0)
            return reportText(QT_TRANSLATE_NOOP("DecayReport", "β線 %1 本目の放出割合 %2 % が負のため、崩壊あたりの数値になりません"),
                              {std::to_string(i + 1), numberText(b.ratioPercent)});
        if (b.endpointMeV > 0.0 && b.endpointMeV < kSmallestEndpointMeV && b.ratioPercent != 0.0)
            return reportText(QT_TRANSLATE_NOOP("DecayReport", "β線 %1 本目の端点エネルギー %2 MeV は 1 eV より小さく、スペクトルになりません"),
                              {std::to_string(i + 1), numberText(b.endpointMeV)});
    }
    for (std::size_t i = 0; i < decay.lines.size(); ++i)
        if (decay.lines[i].ratioPercent < 0.0)
            return reportText(QT_TRANSLATE_NOOP("DecayReport", "%1 本目の線の放出割合 %2 % が負のため、崩壊あたりの数値になりません"),
                              {std::to_string(i + 1), numberText(decay.lines[i].ratioPercent)});
    return std::nullopt;
}

std::optional<LocalText> decayNumbersFault(const DecayReport& report)
{
    if (auto fault = decayFault(report.decay)) return fault;
    const DecaySummary& s = report.summary;
    bool finite = true;
    for (double value : {s.betaParticlesPerDecay, s.betaEnergyKeVPerDecay, s.meanPerBetaKeV, s.conversionElectronsPerDecay,
                         s.conversionEnergyKeVPerDecay, s.particlesPerDecay, s.energyKeVPerDecay})
        finite = finite && std::isfinite(value);
    for (const BranchSummary& b : s.branches) finite = finite && std::isfinite(b.meanKeV);
    if (!finite) return nonFiniteResultText();
    return std::nullopt;
}

DecayReport reportOf(DecayModel decay)
{
    DecayReport report;
    DecayScheme scheme = electronScheme(decay);
    // The solver's summary counts its lines as conversion electrons: give it those alone.
    scheme.lines.clear();
    for (const DecayLine& line : decay.lines) {
        LineTotals& totals = report.lines[static_cast<std::size_t>(line.kind)];
        totals.perDecay += line.ratioPercent / 100.0;
        totals.energyKeVPerDecay += line.ratioPercent / 100.0 * line.energyMeV * 1000.0;
        if (line.kind == LineKind::Conversion) scheme.lines.push_back({line.energyMeV, line.ratioPercent});
    }
    report.summary = summariseDecay(scheme);
    report.decay = std::move(decay);
    return report;
}

namespace {

// Within this of 100 % a data set is the whole decay (the evaluation's rounding).
constexpr double kWholeDecayPercent = 99.99;

bool covers(const DecayModel& decay)
{
    return !decay.fromLibrary() || !std::isfinite(decay.coveredPercent) || decay.coveredPercent >= kWholeDecayPercent;
}

// "99m-Tc": an isomer, whose other decays are mostly its isomeric transition.
bool isIsomer(const std::string& name)
{
    const auto dash = name.find('-');
    return dash != std::string::npos && dash > 0 && name[dash - 1] == 'm';
}

std::string shareText(double percent)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2g", percent);
    if (percent >= 1.0) std::snprintf(buffer, sizeof buffer, "%.3g", percent);
    return buffer;
}

}  // namespace

std::optional<LocalText> coverageText(const DecayModel& decay)
{
    if (covers(decay)) return std::nullopt;
    const std::vector<std::string> values{decay.dataSet, shareText(decay.coveredPercent), decayModeCode(decay.mode)};
    if (isIsomer(decay.dataSet))
        return reportText(QT_TRANSLATE_NOOP("DecayReport",
                                            "データが扱うのは %1 の崩壊の %2 % (%3 分岐) だけです。残りの核異性体転移は同梱の評価済みデータにありません。"),
                          values);
    return reportText(QT_TRANSLATE_NOOP("DecayReport",
                                        "データが扱うのは %1 の崩壊の %2 % (%3 分岐) だけです。残りの崩壊はこの計算に入っていません。"),
                      values);
}

std::string coverageNote(const DecayModel& decay)
{
    if (covers(decay)) return {};
    const std::string covered = "the data covers " + shareText(decay.coveredPercent) + " % of the decays of " +
        decay.dataSet + ", its " + decayModeCode(decay.mode) + " branch; ";
    return covered + (isIsomer(decay.dataSet) ? "its isomeric transition is not in the evaluated data shipped"
                                              : "its other decays are not in this calculation");
}

std::optional<LocalText> physicsChoicesText(const PhysicsChoices& choices)
{
    if (choices.isDefault()) return std::nullopt;
    const bool evaluation = choices.shapes == ShapePolicy::Evaluation;
    if (evaluation && !choices.exchange)
        return reportText(QT_TRANSLATE_NOOP("DecayReport", "計算の設定: シェイプは評価済みデータと同じ、原子の交換効果なし"));
    if (evaluation) return reportText(QT_TRANSLATE_NOOP("DecayReport", "計算の設定: シェイプは評価済みデータと同じ"));
    return reportText(QT_TRANSLATE_NOOP("DecayReport", "計算の設定: 原子の交換効果なし"));
}

}  // namespace kestrel
