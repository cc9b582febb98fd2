#include "service/ArchiveFile.h"

#include "platform/FileWriteQueue.h"
#include "platform/PrivateFiles.h"

#include <QJsonDocument>

namespace {
// Records are a few hundred bytes; anything far larger is not ours.
constexpr qint64 kMaxSize = 1024 * 1024;
} // namespace

std::optional<QJsonObject> ArchiveFile::read(const QString &path)
{
    // A record still on its way to disk reads as it will be written.
    std::optional<QByteArray> bytes = FileWriteQueue::pendingContent(path);
    // Never through a link: one planted at a record's name reads as none.
    if (!bytes)
        bytes = PrivateFiles::read(path, kMaxSize);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool ArchiveFile::exists(const QString &path)
{
    return FileWriteQueue::pendingContent(path).has_value() || PrivateFiles::isPlainFile(path);
}

bool ArchiveFile::write(const QString &path, const QJsonObject &object, const QString &logName)
{
    // Owner-only, replaced whole: a crash leaves the old record or the new.
    return FileWriteQueue::replaceFile(path, QJsonDocument(object).toJson(QJsonDocument::Indented), logName);
}
