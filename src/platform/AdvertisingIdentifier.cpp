#include "platform/AdvertisingIdentifier.h"

#include "platform/DataDirectory.h"
#include "platform/FileWriteQueue.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcAdvertising, "kvt.advertising")

namespace {
QString filePath()
{
    return DataDirectory::path() + QStringLiteral("/advertising-identifier");
}
} // namespace

QString AdvertisingIdentifier::uuidString()
{
    // One still on its way to disk is the one made.
    std::optional<QByteArray> bytes = FileWriteQueue::pendingContent(filePath());
    QFile file(filePath());
    if (!bytes && file.open(QIODevice::ReadOnly))
        bytes = file.read(64);
    else if (bytes)
        bytes = bytes->left(64);
    if (bytes) {
        const QUuid stored = QUuid::fromString(QString::fromLatin1(bytes->trimmed()));
        if (!stored.isNull())
            return stored.toString(QUuid::WithoutBraces).toUpper();
        qCWarning(lcAdvertising) << "stored identifier unreadable; making a new one";
    }

    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    DataDirectory::privateDir();
    if (!FileWriteQueue::replaceFile(filePath(), made.toLatin1()))
        qCWarning(lcAdvertising) << "cannot keep the identifier";
    return made;
}
