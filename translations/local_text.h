#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Texts for the user that plain C++ rooms make without Qt. The Japanese is the source text,
// marked with QT_TRANSLATE_NOOP so Qt's lupdate finds it; the windows translate it in its context
// (common/translated_text.h) and fill in the values. Numbers are formatted here, once, so every
// language shows the same digits.
//
// Qt's own definition is the same identity; this one stands in where Qt is not included.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace kestrel {

struct LocalText {
    const char* context = "";  // as in QT_TRANSLATE_NOOP
    const char* source = "";  // UTF-8 Japanese; %1 … %9 stand for the values, then the nested texts
    std::vector<std::string> values;  // UTF-8, filled in as they are
    // Texts that are themselves to be translated (a reason inside a sentence): %n for n after the
    // values, in order.
    std::vector<LocalText> nested;

    bool empty() const { return *source == '\0'; }

    // The text as the Japanese program shows it.
    std::string japanese() const
    {
        std::string out;
        const std::size_t count = values.size() + nested.size();
        for (const char* p = source; *p; ++p) {
            const std::size_t index = p[0] == '%' && p[1] >= '1' && p[1] <= '9' ? std::size_t(p[1] - '1') : count;
            if (index < values.size()) {
                out += values[index];
                ++p;
            } else if (index < count) {
                out += nested[index - values.size()].japanese();
                ++p;
            } else {
                out += *p;
            }
        }
        return out;
    }

    // Wherever a plain string is wanted (the solver's rooms, the command line, the tests), a
    // text reads as its Japanese; windows use translated() instead.
    operator std::string() const { return japanese(); }

    friend bool operator==(const LocalText& a, std::string_view b) { return a.japanese() == b; }
    friend bool operator==(const LocalText& a, const LocalText& b) { return a.japanese() == b.japanese(); }
    friend std::ostream& operator<<(std::ostream& out, const LocalText& text) { return out << text.japanese(); }
};

inline bool operator==(const std::vector<LocalText>& texts, const std::vector<std::string>& japanese)
{
    if (texts.size() != japanese.size()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (!(texts[i] == japanese[i])) return false;
    return true;
}

}  // namespace kestrel
