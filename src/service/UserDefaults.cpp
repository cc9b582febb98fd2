#include "service/UserDefaults.h"

#include "platform/FileWriteQueue.h"
#include "platform/IniText.h"
#include "platform/PrivateFiles.h"
#include "service/AppConfig.h"

#include <QLoggingCategory>
#include <optional>

namespace {
Q_LOGGING_CATEGORY(lcDefaults, "kvt.defaults")

const QLatin1String kFileName("defaults.ini");
// A few short texts; anything far larger is not ours.
constexpr qint64 kMaxSize = 1024 * 1024;

QString storePath()
{
    return AppConfig::shared().dataDir() + QLatin1Char('/') + kFileName;
}

// What the store holds: as its write still waiting will leave it, else as on
// disk. Read like every record, only from a plain file, never through a
// link and never waiting on a pipe: anything else there holds no values.
// Nothing when the system failed the read (why says why).
std::optional<QMap<QString, QString>> load(const QString &path, QString *why = nullptr)
{
    std::optional<QByteArray> bytes = FileWriteQueue::pendingContent(path);
    if (!bytes) {
        QString failed;
        bytes = PrivateFiles::read(path, kMaxSize, &failed);
        if (!failed.isEmpty()) {
            if (why)
                *why = failed;
            return std::nullopt;
        }
    }
    return bytes ? IniText::parse(*bytes) : QMap<QString, QString>();
}

// Stores value (none: removes the key), at once or in its turn. The store is
// rewritten whole by the records' writer: a new owner-only file of the
// app's own replaces the name, so whatever was there (a link, a pipe, a
// second name of another file) is left as it was. A rewrite that fails
// leaves the old store, which is what reads back then; it is logged with
// the system's reason.
void store(const QString &key, const std::optional<QString> &value)
{
    // The folder is made (owner-only) before anything is written in it.
    const QString path = AppConfig::shared().privateDir() + QLatin1Char('/') + kFileName;
    QString why;
    std::optional<QMap<QString, QString>> values = load(path, &why);
    // Values the store could not show are not written over.
    if (!values) {
        qCWarning(lcDefaults).noquote() << "record" << kFileName << "not written:" << why;
        return;
    }
    QMap<QString, QString> changed = *values;
    if (value)
        changed.insert(key, *value);
    else
        changed.remove(key);
    if (changed == *values)
        return;
    FileWriteQueue::replaceFile(path, IniText::format(changed));
}
} // namespace

QString UserDefaults::stringForKey(const QString &key)
{
    const std::optional<QMap<QString, QString>> values = load(storePath());
    return values ? values->value(key) : QString();
}

void UserDefaults::setString(const QString &key, const QString &value)
{
    store(key, value);
}

void UserDefaults::remove(const QString &key)
{
    store(key, std::nullopt);
}
