#include "data/data_notes.h"

#include <algorithm>
#include <iterator>

namespace kestrel {
namespace {

constexpr const char* kContext = "NuclideNotes";

// What a note's values are: a fixed number of them, or `prefix` values (a shell) then a list of
// energies joined by commas and, where the list was cut at four, how many more.
struct NoteKind {
    std::string_view code;
    const char* text;  // %1 the data set's name, then the values
    const char* textWithMore = nullptr;  // a list cut short: its last value is how many more
    std::size_t values = 0;  // fixed notes: how many; list notes: the prefix's
    bool list = false;
};

// Every code tools/make_nuclide_data.py writes (docs: the README's "Nuclide data").
constexpr NoteKind kNotes[] = {
    {"no-branches", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 使用できるβ線の分岐がありません")},
    {"no-lines", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 電子と光子の放出線がありません")},
    {"no-nr", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 規格化係数 (NR) がないため γ 線と転換電子線を除外")},
    {"ice-recomputed",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 評価済み転換電子強度は γ 線と別基準のため Iγ×α から計算")},
    {"weak-ce", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 弱い転換電子線 %2 本 (合計 %3 %) を省略"), nullptr, 2},
    {"weak-gamma", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 弱い γ 線 %2 本 (合計 %3 %) を省略"), nullptr, 2},
    {"weak-atomic", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 弱いオージェ電子線と X 線 %2 本 (合計 %3 %) を省略"),
     nullptr, 2},
    {"no-br", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 分岐比 (BR) の記載がないため %2 % とした"), nullptr, 1},
    {"br-percent", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 分岐比 (BR) %2 を % の値とみなした"), nullptr, 1},
    {"level-uncertain", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 親核の準位エネルギーは不確定 (%2 keV)"), nullptr, 1},
    {"branches-scaled",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: β線の分岐の合計 %2 % が崩壊の割合を超えるため割合に合わせて縮小"), nullptr,
     1},
    {"isomeric-transition-missing",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 核異性体転移 (IT) はデータにありません (データにある崩壊は全体の %2 %)"),
     nullptr, 1},
    {"other-modes-missing",
     QT_TRANSLATE_NOOP("NuclideNotes",
                       "%1: ほかの崩壊形式 (自発核分裂など) はデータにありません (データにある崩壊は全体の %2 %)"),
     nullptr, 1},
    {"no-atomic-data",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 原子番号 %2 の原子データがないためオージェ電子と X 線を除外"), nullptr, 1},
    // Entries left out, named by the daughter level they feed or their γ energy.
    {"branch-no-endpoint", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 終点エネルギーのない分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 終点エネルギーのない分岐を除外 (準位 %2 keV ほか %3 本)"), 0, true},
    {"branch-endpoint-not-positive",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 終点エネルギーが正でない分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 終点エネルギーが正でない分岐を除外 (準位 %2 keV ほか %3 本)"), 0, true},
    {"branch-no-intensity", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない分岐を除外 (準位 %2 keV ほか %3 本)"), 0, true},
    {"branch-no-nb", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 規格化係数 (NB) がない分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 規格化係数 (NB) がない分岐を除外 (準位 %2 keV ほか %3 本)"), 0, true},
    {"branch-mean-not-below",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 平均エネルギーが終点以上の分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 平均エネルギーが終点以上の分岐を除外 (準位 %2 keV ほか %3 本)"), 0, true},
    {"branch-above-100", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える分岐を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える分岐を除外 (準位 %2 keV ほか %3 本)"), 0,
     true},
    {"capture-no-nb",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 規格化係数 (NB) がない電子捕獲の空孔を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 規格化係数 (NB) がない電子捕獲の空孔を除外 (準位 %2 keV ほか %3 本)"), 0,
     true},
    {"capture-no-fractions",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 殻別の捕獲割合がない電子捕獲の空孔を除外 (準位 %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 殻別の捕獲割合がない電子捕獲の空孔を除外 (準位 %2 keV ほか %3 本)"), 0,
     true},
    {"gamma-no-energy", QT_TRANSLATE_NOOP("NuclideNotes", "%1: エネルギーのない γ 線を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: エネルギーのない γ 線を除外 (γ %2 keV ほか %3 本)"), 0, true},
    {"gamma-no-intensity", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない γ 線を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない γ 線を除外 (γ %2 keV ほか %3 本)"), 0, true},
    {"gamma-above-100", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える γ 線を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える γ 線を除外 (γ %2 keV ほか %3 本)"), 0, true},
    {"ce-no-shells", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 殻別の転換係数がない γ 線の転換電子を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 殻別の転換係数がない γ 線の転換電子を除外 (γ %2 keV ほか %3 本)"), 0,
     true},
    {"ce-no-intensity", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない γ 線の転換電子を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 強度のない γ 線の転換電子を除外 (γ %2 keV ほか %3 本)"), 0, true},
    {"ce-above-100", QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える転換電子を除外 (γ %2 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 1 崩壊あたり 100 % を超える転換電子を除外 (γ %2 keV ほか %3 本)"), 0,
     true},
    {"ce-below-binding",
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 結合エネルギー未満の %2 殻転換電子を除外 (γ %3 keV)"),
     QT_TRANSLATE_NOOP("NuclideNotes", "%1: 結合エネルギー未満の %2 殻転換電子を除外 (γ %3 keV ほか %4 本)"), 1, true},
};

const NoteKind* kindOf(std::string_view code) {
    const auto found = std::find_if(std::begin(kNotes), std::end(kNotes), [&](const NoteKind& k) { return k.code == code; });
    return found == std::end(kNotes) ? nullptr : found;
}

}  // namespace

bool isKnownDataNote(std::string_view code, std::size_t valueCount) {
    const NoteKind* kind = kindOf(code);
    if (!kind) return false;
    if (!kind->list) return valueCount == kind->values;
    return valueCount == kind->values + 1 || valueCount == kind->values + 2;
}

LocalText dataNoteText(std::string_view dataSetName, const DataNote& note) {
    const NoteKind* kind = kindOf(note.code);
    if (!kind) return {kContext, "%1: %2", {std::string(dataSetName), note.code}};  // the reader lets none through
    LocalText text{kContext, kind->text, {std::string(dataSetName)}};
    for (std::size_t i = 0; i < note.values.size(); ++i) {
        std::string value = note.values[i];
        if (kind->list && i == kind->values) {
            std::string spaced;
            for (char c : value) spaced += c == ',' ? std::string(", ") : std::string(1, c);
            value = spaced;
        }
        text.values.push_back(std::move(value));
    }
    if (kind->list && note.values.size() == kind->values + 2) text.source = kind->textWithMore;
    return text;
}

LocalText halfLifeLabel(std::string_view halfLifeText) {
    if (halfLifeText.empty()) return {kContext, QT_TRANSLATE_NOOP("NuclideNotes", "不明"), {}};
    // Numbers and units, the same in every language: no text to translate.
    return {kContext, "%1", {std::string(halfLifeText)}};
}

}  // namespace kestrel
