#include "platform/AdvertisingIdentifier.h"

#include "platform/DataDirectory.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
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
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly)) {
        const QUuid stored = QUuid::fromString(QString::fromLatin1(file.read(64).trimmed()));
        if (!stored.isNull())
            return stored.toString(QUuid::WithoutBraces).toUpper();
        qCWarning(lcAdvertising) << "stored identifier unreadable; making a new one";
    }

    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    DataDirectory::privateDir();
    QSaveFile out(filePath());
    // Narrowed before anything is written; the rename keeps the mode.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(made.toLatin1()) < 0 || !out.commit())
        qCWarning(lcAdvertising) << "cannot keep the identifier:" << out.errorString();
    return made;
}
