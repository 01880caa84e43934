#pragma once
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

// The contract between the program and the solver: the input file's name, the spectrum's point
// grid, what one input sheet may hold and the daughter's Z. The program checks the sheet against
// these and the solver reads its input against the same, so the program never starts a
// calculation the solver would refuse. Standard library only: the solver links this too.
namespace kestrel {

// The solver's input, written by the program into the working folder.
inline constexpr char kInputFileName[] = "B2F.dat";

// The spectrum grid: point k (1-based) lies at 2k keV and holds the mean of dN/dE over
// [2k - 1, 2k + 1) keV. The result file has one line per point, the program one slot.
inline constexpr int kPointCount = 3000;
inline constexpr double kPointWidthKeV = 2.0;
inline constexpr double kPointWidthMeV = kPointWidthKeV / 1000.0;

inline constexpr int kMaxBetaBranches = 15;
inline constexpr int kMaxConversionLines = 5;
inline constexpr double kMaxEnergyMeV = 6.0;

// The one check of each limit, wherever a count or an energy meets it. A value that is no number
// passes these; where that matters it is refused as no number.
constexpr bool tooManyBetaBranches(double count) { return count > kMaxBetaBranches; }
constexpr bool tooManyConversionLines(double count) { return count > kMaxConversionLines; }
constexpr bool energyAboveLimit(double energyMeV) { return energyMeV > kMaxEnergyMeV; }

// Ratios are percent per decay; relative intensities far above 100 still draw the same normalised
// graph, but beyond this a point of the spectrum could overflow a double.
inline constexpr double kMaxRatioPercent = 1e6;

// The longest file name the usual file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The daughter's Z: one more for β−, one less for β+.
template <typename Number>
constexpr Number daughterZFor(Number parentZ, bool betaMinus)
{
    return betaMinus ? parentZ + 1 : parentZ - 1;
}

// A limit as the messages state it, with this many decimals: (6.0, 1) -> "6.0", (15, 0) -> "15".
inline std::string limitText(double value, int decimals)
{
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, written.ptr);
}

// A bare name names a file directly inside the working folder: not empty, not "." or "..",
// and without a folder separator or NUL, so it can never reach outside that folder.
constexpr bool isSafeBareFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// A bare name that also fits one directory entry: what a result file may be called.
constexpr bool isPlainFileName(std::string_view name)
{
    return isSafeBareFileName(name) && name.size() <= kMaxFileNameBytes;
}

// Valid UTF-8 (no overlong forms, surrogates or code points above U+10FFFF) without C0, DEL or C1
// control characters: a text that may stand in a line of any file or terminal without breaking it
// (a line break in a macro's comment would turn the rest of the name into a command, an escape
// would drive the terminal).
constexpr bool isPrintableText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        if (point >= 0x80 && point <= 0x9F) return false;
        i += length;
    }
    return true;
}

}  // namespace kestrel
