#include "common/sheet_fields.h"

namespace kestrel {

const std::vector<SheetField>& headFields()
{
    static const std::vector<SheetField> fields = {
        {"Text12", {360, 3720, 3855, 495}, &Sheet::name,
         {"Label12", {360, 3240, 3855, 495}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "核種名（例 137-Cs)")}},
        {"Text13", {2640, 4200, 1575, 495}, &Sheet::massNumber,
         {"Label13", {360, 4200, 2295, 495}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "質 量 数")}},
        {"Text14", {2640, 4680, 1575, 495}, &Sheet::atomicNumber,
         {"Label14", {360, 4680, 2295, 495}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "原子番号")}},
    };
    return fields;
}

const DecayModeOptions& decayModeOptions()
{
    static const DecayModeOptions options{
        {"Frame1", {360, 5280, 3855, 975}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "崩壊形式")},
        {"Option1", {360, 480, 1575, 330}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "β－崩壊")},
        {"Option2", {2040, 465, 1575, 390}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "β＋崩壊")},
    };
    return options;
}

namespace {

// The count's "本" (lines) after its field.
Caption countUnit(TwipsRect place, int index)
{
    return {"Label11", place, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "本"), CaptionLook::Section, index};
}

const char* const kEnergyHeader = QT_TRANSLATE_NOOP("kestrel::SheetEditor", "Energy [MeV]");
const char* const kRatioHeader = QT_TRANSLATE_NOOP("kestrel::SheetEditor", "放出割合 [％]");

}  // namespace

const SheetTable& betaTable()
{
    static const SheetTable table{
        {"Text11", {6840, 1200, 975, 495}, &Sheet::betaCount,
         {"Label10", {4680, 1200, 2175, 495}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "β 線"), CaptionLook::Section},
         countUnit({7800, 1200, 735, 495}, 0)},
        4680,
        1680,
        0,
        {"Label2", {5160, 1680, 1695, 495}, kEnergyHeader},
        {"Label3", {6840, 1680, 1695, 495}, kRatioHeader},
        nullptr,
        [](Sheet& sheet) { return std::span<RowTexts>(sheet.betaRows); },
        {
            {"Label4", "Text1", "Text6"},     {"Label5", "Text2", "Text7"},     {"Label6", "Text3", "Text8"},
            {"Label7", "Text4", "Text9"},     {"Label8", "Text5", "Text10"},    {"Label28", "Text23", "Text28"},
            {"Label27", "Text24", "Text29"},  {"Label26", "Text25", "Text30"},  {"Label24", "Text26", "Text31"},
            {"Label23", "Text27", "Text32"},  {"Label33", "Text33", "Text38"},  {"Label32", "Text34", "Text39"},
            {"Label31", "Text35", "Text40"},  {"Label30", "Text36", "Text41"},  {"Label29", "Text37", "Text42"},
        },
    };
    return table;
}

const SheetTable& conversionTable()
{
    static const SheetTable table{
        {"Text22", {2520, 6480, 975, 495}, &Sheet::conversionCount,
         {"Label18", {360, 6480, 2175, 495}, QT_TRANSLATE_NOOP("kestrel::SheetEditor", "内部転換電子"),
          CaptionLook::Section},
         countUnit({3480, 6480, 735, 495}, 1)},
        360,
        6960,
        1,
        {"Label19", {840, 6960, 1695, 495}, kEnergyHeader},
        {"Label20", {2520, 6960, 1695, 495}, kRatioHeader},
        QT_TRANSLATE_NOOP("kestrel::SheetEditor", " １崩壊あたりの割合 "),
        [](Sheet& sheet) { return std::span<RowTexts>(sheet.conversionRows); },
        {
            {"Label21", "Text16", "Text17"},
            {"Label22", "Text18", "Text19"},
            {"Label25", "Text20", "Text21"},
            // Rows 4 and 5 pair Text43 with Text45 and Text44 with Text46.
            {"Label34", "Text43", "Text45"},
            {"Label35", "Text44", "Text46"},
        },
    };
    return table;
}

const std::vector<const SheetTable*>& sheetTables()
{
    static const std::vector<const SheetTable*> tables = {&betaTable(), &conversionTable()};
    return tables;
}

std::vector<std::pair<const char*, TwipsRect>> sheetFieldPlaces()
{
    std::vector<std::pair<const char*, TwipsRect>> places;
    for (const SheetField& f : headFields()) places.emplace_back(f.name, f.place);
    for (const SheetTable* t : sheetTables()) {
        places.emplace_back(t->count.name, t->count.place);
        for (std::size_t r = 0; r < t->rows.size(); ++r) {
            places.emplace_back(t->rows[r].energyField, t->energyPlace(r));
            places.emplace_back(t->rows[r].ratioField, t->ratioPlace(r));
        }
    }
    return places;
}

const std::vector<const char*>& enterChainOrder()
{
    static const std::vector<const char*> chain = [] {
        std::vector<const char*> c;
        for (const auto& [name, place] : sheetFieldPlaces()) c.push_back(name);
        return c;
    }();
    return chain;
}

}  // namespace kestrel
