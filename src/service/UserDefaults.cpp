#include "service/UserDefaults.h"

#include "platform/FileWriteQueue.h"
#include "platform/PendingValues.h"
#include "platform/PrivateFiles.h"
#include "service/AppConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcDefaults, "kvt.defaults")

// Whether the file at path reads back as exactly what settings hold. Read
// under a name of its own: the settings class keeps what it last wrote by
// file name, and would answer from memory.
bool readsBack(const QString &path, const QSettings &settings)
{
    const QString second = PrivateFiles::linkAside(path);
    if (second.isEmpty())
        return false;
    bool same = true;
    {
        const QSettings written(second, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        same = written.status() == QSettings::NoError && written.allKeys().size() == keys.size();
        for (const QString &key : keys)
            same = same && written.value(key) == settings.value(key);
    }
    QFile::remove(second);
    return same;
}

// The store holds values such as the first gesture drawing: owner-only,
// like every file of the device's records, its lock file included. It is
// rewritten whole on each sync, and a rewrite the disk refused (it may look
// done) is undone: the store as it was is put back, and the failure logged.
// False then.
bool syncOwnerOnly(QSettings &settings)
{
    const QString path = settings.fileName();
    // Replaced, never written through.
    PrivateFiles::removeLink(path);
    const QString before = PrivateFiles::linkAside(path);
    PrivateFiles::withOwnerOnlyMode([&settings] { settings.sync(); });
    const QSettings::Status status = settings.status();
    const bool whole = status == QSettings::NoError && readsBack(path, settings);
    if (!whole) {
        if (!before.isEmpty())
            PrivateFiles::moveOver(before, path);
        qCWarning(lcDefaults).noquote() << "record" << QFileInfo(path).fileName() << "not written:"
                                        << (status == QSettings::NoError ? QStringLiteral("it did not read back whole")
                                                                         : QStringLiteral("settings status %1").arg(int(status)));
    }
    if (!before.isEmpty())
        QFile::remove(before);
    return whole;
}

// Values whose write waits its turn in the write queue (none: the key
// removed), so they read back at once.
PendingValues<std::optional<QString>> &waiting()
{
    static PendingValues<std::optional<QString>> values;
    return values;
}

// Stores value (none: removes the key), at once or in its turn.
void store(const QString &key, const std::optional<QString> &value)
{
    waiting().add(key, value);
    FileWriteQueue::run([key, value] {
        const auto settings = AppConfig::shared().userDefaults();
        const QVariant previous = settings->value(key);
        if (value)
            settings->setValue(key, *value);
        else
            settings->remove(key);
        // Not kept: the value read back is the one on disk. (The settings
        // class would otherwise answer with the unsaved one until a later
        // save.) The old value put back is synced here, guarded: left
        // pending, the settings class would write it unguarded as it goes,
        // and on a full disk cut the record short.
        if (!syncOwnerOnly(*settings)) {
            if (previous.isValid())
                settings->setValue(key, previous);
            else
                settings->remove(key);
            syncOwnerOnly(*settings);
        }
        waiting().done(key);
    });
}
} // namespace

QString UserDefaults::stringForKey(const QString &key)
{
    if (const std::optional<std::optional<QString>> pending = waiting().find(key))
        return pending->value_or(QString());
    const QVariant value = AppConfig::shared().userDefaults()->value(key);
    return value.isValid() ? value.toString() : QString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void UserDefaults::remove(const QString &key)
{
    store(key, std::nullopt);
}
