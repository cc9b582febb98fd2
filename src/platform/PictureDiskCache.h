#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <atomic>
#include <list>

// Downloaded pictures kept as files in one folder within a byte budget, the
// least recently used out first. The index (sizes, order of use) is kept in
// memory and filled from the folder once, at first use, so storing and
// evicting cost the same with a hundred files as with ten thousand. Used
// from several threads at once. No link is followed: not the folder, not a
// copy's name, not an old folder's; links found are removed as links.
class PictureDiskCache
{
public:
    PictureDiskCache(const QString &folder, qint64 budgetBytes);

    QString folder() const { return m_folder; }
    // Where the copy for key is (or would be) kept.
    QString pathOf(const QString &key) const;
    // The copy kept for key, or empty when there is none (or it is larger
    // than maxBytes). A copy read counts as used.
    QByteArray read(const QString &key, qint64 maxBytes);
    // What the cache holds now, as a mark: a store made with a mark from
    // before a clear does not land. Never waits.
    quint64 mark() const { return m_generation; }
    // Keeps bytes for key (owner-only), then drops the least recently used
    // copies until the folder is within budget again.
    void store(const QString &key, const QByteArray &bytes);
    void store(const QString &key, const QByteArray &bytes, quint64 mark);
    // Forgets the copy for key (say it no longer reads as a picture).
    void remove(const QString &key);
    // Empties the cache at once: the folder is swapped for an empty one and
    // stores begun before do not land. Answers the old folder's new name for
    // the caller to delete off the main thread ("" when nothing is left over).
    QString clear();

    // Deletes old folders that earlier clears left behind (say the app
    // ended before they were gone), fills the index and deletes the copies
    // it finds over the budget, and the files that stores cut short left
    // (never counted as kept). Slow with many files: for a worker.
    void removeLeftovers();

    // What the index holds, for tests and benches.
    bool contains(const QString &key);
    int count();
    qint64 totalBytes();

private:
    struct Entry
    {
        QString name;
        qint64 size = 0;
    };
    using Order = std::list<Entry>;

    QString fileName(const QString &key) const;
    // Locked: fills the index from the folder the first time. Copies over
    // the budget leave the index; their files are doomed, not deleted yet.
    void fillOnce();
    // Not locked: deletes the doomed files.
    void deleteDoomed();
    void deleteDoomedAfterFill();
    void forget(const QString &name);
    void evict();

    const QString m_folder;
    const qint64 m_budget;
    QMutex m_lock;
    bool m_filled = false;
    std::atomic<quint64> m_generation = 0; // changed under the lock only
    qint64 m_total = 0;
    Order m_order; // front: least recently used
    QHash<QString, Order::iterator> m_index;
    QSet<QString> m_doomed; // names of files to delete, out of the index
};
