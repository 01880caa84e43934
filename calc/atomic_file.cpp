#include "atomic_file.h"

#include <QDir>
#include <QSaveFile>

namespace kestrel {

WriteResult writeFileAtomically(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(QDir(folder).filePath(fileName));
    if (!file.open(QIODevice::WriteOnly)) return {false, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        QString reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    // commit() removes the temporary file itself when the rename fails.
    if (!file.commit()) return {false, file.errorString()};
    return {true, {}};
}

}  // namespace kestrel
