#include "common/file_writing.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>

namespace kestrel {
namespace {

// The reasons in the program's language.
struct FileWriting {
    Q_DECLARE_TR_FUNCTIONS(FileWriting)
};

}  // namespace

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString writeFailureText(const WriteResult& result)
{
    switch (result.error) {
    case WriteError::None: return {};
    case WriteError::NameTooLong: return FileWriting::tr("ファイル名が長すぎます。");
    case WriteError::FolderMissing: return FileWriting::tr("フォルダが見つかりません。");
    case WriteError::FolderInTheWay: return FileWriting::tr("同じ名前のフォルダがあります。");
    case WriteError::ReadOnlyFile: return FileWriting::tr("同じ名前の読み取り専用ファイルがあります。");
    case WriteError::DiskFull: return FileWriting::tr("ディスクの空きが足りません。");
    case WriteError::FolderNotWritable: return FileWriting::tr("フォルダに書き込めません。");
    case WriteError::ReadOnlyDrive: return FileWriting::tr("読み取り専用のドライブです。");
    case WriteError::NoFileName: return FileWriting::tr("ファイル名がありません (名前が空か、/ で終わっています)。");
    case WriteError::BlockDevice: return FileWriting::tr("ディスク装置 (ブロックデバイス) には書き出せません。");
    case WriteError::NoReader: return FileWriting::tr("パイプを読み出すプログラムがありません。");
    case WriteError::NotPermitted: return FileWriting::tr("書き込みが許可されていません。");
    case WriteError::Other: break;
    }
    return QString::fromLocal8Bit(std::strerror(result.systemError));
}

}  // namespace kestrel
