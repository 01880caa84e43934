#pragma once
#include <optional>
#include <string_view>

// Lines of a text one at a time, numbered from 1 as the user counts them: the solver's input and
// the part that may follow a result file's points are read with it.
namespace kestrel {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

class LineReader {
public:
    // `firstLine` is the number the first line of `bytes` has in the whole file.
    explicit LineReader(std::string_view bytes, int firstLine = 1) : rest_(bytes), number_(firstLine - 1) {}

    // The next line without its line end (LF or CR LF); empty optional at the end of the text.
    std::optional<std::string_view> next()
    {
        if (exhausted_) return std::nullopt;
        ++number_;
        const std::size_t end = rest_.find('\n');
        std::string_view line = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            exhausted_ = true;
            if (line.empty()) return std::nullopt;  // a final line end is not an extra line
        } else {
            rest_.remove_prefix(end + 1);
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    }
    // The number of the line next() returned last.
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
    bool exhausted_ = false;
};

}  // namespace kestrel
