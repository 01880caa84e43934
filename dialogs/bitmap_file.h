#pragma once
#include <QImage>
#include <QString>

namespace kestrel {

enum class BitmapSaveResult { Saved, UnsafeName, NoImage, WriteFailed };

// Writes `image` as a 24-bit Windows bitmap named `bareName` in `folder`, replacing a file of
// that name only once the whole new file is written, so a failed save never leaves it cut short.
BitmapSaveResult saveBitmap(const QImage& image, const QString& folder, const QString& bareName);

}  // namespace kestrel
