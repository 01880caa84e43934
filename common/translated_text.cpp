#include "common/translated_text.h"

#include <QCoreApplication>

namespace kestrel {

QString withValues(const QString& pattern, const QStringList& values)
{
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const qsizetype index = c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9'
                                    ? pattern[i + 1].unicode() - u'1'
                                    : values.size();
        if (index < values.size()) {
            out += values[index];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString translated(const LocalText& text)
{
    QStringList values;
    for (const std::string& value : text.values) values << QString::fromStdString(value);
    for (const LocalText& inner : text.nested) values << translated(inner);
    return withValues(QCoreApplication::translate(text.context, text.source), values);
}

}  // namespace kestrel
