#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "translations/local_text.h"

// The windows' side of the plain rooms' texts: the source translated into the program's language,
// with its values filled in. Without a translator (the Japanese program) this is the Japanese text.
namespace kestrel {

QString translated(const LocalText& text);

// `pattern` with %1 … %9 replaced by the values, in one pass, as LocalText::japanese() does: a
// value that itself holds "%1" stays as it is.
QString withValues(const QString& pattern, const QStringList& values);

}  // namespace kestrel
