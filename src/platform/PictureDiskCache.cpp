#include "platform/PictureDiskCache.h"

#include "platform/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
const QLatin1String kSuffix(".img");
const QLatin1String kClearedMark(".cleared-");

fs::path pathOfName(const QString &path)
{
    return fs::path(path.toStdString());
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
    PrivateFiles::makeFolder(m_folder);

    // Order of use across runs is the order of the files' last writes. The
    // file clock's ticks are compared as they are: no calendar, no time zone.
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
        const fs::file_status status = it->symlink_status(entryError);
        const QString name = QString::fromStdString(it->path().filename().string());
        // A link under a copy's name would lead reads and writes elsewhere:
        // it goes, as a link.
        if (fs::is_symlink(status) && name.endsWith(kSuffix)) {
            fs::remove(it->path(), entryError);
            continue;
        }
        // A store cut short by the app's end: no store of this run has begun
        // yet (each fills the index first), so none of these is in use. They
        // go with the copies pushed out, and never count as kept.
        if (PrivateFiles::isPartName(name)) {
            m_doomed.insert(name);
            continue;
        }
        if (!fs::is_regular_file(status) || !name.endsWith(kSuffix))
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
    // Over the budget from the start: the oldest leave the index now, their
    // files a moment later (deleteDoomed), so the first read waits for the
    // scan only.
    while (m_total > m_budget && !m_order.empty()) {
        const QString oldest = m_order.front().name;
        forget(oldest);
        m_doomed.insert(oldest);
    }
}

void PictureDiskCache::deleteDoomed()
{
    // One file at a time under the lock: a store of the same name meanwhile
    // takes it off the list first, so its new copy is never deleted.
    for (;;) {
        QMutexLocker lock(&m_lock);
        if (m_doomed.isEmpty())
            return;
        const QString name = *m_doomed.cbegin();
        m_doomed.erase(m_doomed.cbegin());
        QFile::remove(m_folder + QLatin1Char('/') + name);
    }
}

void PictureDiskCache::removeLeftovers()
{
    // Only the old folders' names are read, never the live folder: no lock.
    // Only real folders are old folders: a link of that name goes as a
    // link, its target untouched. Nothing inside is followed either.
    const QFileInfo self(m_folder);
    QDir parent = self.dir();
    const QString cleared = self.fileName() + kClearedMark + QLatin1Char('*');
    for (const QString &name : parent.entryList({cleared}, QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot)) {
        std::error_code error;
        const fs::path path = pathOfName(parent.filePath(name));
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::is_symlink(status))
            fs::remove(path, error);
        else if (fs::is_directory(status))
            fs::remove_all(path, error);
    }
    // At launch, on a worker: the index is filled here, most likely before
    // the first read needs it, and what the fill pushed out is deleted.
    {
        QMutexLocker lock(&m_lock);
        fillOnce();
    }
    deleteDoomed();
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
    // Never through a link, and never anything but a plain file (a pipe
    // would block the worker).
    const QString path = m_folder + QLatin1Char('/') + name;
    if (std::optional<QByteArray> bytes = PrivateFiles::read(path, maxBytes))
        return *std::move(bytes);
    // Larger than this caller takes: kept for others.
    const QFileInfo info(path);
    if (!info.isSymLink() && info.isFile() && info.size() > maxBytes)
        return {};
    // Gone behind the index's back, or no longer a plain file: a link goes
    // as a link.
    PrivateFiles::removeLink(path);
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
        m_doomed.remove(name);
    }
    // Written outside the lock: a clear never waits for a write. A new
    // owner-only file in the folder is renamed over the name, so whatever
    // sits there (a link included) is replaced, never written through.
    if (!PrivateFiles::replace(path, bytes))
        return;
    {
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
    deleteDoomed();
}

void PictureDiskCache::remove(const QString &key)
{
    const QString name = fileName(key);
    {
        QMutexLocker lock(&m_lock);
        fillOnce();
        forget(name);
        m_doomed.remove(name);
        QFile::remove(m_folder + QLatin1Char('/') + name);
    }
    deleteDoomed();
}

QString PictureDiskCache::clear()
{
    QMutexLocker lock(&m_lock);
    ++m_generation;
    m_filled = true;
    m_doomed.clear(); // they go with the old folder
    m_order.clear();
    m_index.clear();
    m_total = 0;
    // A missing folder is made; a link in its place is replaced by a real
    // folder, and what it leads to is left alone.
    if (PrivateFiles::isLink(m_folder) || !QFileInfo::exists(m_folder)) {
        PrivateFiles::makeFolder(m_folder);
        return {};
    }
    // A rename is one step however many files there are; the caller deletes
    // the old folder on a worker.
    const QString cleared = m_folder + kClearedMark + QString::number(QDateTime::currentMSecsSinceEpoch())
        + QLatin1Char('-') + QString::number(m_generation.load());
    if (QDir().rename(m_folder, cleared)) {
        PrivateFiles::makeFolder(m_folder);
        return cleared;
    }
    // Cannot be renamed: emptied in place, links inside removed as links.
    std::error_code error;
    for (fs::directory_iterator it(pathOfName(m_folder), error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        fs::remove_all(it->path(), entryError);
    }
    return {};
}

bool PictureDiskCache::contains(const QString &key)
{
    deleteDoomedAfterFill();
    QMutexLocker lock(&m_lock);
    return m_index.contains(fileName(key));
}

int PictureDiskCache::count()
{
    deleteDoomedAfterFill();
    QMutexLocker lock(&m_lock);
    return int(m_index.size());
}

qint64 PictureDiskCache::totalBytes()
{
    deleteDoomedAfterFill();
    QMutexLocker lock(&m_lock);
    return m_total;
}

void PictureDiskCache::deleteDoomedAfterFill()
{
    {
        QMutexLocker lock(&m_lock);
        fillOnce();
    }
    deleteDoomed();
}
