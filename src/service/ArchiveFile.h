#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The device's record files: one JSON object per file, written atomically
// and readable by the owner only (they hold tokens and gesture patterns).
class ArchiveFile
{
public:
    // The object stored at path; nothing when the file is missing,
    // unreadable, a link or not a JSON object.
    static std::optional<QJsonObject> read(const QString &path);
    // Whether path holds a record (a plain file, not a link), on disk or on
    // its way there.
    static bool exists(const QString &path);
    // Replaces the file at path with the object (a link there is replaced,
    // not followed). False when it could not, the old file kept;
    // a write queued while writes are held counts as done (see
    // FileWriteQueue), and its failure is logged.
    // A failure is logged by logName, else by the file's name.
    static bool write(const QString &path, const QJsonObject &object, const QString &logName = QString());
};
