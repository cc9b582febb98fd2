#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// Replaces the device's record files whole and durably (a temporary copy,
// flushed to disk, renamed over the file), in the order they were asked.
// Normally a write runs at once on the calling thread. While writes are held
// (the app's launch, up to its first frame) and until the held ones are
// done, they wait in memory and then run in order on a thread of their own,
// so the first frame waits for no disk flush. A queued file's content reads
// back through pendingContent until it is on disk.
class FileWriteQueue
{
public:
    // Writes from now on wait in memory.
    static void hold();
    // Held writes start on the background thread, in order.
    static void release();
    // Releases and returns once every queued write is done.
    static void waitForAll();

    // bytes become the whole of path, readable by its owner alone (a link
    // at path is replaced, not written through). True when written, or
    // queued. A write that fails leaves the old file as it was and is logged
    // with why, and named by logName (by the file's name when empty: give
    // one when the name itself is not for the log).
    static bool replaceFile(const QString &path, const QByteArray &bytes, const QString &logName = QString());
    // What a queued write will give path, while it waits.
    static std::optional<QByteArray> pendingContent(const QString &path);
    // Any other disk write, run now or queued in order like the files.
    static void run(std::function<void()> write);
};
