#include "formats/input_sheet.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/line_reader.h"
#include "solver/transition.h"

namespace kestrel {
namespace {

LocalText fileText(const char* source, std::vector<std::string> values = {})
{
    return {"SheetFile", source, std::move(values)};
}

std::string describe(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// What each numeric line holds, with the two ways it can be wrong: the file ends before it, or it
// is no finite number. Whole sentences, so that each translates as one.
struct Item {
    const char* endsBefore;
    const char* notANumber;
};
const Item kParentZ{QT_TRANSLATE_NOOP("SheetFile", "親核の原子番号 Z の前でファイルが終わっています"),
                    QT_TRANSLATE_NOOP("SheetFile", "親核の原子番号 Z が有限の数ではありません")};
const Item kDaughterZ{QT_TRANSLATE_NOOP("SheetFile", "娘核の原子番号 Zd の前でファイルが終わっています"),
                      QT_TRANSLATE_NOOP("SheetFile", "娘核の原子番号 Zd が有限の数ではありません")};
const Item kMassNumber{QT_TRANSLATE_NOOP("SheetFile", "質量数 A の前でファイルが終わっています"),
                       QT_TRANSLATE_NOOP("SheetFile", "質量数 A が有限の数ではありません")};
const Item kBranchCount{QT_TRANSLATE_NOOP("SheetFile", "β線の本数の前でファイルが終わっています"),
                        QT_TRANSLATE_NOOP("SheetFile", "β線の本数が有限の数ではありません")};
const Item kBranchEnergy{QT_TRANSLATE_NOOP("SheetFile", "β線の端点エネルギーの前でファイルが終わっています"),
                         QT_TRANSLATE_NOOP("SheetFile", "β線の端点エネルギーが有限の数ではありません")};
const Item kBranchRatio{QT_TRANSLATE_NOOP("SheetFile", "β線の放出割合の前でファイルが終わっています"),
                        QT_TRANSLATE_NOOP("SheetFile", "β線の放出割合が有限の数ではありません")};
const Item kLineCount{QT_TRANSLATE_NOOP("SheetFile", "内部転換電子の本数の前でファイルが終わっています"),
                      QT_TRANSLATE_NOOP("SheetFile", "内部転換電子の本数が有限の数ではありません")};
const Item kLineEnergy{QT_TRANSLATE_NOOP("SheetFile", "内部転換電子のエネルギーの前でファイルが終わっています"),
                       QT_TRANSLATE_NOOP("SheetFile", "内部転換電子のエネルギーが有限の数ではありません")};
const Item kLineRatio{QT_TRANSLATE_NOOP("SheetFile", "内部転換電子の放出割合の前でファイルが終わっています"),
                      QT_TRANSLATE_NOOP("SheetFile", "内部転換電子の放出割合が有限の数ではありません")};

// A table of the sheet: its count and rows, and how the messages name them.
struct Table {
    const Item& count;
    const Item& energy;
    const Item& ratio;
    bool (*tooMany)(double);
    const char* countTooLarge;  // %1 the count, %2 the limit
    const char* energyTooHigh;  // %1 the row, %2 the energy, %3 the limit
    const char* ratioTooLarge;  // %1 the row, %2 the ratio
};
const Table kBranchTable{kBranchCount, kBranchEnergy, kBranchRatio, tooManyBetaBranches,
                         QT_TRANSLATE_NOOP("SheetFile", "β線の本数 %1 が上限の %2 本を超えています"),
                         QT_TRANSLATE_NOOP("SheetFile", "%1 行目のβ線の端点エネルギー %2 MeV が %3 MeV を超えています"),
                         QT_TRANSLATE_NOOP("SheetFile", "%1 行目のβ線の放出割合 %2 % が 1e6 % を超えています")};
const Table kLineTable{kLineCount, kLineEnergy, kLineRatio, tooManyConversionLines,
                       QT_TRANSLATE_NOOP("SheetFile", "内部転換電子の本数 %1 が上限の %2 本を超えています"),
                       QT_TRANSLATE_NOOP("SheetFile", "%1 行目の内部転換電子のエネルギー %2 MeV が %3 MeV を超えています"),
                       QT_TRANSLATE_NOOP("SheetFile", "%1 行目の内部転換電子の放出割合 %2 % が 1e6 % を超えています")};

struct Reader {
    LineReader lines;
    std::optional<InputError> error;

    std::optional<double> number(const Item& item) {
        const auto line = lines.next();
        if (!line) {
            error = InputError{lines.number(), fileText(item.endsBefore)};
            return std::nullopt;
        }
        double value = 0.0;
        if (!parseNumberLine(*line, value)) {
            error = InputError{lines.number(), fileText(item.notANumber)};
            return std::nullopt;
        }
        return value;
    }
    void fail(LocalText reason) { error = InputError{lines.number(), std::move(reason)}; }
};

std::optional<int> wholeNumber(double value) {
    if (value != std::floor(value) || std::abs(value) > 1e6) return std::nullopt;
    return static_cast<int>(value);
}

int rowsSelected(double count) { return count >= 1.0 ? static_cast<int>(std::floor(count)) : 0; }

}  // namespace

bool parseNumberLine(std::string_view line, double& value) {
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    if (line.size() > 1 && line.front() == '+' && line[1] != '-') line.remove_prefix(1);
    if (line.empty()) return false;
    const auto [end, status] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (end != line.data() + line.size()) return false;
    if (status == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it is out of range either way; a number too
        // small for a double is the nearest double (0 or a subnormal), not a refusal.
        const std::string text(line);
        const double nearest = std::strtod(text.c_str(), nullptr);
        if (!std::isfinite(nearest) || std::abs(nearest) > std::numeric_limits<double>::min()) return false;
        value = nearest;
        return true;
    }
    return status == std::errc() && std::isfinite(value);
}

ParsedInput parseInputSheet(std::string_view bytes) {
    Reader in{LineReader(bytes), std::nullopt};
    InputSheet sheet;

    const auto name = in.lines.next();
    if (!name) return InputError{1, fileText(QT_TRANSLATE_NOOP("SheetFile", "ファイルが空です。1 行目には結果ファイル名が要ります"))};
    if (!isPlainFileName(*name))
        return InputError{1, fileText(QT_TRANSLATE_NOOP("SheetFile",
                                                        "結果ファイル名は、空でなく「.」「..」でもなく、「/」も NUL も含まない %1 "
                                                        "バイトまでの名前にして下さい"),
                                      {std::to_string(kMaxFileNameBytes)})};
    // Replacing the input with the result would lose the sheet the result was computed from.
    if (*name == kInputFileName)
        return InputError{1, fileText(QT_TRANSLATE_NOOP("SheetFile", "結果ファイル名を入力ファイル %1 と同じにはできません"),
                                      {kInputFileName})};
    sheet.resultFileName = std::string(*name);

    const auto z = in.number(kParentZ);
    if (!z) return *in.error;
    const auto zd = in.number(kDaughterZ);
    if (!zd) return *in.error;
    const auto a = in.number(kMassNumber);
    if (!a) return *in.error;
    sheet.parentZ = *z;
    sheet.daughterZ = *zd;
    sheet.massNumber = *a;
    const auto parent = wholeNumber(*z);
    const auto daughter = wholeNumber(*zd);
    const auto mass = wholeNumber(*a);
    if (!parent)
        return InputError{2, fileText(QT_TRANSLATE_NOOP("SheetFile", "親核の原子番号 Z (%1) が整数ではありません"), {describe(*z)})};
    if (!daughter)
        return InputError{3, fileText(QT_TRANSLATE_NOOP("SheetFile", "娘核の原子番号 Zd (%1) が整数ではありません"), {describe(*zd)})};
    if (!mass)
        return InputError{4, fileText(QT_TRANSLATE_NOOP("SheetFile", "質量数 A (%1) が整数ではありません"), {describe(*a)})};
    sheet.scheme.transition = Transition{*parent, *daughter, *mass};
    if (auto problem = transitionFault(sheet.scheme.transition)) {
        using Field = TransitionFault::Field;
        const int line = problem->field == Field::MassNumber ? 4 : problem->field == Field::ParentZ ? 2 : 3;
        return InputError{line, std::move(problem->reason)};
    }

    const auto readTable = [&](const Table& table, int maxRows, double& count, auto&& store) -> bool {
        const auto c = in.number(table.count);
        if (!c) return false;
        if (table.tooMany(*c)) {
            in.fail(fileText(table.countTooLarge, {describe(*c), std::to_string(maxRows)}));
            return false;
        }
        count = *c;
        for (int row = 1; row <= rowsSelected(*c); ++row) {
            const auto energy = in.number(table.energy);
            if (!energy) return false;
            if (energyAboveLimit(*energy)) {
                in.fail(fileText(table.energyTooHigh, {std::to_string(row), describe(*energy), limitText(kMaxEnergyMeV, 1)}));
                return false;
            }
            const auto ratio = in.number(table.ratio);
            if (!ratio) return false;
            static_assert(kMaxRatioPercent == 1e6, "the messages state the bound");
            if (std::fabs(*ratio) > kMaxRatioPercent) {
                in.fail(fileText(table.ratioTooLarge, {std::to_string(row), describe(*ratio)}));
                return false;
            }
            store(*energy, *ratio);
        }
        return true;
    };

    if (!readTable(kBranchTable, kMaxBetaBranches, sheet.branchCount,
                   [&](double e, double r) { sheet.scheme.branches.push_back({e, r}); }))
        return *in.error;
    if (!readTable(kLineTable, kMaxConversionLines, sheet.lineCount,
                   [&](double e, double r) { sheet.scheme.lines.push_back({e, r}); }))
        return *in.error;

    auto extension = parseSheetExtension(in.lines, sheet.scheme.branches.size(), sheet.scheme.lines.size());
    if (auto* fault = std::get_if<LineFault>(&extension)) return std::move(*fault);
    sheet.extension = std::get<SheetExtension>(std::move(extension));
    return sheet;
}

}  // namespace kestrel
