#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

#include "translations/local_text.h"

// The windows' side of the plain rooms' texts: the source translated into the program's language,
// with its values filled in. Without a translator (the Japanese program) this is the Japanese text.
namespace kestrel {

QString translated(const LocalText& text);

// `pattern` with %1 … %9 replaced by the values, in one pass, as LocalText::japanese() does: a
// value that itself holds "%1" stays as it is.
QString withValues(const QString& pattern, const QStringList& values);

// For Japanese texts kept as plain strings that were made from a fixed set of patterns (the data
// file's notes): a text is translated by the pattern it fills, what varies kept, and translated in
// turn when it is itself one of the patterns. Any other text, a name or a number, stays as it is.
class PatternTranslator {
public:
    PatternTranslator(const char* context, std::span<const char* const> patterns);
    QString operator()(const QString& text) const;

private:
    struct Pattern {
        const char* source;
        QRegularExpression match;  // the whole text, each %n a group
    };
    const char* context_;
    std::vector<Pattern> patterns_;
};

}  // namespace kestrel
