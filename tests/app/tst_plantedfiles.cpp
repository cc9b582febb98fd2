// Something other than the app's own plain file at the user defaults' name
// or at its lock file's name (a pipe, a link, a folder, a second hard link
// of another file): the app still paints its first frame and quits, reads
// nothing through it, and leaves every file but its own as it was.
#include "service/AppConfig.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One directory entry as seen without following it: its kind, mode and
// file, and what it holds (a plain file's bytes, a link's target).
struct Entry
{
    mode_t mode = 0;
    ino_t inode = 0;
    QByteArray held;
    bool operator==(const Entry &) const = default;
};

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

std::optional<Entry> entryAt(const QString &path)
{
    struct stat info = {};
    if (::lstat(local(path).constData(), &info) != 0)
        return std::nullopt;
    Entry entry{info.st_mode, info.st_ino, {}};
    if (S_ISLNK(info.st_mode)) {
        entry.held = QFile::encodeName(QFile::symLinkTarget(path));
    } else if (S_ISREG(info.st_mode)) {
        // Never opened in a way that could block or follow.
        const int fd = ::open(local(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        QFile file;
        if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            entry.held = file.readAll();
        else
            entry.held = "<unreadable>";
    }
    return entry;
}

// Every entry below root, by path.
QMap<QString, Entry> snapshot(const QString &root)
{
    QMap<QString, Entry> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (const std::optional<Entry> entry = entryAt(path))
            entries.insert(path, *entry);
    }
    return entries;
}

void writeFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(::chmod(local(path).constData(), mode), 0);
}

const QByteArray kPlanted = "[General]\nversion=0.0.1\n";
} // namespace

class TestPlantedFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void launchNeitherBlocksNorChangesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("planted");
        for (const QString &name : {QStringLiteral("defaults.ini"), QStringLiteral("defaults.ini.lock")}) {
            for (const QString &planted : {QStringLiteral("pipe"), QStringLiteral("link"), QStringLiteral("folder"),
                                           QStringLiteral("second hard link")})
                QTest::addRow("%s at %s", qPrintable(planted), qPrintable(name)) << name << planted;
        }
    }

    void launchNeitherBlocksNorChangesThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, planted);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString data = root.filePath(QStringLiteral("data"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        QCOMPARE(::mkdir(local(data).constData(), S_IRWXU), 0);
        QCOMPARE(::mkdir(local(outside).constData(), 0755), 0);
        const QString at = data + QLatin1Char('/') + name;
        // What the planted name leads to sits outside the app's folder, and
        // reads as a defaults file holding another version.
        if (planted == QLatin1String("pipe")) {
            const QString pipe = outside + QStringLiteral("/pipe");
            QCOMPARE(::mkfifo(local(pipe).constData(), 0644), 0);
            QCOMPARE(::link(local(pipe).constData(), local(at).constData()), 0);
        } else if (planted == QLatin1String("link")) {
            const QString target = outside + QStringLiteral("/target");
            writeFile(target, kPlanted, 0644);
            QCOMPARE(::symlink(local(target).constData(), local(at).constData()), 0);
        } else if (planted == QLatin1String("folder")) {
            QCOMPARE(::mkdir(local(at).constData(), 0755), 0);
            writeFile(at + QStringLiteral("/inside"), kPlanted, 0644);
        } else {
            const QString other = outside + QStringLiteral("/other");
            writeFile(other, kPlanted, 0644);
            QCOMPARE(::link(local(other).constData(), local(at).constData()), 0);
        }
        const QMap<QString, Entry> before = snapshot(root.path());

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KVT_DATA_DIR"), data);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KVT_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        // Nothing listens there: the launch's requests fail at once.
        environment.insert(QStringLiteral("KVT_SERVICE_BASE"), QStringLiteral("http://127.0.0.1:9"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.start(QStringLiteral(KVT_BINARY_DIR "/kvt-member"), {});
        QVERIFY(app.waitForStarted());
        // An app blocked on the planted file never ends by itself.
        if (!app.waitForFinished(60000)) {
            app.kill();
            app.waitForFinished();
            QFAIL("the app neither painted and quit nor ended");
        }
        QVERIFY(app.readAllStandardOutput().contains("first frame at"));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        const QMap<QString, Entry> after = snapshot(root.path());
        // The app's own name is replaced by a file of its own, unless a
        // folder holds it.
        const bool replaced = name == QLatin1String("defaults.ini") && planted != QLatin1String("folder");
        for (auto [path, entry] : before.asKeyValueRange()) {
            if (replaced && path == at)
                continue;
            QVERIFY2(after.contains(path), qPrintable(path));
            QVERIFY2(after.value(path) == entry, qPrintable(path));
        }
        const QString defaults = data + QStringLiteral("/defaults.ini");
        if (planted == QLatin1String("folder") && name == QLatin1String("defaults.ini"))
            return;
        struct stat info = {};
        QCOMPARE(::lstat(local(defaults).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        QCOMPARE(info.st_mode & 07777, mode_t(S_IRUSR | S_IWUSR));
        QCOMPARE(info.st_nlink, nlink_t(1));
        const QSettings stored(defaults, QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("version")).toString(), AppConfig::shortVersion());
    }
};

QTEST_GUILESS_MAIN(TestPlantedFiles)
#include "tst_plantedfiles.moc"
