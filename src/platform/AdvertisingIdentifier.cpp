#include "platform/AdvertisingIdentifier.h"

#include "platform/DataDirectory.h"
#include "platform/FileWriteQueue.h"
#include "platform/PrivateFiles.h"

#include <QLoggingCategory>
#include <QUuid>

Q_LOGGING_CATEGORY(lcAdvertising, "kvt.advertising")

namespace {
// An identifier is 36 characters; far more is not one of ours.
constexpr qint64 kLongestFile = 4096;

QString filePath()
{
    return DataDirectory::path() + QStringLiteral("/advertising-identifier");
}
} // namespace

QString AdvertisingIdentifier::uuidString()
{
    // One still on its way to disk is the one made.
    std::optional<QByteArray> bytes = FileWriteQueue::pendingContent(filePath());
    // Never through a link planted at its name.
    if (!bytes)
        bytes = PrivateFiles::read(filePath(), kLongestFile);
    if (bytes) {
        bytes = bytes->left(64);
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
