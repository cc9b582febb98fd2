#include "platform/PictureDiskCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {
const QLatin1String kSuffix(".img");
const QLatin1String kClearedMark(".cleared-");

void makeOwnerOnlyFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

PictureDiskCache::PictureDiskCache(const QString &folder, qint64 budgetBytes)
    : m_folder(folder)
    , m_budget(budgetBytes)
{
}

QString PictureDiskCache::fileName(const QString &key) const
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex()) + kSuffix;
}

QString PictureDiskCache::pathOf(const QString &key) const
{
    return m_folder + QLatin1Char('/') + fileName(key);
}

void PictureDiskCache::fillOnce()
{
    if (m_filled)
        return;
    m_filled = true;
    makeOwnerOnlyFolder(m_folder);

    // Order of use across runs is the order of the files' last writes. The
    // file clock's ticks are compared as they are: no calendar, no time zone.
    namespace fs = std::filesystem;
    struct Found
    {
        QString name;
        qint64 size;
        fs::file_time_type written;
    };
    std::vector<Found> found;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(m_folder.toStdString()), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError))
            continue;
        const QString name = QString::fromStdString(it->path().filename().string());
        if (!name.endsWith(kSuffix))
            continue;
        const auto size = it->file_size(entryError);
        const auto written = it->last_write_time(entryError);
        if (entryError)
            continue;
        found.push_back({name, qint64(size), written});
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.written < b.written; });
    for (const Found &f : found) {
        m_index.insert(f.name, m_order.insert(m_order.end(), Entry{f.name, f.size}));
        m_total += f.size;
    }
    evict();
}

void PictureDiskCache::removeLeftovers()
{
    // Only the old folders' names are read, never the live folder: no lock.
    const QFileInfo self(m_folder);
    QDir parent = self.dir();
    const QString cleared = self.fileName() + kClearedMark + QLatin1Char('*');
    for (const QString &name : parent.entryList({cleared}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(parent.filePath(name)).removeRecursively();
}

void PictureDiskCache::forget(const QString &name)
{
    const auto found = m_index.constFind(name);
    if (found == m_index.constEnd())
        return;
    m_total -= (*found)->size;
    m_order.erase(*found);
    m_index.erase(found);
}

void PictureDiskCache::evict()
{
    while (m_total > m_budget && !m_order.empty()) {
        const Entry oldest = m_order.front();
        QFile::remove(m_folder + QLatin1Char('/') + oldest.name);
        forget(oldest.name);
    }
}

QByteArray PictureDiskCache::read(const QString &key, qint64 maxBytes)
{
    const QString name = fileName(key);
    quint64 generation = 0;
    {
        QMutexLocker lock(&m_lock);
        fillOnce();
        const auto found = m_index.constFind(name);
        if (found == m_index.constEnd())
            return {};
        m_order.splice(m_order.end(), m_order, *found);
        generation = m_generation;
    }
    // Read outside the lock: workers decoding from disk do not queue here.
    QFile file(m_folder + QLatin1Char('/') + name);
    if (file.open(QIODevice::ReadOnly)) {
        if (file.size() > maxBytes)
            return {};
        return file.readAll();
    }
    // Gone behind the index's back.
    QMutexLocker lock(&m_lock);
    if (generation == m_generation)
        forget(name);
    return {};
}

void PictureDiskCache::store(const QString &key, const QByteArray &bytes)
{
    store(key, bytes, mark());
}

void PictureDiskCache::store(const QString &key, const QByteArray &bytes, quint64 generation)
{
    const QString name = fileName(key);
    const QString path = m_folder + QLatin1Char('/') + name;
    {
        QMutexLocker lock(&m_lock);
        fillOnce();
        if (generation != m_generation)
            return;
    }
    // Written outside the lock: a clear never waits for a write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.commit())
        return;
    QMutexLocker lock(&m_lock);
    if (generation != m_generation) {
        // Fetched before a clear: it does not outlive it.
        QFile::remove(path);
        return;
    }
    forget(name);
    m_index.insert(name, m_order.insert(m_order.end(), Entry{name, qint64(bytes.size())}));
    m_total += bytes.size();
    evict();
}

void PictureDiskCache::remove(const QString &key)
{
    const QString name = fileName(key);
    QMutexLocker lock(&m_lock);
    fillOnce();
    forget(name);
    QFile::remove(m_folder + QLatin1Char('/') + name);
}

QString PictureDiskCache::clear()
{
    QMutexLocker lock(&m_lock);
    ++m_generation;
    m_filled = true;
    m_order.clear();
    m_index.clear();
    m_total = 0;
    if (!QFileInfo::exists(m_folder)) {
        makeOwnerOnlyFolder(m_folder);
        return {};
    }
    // A rename is one step however many files there are; the caller deletes
    // the old folder on a worker.
    const QString cleared = m_folder + kClearedMark + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QLatin1Char('-') + QString::number(m_generation.load());
    if (QDir().rename(m_folder, cleared)) {
        makeOwnerOnlyFolder(m_folder);
        return cleared;
    }
    // Cannot be renamed: emptied in place.
    QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(dir.filePath(name)).removeRecursively();
    return {};
}

bool PictureDiskCache::contains(const QString &key)
{
    QMutexLocker lock(&m_lock);
    fillOnce();
    return m_index.contains(fileName(key));
}

int PictureDiskCache::count()
{
    QMutexLocker lock(&m_lock);
    fillOnce();
    return int(m_index.size());
}

qint64 PictureDiskCache::totalBytes()
{
    QMutexLocker lock(&m_lock);
    fillOnce();
    return m_total;
}
