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

PatternTranslator::PatternTranslator(const char* context, std::span<const char* const> patterns) : context_(context)
{
    for (const char* source : patterns) {
        QString expression = QRegularExpression::escape(QString::fromUtf8(source));
        // escape() puts a backslash before every sign, % included, and none before a digit.
        expression.replace(QRegularExpression(QStringLiteral(R"(\\%[1-9])")), QStringLiteral("(.+)"));
        patterns_.push_back({source, QRegularExpression(QStringLiteral("^") + expression + QStringLiteral("$"))});
    }
}

QString PatternTranslator::operator()(const QString& text) const
{
    for (const Pattern& pattern : patterns_) {
        const QRegularExpressionMatch found = pattern.match.match(text);
        if (!found.hasMatch()) continue;
        QStringList values;
        for (int i = 1; i <= found.lastCapturedIndex(); ++i) values << (*this)(found.captured(i));
        return withValues(QCoreApplication::translate(context_, pattern.source), values);
    }
    return text;
}

}  // namespace kestrel
