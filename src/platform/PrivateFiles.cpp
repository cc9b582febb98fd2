#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QLatin1String kPartSuffix(".part");

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of bytes to fd, then to the disk; errno tells why not.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return ::fdatasync(fd) == 0;
}

bool lstatOf(const QString &path, struct stat *info)
{
    return ::lstat(local(path).constData(), info) == 0;
}
} // namespace

bool PrivateFiles::replace(const QString &path, const QByteArray &bytes, QString *why)
{
    const QByteArray part = local(partNameFor(path));
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    int error = 0;
    if (fd < 0) {
        error = errno;
    } else {
        // The mode asked for may have been narrowed further, never widened.
        bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, bytes);
        if (!written)
            error = errno;
        if (::close(fd) != 0 && written) {
            written = false;
            error = errno;
        }
        // The rename replaces the name itself: a link there is not followed.
        if (written && ::rename(part.constData(), local(path).constData()) != 0)
            error = errno;
        if (error != 0)
            ::unlink(part.constData());
    }
    if (error != 0 && why)
        *why = errorText(error);
    return error == 0;
}

std::optional<QByteArray> PrivateFiles::read(const QString &path, qint64 maxBytes, QString *why)
{
    // Never through a link, and never anything but a plain file (a pipe
    // would block the reader).
    const int fd = ::open(local(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Nothing there, a link, a socket, or a file not ours to read: no
        // file of the app's. Anything else is the system failing.
        const int error = errno;
        if (why && error != ENOENT && error != ELOOP && error != ENXIO && error != ENOTDIR && error != EACCES
            && error != EPERM)
            *why = errorText(error);
        return std::nullopt;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    // The read takes memory for all it asks at once: the file's size (and
    // a byte more, to reach its end), not the limit.
    QByteArray bytes(qMin(maxBytes, qint64(info.st_size)) + 1, Qt::Uninitialized);
    qint64 got = 0;
    int error = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    if (error != 0) {
        if (why)
            *why = errorText(error);
        return std::nullopt;
    }
    if (got > maxBytes)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

bool PrivateFiles::isPlainFile(const QString &path)
{
    struct stat info = {};
    return lstatOf(path, &info) && S_ISREG(info.st_mode);
}

bool PrivateFiles::isLink(const QString &path)
{
    struct stat info = {};
    return lstatOf(path, &info) && S_ISLNK(info.st_mode);
}

bool PrivateFiles::removeLink(const QString &path)
{
    return isLink(path) && ::unlink(local(path).constData()) == 0;
}

void PrivateFiles::makeFolder(const QString &path)
{
    removeLink(path);
    QDir().mkpath(path);
    // chmod on the name would follow a link planted since: the folder is
    // opened without following one, and narrowed through that.
    const int fd = ::open(local(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != S_IRWXU)
        ::fchmod(fd, S_IRWXU);
    ::close(fd);
}

QString PrivateFiles::partNameFor(const QString &path)
{
    return path + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate64(), 16) + kPartSuffix;
}

bool PrivateFiles::isPartName(const QString &fileName)
{
    return fileName.endsWith(kPartSuffix);
}

void PrivateFiles::removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QSet<QString> present(names.cbegin(), names.cend());
    // An earlier version's save files: the name, a dot and six letters or
    // digits.
    static const QRegularExpression saveCopy(QStringLiteral("^(.+)\\.[A-Za-z0-9]{6}$"));
    for (const QString &name : names) {
        const QRegularExpressionMatch match = saveCopy.match(name);
        const bool leftover = isPartName(name) || (match.hasMatch() && present.contains(match.captured(1)));
        if (!leftover)
            continue;
        const QString path = dir.filePath(name);
        struct stat info = {};
        if (lstatOf(path, &info) && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            ::unlink(local(path).constData());
    }
}
