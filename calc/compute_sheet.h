#pragma once
#include <string>
#include <vector>

#include "translations/local_text.h"
#include "common/program_state.h"
#include "common/sheet.h"
#include "formats/sheet_extension.h"

namespace kestrel {

// The user-facing refusals of the compute command.
inline LocalText computeText(const char* source, std::vector<std::string> values = {})
{
    return {"ComputeSheet", source, std::move(values)};
}
inline const LocalText kMissingItemsMessage = computeText(QT_TRANSLATE_NOOP("ComputeSheet", "未入力項目があります"));
// Those of a limit state it from the contract (input_limits.h).
inline const LocalText kBetaEnergyLimitMessage = computeText(
    QT_TRANSLATE_NOOP("ComputeSheet", "β線エネルギーは %1 MeV 以下に制限されています。"), {limitText(kMaxEnergyMeV, 1)});
inline const LocalText kConversionEnergyLimitMessage =
    computeText(QT_TRANSLATE_NOOP("ComputeSheet", "内部転換電子のエネルギーは %1 MeV 以下に制限されています。"),
                {limitText(kMaxEnergyMeV, 1)});
inline const LocalText kBetaCountLimitMessage = computeText(
    QT_TRANSLATE_NOOP("ComputeSheet", "β線の本数は %1 本以下に制限されています。"), {std::to_string(kMaxBetaBranches)});
inline const LocalText kConversionCountLimitMessage =
    computeText(QT_TRANSLATE_NOOP("ComputeSheet", "内部転換電子の本数は %1 本以下に制限されています。"),
                {std::to_string(kMaxConversionLines)});
inline const LocalText kUnusableNameMessage =
    computeText(QT_TRANSLATE_NOOP("ComputeSheet", "この核種名は結果ファイル名に使えません。"));
inline const LocalText kTooLargeValueMessage = computeText(QT_TRANSLATE_NOOP("ComputeSheet", "数値が大きすぎる項目があります"));
inline const LocalText kNoSpectrumMessage = computeText(QT_TRANSLATE_NOOP(
    "ComputeSheet", "スペクトルになる行がありません。エネルギーが 0 より大きく放出割合が 0 でない行を入力して下さい。"));
inline const LocalText kUncomputableNucleusMessage =
    computeText(QT_TRANSLATE_NOOP("ComputeSheet", "この原子番号・質量数ではスペクトルを計算できません。"));

// Either a refusal (its message) or the complete bytes of "B2F.dat".
struct SheetOutcome {
    LocalText refusal;  // empty when the sheet was accepted
    std::string fileBytes;  // UTF-8, every line ending CR LF
    bool refused() const { return !refusal.empty(); }
};

// Checks the sheet and builds the solver input file. Updates resultFileName, betaTable and
// conversionTable as far as the checks get, in the order the users know: a refused sheet may
// still have changed them, but nothing is written anywhere by this function. `extension`, where
// there is one, follows the sheet's rows: what the library adds to a sheet it filled.
SheetOutcome computeSheet(const Sheet& sheet, ProgramState& state, const SheetExtension* extension = nullptr);

}  // namespace kestrel
