#include "results/result_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <system_error>

#include "common/numeric_value.h"
#include "results/result_messages.h"

namespace kestrel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Sign, digits with at most one period (at least one digit), optional exponent with digits.
bool isPlainNumber(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digit = false, point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i]))
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigit = false;
        while (i < s.size() && isDigit(s[i])) {
            expDigit = true;
            ++i;
        }
        if (!expDigit) return false;
    }
    return i == s.size();
}

bool namesNonFinite(std::string_view s)
{
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "nan" || lower == "inf" || lower == "infinity";
}

// Hands out the fields of a result stream one at a time. It pulls characters only up to the end
// of the field asked for, so the rest of the stream is never touched.
class FieldSource {
public:
    explicit FieldSource(std::istream& in) : buf_(in.rdbuf()) {}

    // On success stores the value and returns None; otherwise the reason the field is unusable.
    ResultFailure next(double& value)
    {
        std::string raw;
        bool separated = false;
        while (buf_) {
            int c = buf_->sbumpc();
            if (c == std::char_traits<char>::eof()) break;
            if (c == ',' || c == '\n') {
                separated = true;
                break;
            }
            if (c == '\r') {
                // CR LF is one line end; a lone CR ends a line too.
                if (buf_->sgetc() == '\n') buf_->sbumpc();
                separated = true;
                break;
            }
            if (raw.size() == kMaxResultFieldChars) return ResultFailure::FieldTooLong;
            raw.push_back(static_cast<char>(c));
        }
        std::string_view field = trimmed(raw);
        if (field.empty()) return separated ? ResultFailure::EmptyField : ResultFailure::MissingField;
        if (namesNonFinite(field)) return ResultFailure::NotFinite;
        if (!isPlainNumber(field)) return ResultFailure::NotANumber;
        const double read = numericValue(field);
        if (!std::isfinite(read)) return ResultFailure::NotFinite;
        value = read;
        return ResultFailure::None;
    }

private:
    std::streambuf* buf_;
};

// Reads `count` rows of two values while the row number does not exceed the count; the count
// need not be whole. Fails before asking for a row beyond `maxRows`.
ResultFailure readRows(FieldSource& source, double count, int maxRows, ResultFailure tooMany,
                       std::vector<double>& values)
{
    for (int row = 1; row <= count; ++row) {
        if (row > maxRows) return tooMany;
        for (int column = 0; column < 2; ++column) {
            double v = 0.0;
            if (ResultFailure f = source.next(v); f != ResultFailure::None) return f;
            values.push_back(v);
        }
    }
    return ResultFailure::None;
}

ResultFailure readInto(FieldSource& source, ResultRead& r)
{
    double* header[] = {&r.atomicNumber, &r.daughterAtomicNumber, &r.massNumber, &r.betaCount};
    for (double* target : header) {
        if (ResultFailure f = source.next(*target); f != ResultFailure::None) return f;
        ++r.headerFieldsRead;
    }
    if (ResultFailure f =
            readRows(source, r.betaCount, kMaxBetaBranches, ResultFailure::TooManyBetaBranches, r.betaValues);
        f != ResultFailure::None)
        return f;
    if (ResultFailure f = source.next(r.conversionCount); f != ResultFailure::None) return f;
    r.hasConversionCount = true;
    if (ResultFailure f = readRows(source, r.conversionCount, kMaxConversionLines,
                                   ResultFailure::TooManyConversionLines, r.conversionValues);
        f != ResultFailure::None)
        return f;
    r.spectrumValues.reserve(kSpectrumPoints);
    for (int k = 1; k <= kSpectrumPoints; ++k) {
        double skipped = 0.0, value = 0.0;
        if (ResultFailure f = source.next(skipped); f != ResultFailure::None) return f;
        if (ResultFailure f = source.next(value); f != ResultFailure::None) return f;
        r.spectrumValues.push_back(value);
    }
    return ResultFailure::None;
}

}  // namespace

ResultRead readResult(std::istream& in)
{
    ResultRead r;
    FieldSource source(in);
    r.failure = readInto(source, r);
    if (!r.ok()) return r;
    // What follows the points: the sheet's extension, whose first line that is not blank names a
    // section. Anything else there is no extension, and the reading stops at that line.
    std::streambuf* buf = in.rdbuf();
    bool named = false;
    while (buf && r.extensionText.size() <= kMaxResultExtensionBytes) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) break;
        r.extensionText.push_back(static_cast<char>(c));
        if (named || c == '\n' || c == '\r' || isBlank(static_cast<char>(c))) continue;
        if (!(c >= 'a' && c <= 'z')) break;
        named = true;
    }
    return r;
}

ResultRead readResultFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return ResultRead::failed(ResultFailure::CannotOpen);
    std::ifstream in(path, std::ios::binary);
    if (!in) return ResultRead::failed(ResultFailure::CannotOpen);
    return readResult(in);
}

void applyToState(const ResultRead& read, ProgramState& state)
{
    // values alternate energy, ratio, row after row.
    auto applyTable = [](const std::vector<double>& values, auto& table) {
        std::size_t n = std::min(values.size(), 2 * table.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(values[i])) continue;
            TableRow& row = table[i / 2];
            (i % 2 == 0 ? row.energyMeV : row.ratioPercent) = values[i];
        }
    };
    applyTable(read.betaValues, state.betaTable);
    applyTable(read.conversionValues, state.conversionTable);
    std::size_t points = std::min<std::size_t>(read.spectrumValues.size(), kSpectrumPoints);
    for (std::size_t k = 0; k < points; ++k)
        if (std::isfinite(read.spectrumValues[k])) state.spectrum[k] = read.spectrumValues[k];
}

const char* describe(ResultFailure failure)
{
    switch (failure) {
    case ResultFailure::None: return "ok";
    case ResultFailure::CannotOpen: return "cannot open";
    case ResultFailure::MissingField: return "missing field";
    case ResultFailure::EmptyField: return "empty field";
    case ResultFailure::FieldTooLong: return "field too long";
    case ResultFailure::NotANumber: return "not a number";
    case ResultFailure::NotFinite: return "not finite";
    case ResultFailure::TooManyBetaBranches: return "more than 15 beta branches";
    case ResultFailure::TooManyConversionLines: return "more than 5 conversion lines";
    }
    return "unknown";
}

LocalText readFailureReason(ResultFailure failure)
{
    const auto text = [](const char* source) { return LocalText{"ResultMessages", source}; };
    switch (failure) {
    case ResultFailure::None: return {};
    case ResultFailure::CannotOpen: return text(QT_TRANSLATE_NOOP("ResultMessages", "結果ファイルが見つからないか、読めません。"));
    case ResultFailure::MissingField:
        return text(QT_TRANSLATE_NOOP("ResultMessages",
                                      "結果ファイルが途中で終わっています（計算中か、ファイルが壊れています）。"));
    case ResultFailure::EmptyField:
    case ResultFailure::FieldTooLong:
    case ResultFailure::NotANumber: return text(QT_TRANSLATE_NOOP("ResultMessages", "結果ファイルに数値でない項目があります。"));
    case ResultFailure::NotFinite: return text(QT_TRANSLATE_NOOP("ResultMessages", "結果ファイルに有限でない数値があります。"));
    case ResultFailure::TooManyBetaBranches:
        return text(QT_TRANSLATE_NOOP("ResultMessages", "結果ファイルのβ線の本数が多すぎます。"));
    case ResultFailure::TooManyConversionLines:
        return text(QT_TRANSLATE_NOOP("ResultMessages", "結果ファイルの内部転換電子の本数が多すぎます。"));
    }
    return {};
}

}  // namespace kestrel
