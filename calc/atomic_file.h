#pragma once
#include <QByteArray>
#include <QString>

namespace kestrel {

struct WriteResult {
    bool ok = false;
    QString reason;  // the system's reason when !ok
};

// Writes `bytes` to the bare file `fileName` inside `folder` as a whole: on any failure the
// file is left as it was (or absent) and no temporary file remains.
WriteResult writeFileAtomically(const QString& folder, const QString& fileName, const QByteArray& bytes);

}  // namespace kestrel
