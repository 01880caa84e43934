#pragma once
#include <span>
#include <vector>

#include "common/sheet.h"
#include "translations/local_text.h"

// The field table: which text field of the main window (by object name) holds which item of the
// Sheet, and where each field and caption of the sheet stands. The sheet editor lays itself out
// from it and reads and writes the Sheet through it; nothing else names the fields.
//
// Places are left, top, width and height in twips (1440 an inch, 15 to a pixel) within the
// main window's client area. Captions are Japanese source texts, translated in the editor's
// context.
namespace kestrel {

inline constexpr const char* kSheetTextContext = "kestrel::SheetEditor";

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// A field's own caption stands on light yellow, a section's (a count, the tables' parts) on light cyan.
enum class CaptionLook { Field, Section };

struct Caption {
    const char* name = nullptr;  // object name of the label; none: no caption
    TwipsRect place;
    const char* text = "";
    CaptionLook look = CaptionLook::Field;
    int index = -1;  // the "index" property of labels that share one name (Label11), or none
};

// One text field of the sheet and the Sheet item it holds.
struct SheetField {
    const char* name;  // TextNN
    TwipsRect place;
    std::string Sheet::*item;
    Caption caption;  // before the field
    Caption unit{};  // after it ("本" after a count), if any
};

// One row of a table: the row number's label and the two fields.
struct RowFields {
    const char* label;
    const char* energyField;
    const char* ratioField;
};

// A table of the sheet: its count field, then a header row (a corner cell crossed by a diagonal,
// the two column headers) at `left`, `top`, then its rows 480 twips apart. The rows of the Sheet
// it holds are `rowsOf`; `index` tells its corner cell and diagonal from the other table's.
struct SheetTable {
    SheetField count;
    int left, top, index;
    Caption energyHeader;
    Caption ratioHeader;
    const char* ratioHint;  // the ratio header's hover text, or none
    std::span<RowTexts> (*rowsOf)(Sheet&);
    std::vector<RowFields> rows;  // row 1 first

    static constexpr int kRowHeight = 480;
    static constexpr int kCellHeight = 495;
    static constexpr int kNumberWidth = 495;  // the corner cell and the row numbers
    static constexpr int kColumnWidth = 1695;
    TwipsRect rowLabelPlace(std::size_t row) const { return {left, rowTop(row), kNumberWidth, kCellHeight}; }
    TwipsRect energyPlace(std::size_t row) const { return {left + 480, rowTop(row), kColumnWidth, kCellHeight}; }
    TwipsRect ratioPlace(std::size_t row) const { return {left + 2160, rowTop(row), kColumnWidth, kCellHeight}; }
    int rowTop(std::size_t row) const { return top + kRowHeight * (1 + static_cast<int>(row)); }
};

// The decay mode: a frame with an option for β− and one for β+ (places within the frame).
struct DecayModeOptions {
    Caption frame;
    Caption betaMinus;
    Caption betaPlus;
};

// The head of the sheet (name, mass number, atomic number), in Enter-chain order.
const std::vector<SheetField>& headFields();
const DecayModeOptions& decayModeOptions();
// The β table (NB and rows 1..15), then the conversion-electron table (NC and rows 1..5).
const SheetTable& betaTable();
const SheetTable& conversionTable();
const std::vector<const SheetTable*>& sheetTables();

// The Enter chain through the sheet's fields: the head, then each table's count and its rows,
// energy then ratio; the compute button follows the last.
const std::vector<const char*>& enterChainOrder();
// Every field of the sheet with its place, in the chain's order.
std::vector<std::pair<const char*, TwipsRect>> sheetFieldPlaces();

}  // namespace kestrel
