#include "formats/result_file.h"

#include <charconv>

namespace kestrel {

namespace {

// The energy of point k, 2k keV in MeV. 2k / 1000 is correctly rounded from a decimal of
// at most four digits, so its shortest round-trip form is that decimal: written here
// from the integer, which is several times cheaper than the general conversion.
void appendPointEnergy(std::string& out, int point) {
    const int thousandths = static_cast<int>(kPointWidthKeV) * point;
    char text[16];
    char* end = std::to_chars(text, text + 8, thousandths / 1000).ptr;
    int fraction = thousandths % 1000;
    if (fraction != 0) {
        int digits = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *end++ = '.';
        for (int i = digits - 1; i >= 0; --i, fraction /= 10) end[i] = static_cast<char>('0' + fraction % 10);
        end += digits;
    }
    out.append(text, end);
}

void appendNumber(std::string& out, double value) {
    if (value == 0.0) value = 0.0;  // no "-0"
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

std::string formatNumber(double value) {
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string pointEnergyText(int point) {
    std::string text;
    appendPointEnergy(text, point);
    return text;
}

std::string formatResult(const InputSheet& sheet, const SpectrumPoints& points) {
    std::string out;
    out.reserve(64 * 1024);
    const auto line = [&out](std::string_view text) {
        out += text;
        out += '\n';
    };
    const auto pair = [&out](double a, double b) {
        out += formatNumber(a);
        out += ',';
        out += formatNumber(b);
        out += '\n';
    };
    line(formatNumber(sheet.parentZ));
    line(formatNumber(sheet.daughterZ));
    line(formatNumber(sheet.massNumber));
    line(formatNumber(sheet.branchCount));
    for (const BetaBranch& b : sheet.scheme.branches) pair(b.endpointMeV, b.ratioPercent);
    line(formatNumber(sheet.lineCount));
    for (const ConversionLine& l : sheet.scheme.lines) pair(l.energyMeV, l.ratioPercent);
    for (int k = 1; k <= kPointCount; ++k) {
        appendPointEnergy(out, k);
        out += ',';
        appendNumber(out, points[k - 1]);
        out += '\n';
    }
    // What the sheet's fields could not hold, so the decay can be told again from the result alone.
    out += formatSheetExtension(sheet.extension, "\n");
    return out;
}

}  // namespace kestrel
