#include "platform/FileWriteQueue.h"

#include "platform/PendingValues.h"
#include "platform/PrivateFiles.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QThreadPool>

#include <deque>

Q_LOGGING_CATEGORY(lcFileWrites, "kvt.filewrites")

namespace {

struct Queue
{
    QMutex mutex;
    bool held = false;
    // Writes asked for and not done yet, in order; the first may be running.
    std::deque<std::function<void()>> waiting;
    qsizetype outstanding = 0;
    // The content each queued file write will give its path.
    PendingValues<QByteArray> pending;
    // One thread, so writes keep their order.
    QThreadPool pool;

    Queue() { pool.setMaxThreadCount(1); }
    ~Queue() { pool.waitForDone(); }
};

Queue &queue()
{
    static Queue q;
    return q;
}

bool writeNow(const QString &path, const QByteArray &bytes, const QString &logName)
{
    // Checked write by write and synced before the rename: a full disk
    // leaves the old record whole, never an empty or cut one.
    QString why;
    if (PrivateFiles::replace(path, bytes, &why))
        return true;
    // The name says which record; its content stays out of the log.
    qCWarning(lcFileWrites).noquote() << "record" << (logName.isEmpty() ? QFileInfo(path).fileName() : logName)
                                      << "not written:" << why;
    return false;
}

// Called with the lock held: hands the waiting writes to the thread.
void startWaiting(Queue &q)
{
    while (!q.waiting.empty()) {
        std::function<void()> write = std::move(q.waiting.front());
        q.waiting.pop_front();
        q.pool.start([write = std::move(write)] {
            write();
            Queue &q = queue();
            QMutexLocker lock(&q.mutex);
            --q.outstanding;
        });
    }
}

// Called with the lock held: true when write must wait its turn (and now
// does), false when it may run at once.
bool queuedLocked(Queue &q, std::function<void()> write)
{
    if (!q.held && q.outstanding == 0)
        return false;
    ++q.outstanding;
    q.waiting.push_back(std::move(write));
    if (!q.held)
        startWaiting(q);
    return true;
}

} // namespace

void FileWriteQueue::hold()
{
    Queue &q = queue();
    QMutexLocker lock(&q.mutex);
    q.held = true;
}

void FileWriteQueue::release()
{
    Queue &q = queue();
    QMutexLocker lock(&q.mutex);
    q.held = false;
    startWaiting(q);
}

void FileWriteQueue::waitForAll()
{
    release();
    queue().pool.waitForDone();
}

bool FileWriteQueue::replaceFile(const QString &path, const QByteArray &bytes, const QString &logName)
{
    Queue &q = queue();
    // Named before it can run, so its end never comes first.
    q.pending.add(path, bytes);
    {
        QMutexLocker lock(&q.mutex);
        const bool later = queuedLocked(q, [path, bytes, logName] {
            writeNow(path, bytes, logName);
            queue().pending.done(path);
        });
        if (later)
            return true;
    }
    q.pending.done(path);
    return writeNow(path, bytes, logName);
}

std::optional<QByteArray> FileWriteQueue::pendingContent(const QString &path)
{
    return queue().pending.find(path);
}

void FileWriteQueue::run(std::function<void()> write)
{
    Queue &q = queue();
    {
        QMutexLocker lock(&q.mutex);
        if (queuedLocked(q, write))
            return;
    }
    write();
}
