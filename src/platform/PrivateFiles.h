#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Files and folders kept for the owner alone, that never lead elsewhere: a
// link found under one of their names is removed as a link, its target left
// as it was, and nothing is read or written through one.
class PrivateFiles
{
public:
    // Replaces path whole with bytes: a new owner-only file in the same
    // folder, every write checked and synced, then renamed over the name
    // (whatever sits there, a link included, is replaced). On failure the
    // old file stays, the new one is removed, and why (the system's text for
    // the error) is put in *why.
    static bool replace(const QString &path, const QByteArray &bytes, QString *why = nullptr);
    // What path holds when it is a plain file of at most maxBytes; nothing
    // otherwise (missing, a link, a folder, a pipe, too large). When the
    // system failed the read of what may be such a file, *why says why (the
    // system's text); it is left alone when there is no such file.
    static std::optional<QByteArray> read(const QString &path, qint64 maxBytes, QString *why = nullptr);
    // Whether path is a plain file (a link to one is not).
    static bool isPlainFile(const QString &path);
    static bool isLink(const QString &path);
    // Removes path when it is a link; true when one was removed.
    static bool removeLink(const QString &path);
    // Makes path a real folder, owner-only; a link in its place goes first.
    static void makeFolder(const QString &path);

    // The name replace() writes to before the rename: beside path, ending in
    // ".part". Whatever carries such a name was left by a write cut short.
    static QString partNameFor(const QString &path);
    static bool isPartName(const QString &fileName);
    // Deletes what writes cut short left in folder (not below it): their
    // ".part" files, and the "<name>.XXXXXX" copies an earlier version's
    // writes made beside a file still there. Links go as links.
    static void removeLeftovers(const QString &folder);
};
