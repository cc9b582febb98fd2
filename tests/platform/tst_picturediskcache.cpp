// The picture disk cache against links planted in and around its folder:
// whatever it stores, reads, indexes, evicts or clears, nothing outside the
// folder is created, changed or emptied.
#include "platform/PictureDiskCache.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Everything under root as found, links not followed: kind, mode, bytes.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString what = QString::number(int(info.permissions()), 16);
        if (info.isSymLink()) {
            what += " link " + info.symLinkTarget();
        } else if (info.isDir()) {
            what += " folder";
        } else {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                what += " " + QString::fromLatin1(file.readAll());
        }
        found.insert(QDir(root).relativeFilePath(info.filePath()), what);
    }
    return found;
}

bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// Owner, group and others' bits (the "user" ones repeat the owner's).
QFileDevice::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & ~QFileDevice::Permissions(0x0f00);
}
} // namespace

class TestPictureDiskCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // place: where the link is planted ("copy": under the cache-file name
    // of "a"; "leftover": as an old cleared folder; "folder": the cache's
    // folder itself). target: what it leads to, outside. step: what the
    // cache does then ("store in use": stores "a" again after the link took
    // the place of its copy, long after the folder was first read).
    void plantedLinksAreNeverFollowed_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("step");
        const QList<std::array<const char *, 3>> rows{
            {"copy", "file", "store"},      {"copy", "missing", "store"},  {"copy", "folder", "store"},
            {"copy", "file", "fill"},       {"copy", "missing", "fill"},   {"copy", "folder", "fill"},
            {"copy", "file", "read"},       {"copy", "folder", "read"},    {"copy", "file", "evict"},
            {"copy", "file", "clear"},      {"leftover", "folder", "leftovers"},
            {"leftover", "file", "leftovers"}, {"folder", "folder", "store"}, {"folder", "folder", "fill"},
            {"folder", "folder", "clear"},  {"folder", "missing", "store"},
            {"copy", "file", "store in use"}, {"copy", "missing", "store in use"},
        };
        for (const auto &[place, target, step] : rows)
            QTest::addRow("%s to a %s, %s", place, target, step) << place << target << step;
    }

    void plantedLinksAreNeverFollowed()
    {
        QFETCH(QString, place);
        QFETCH(QString, target);
        QFETCH(QString, step);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside + "/folder"));
        for (const QString &name : {QString("file"), QString("folder/kept")}) {
            QFile file(outside + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("outside") == 7);
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther));
        }
        const QMap<QString, QString> before = snapshot(outside);
        const QString to = outside + "/" + target;

        const QString folder = dir.filePath("images");
        PictureDiskCache cache(folder, 150);
        QString planted;
        if (place == "folder") {
            planted = folder;
            QVERIFY(QFile::link(to, planted));
        } else if (place == "leftover") {
            planted = folder + ".cleared-1-1";
            QVERIFY(QFile::link(to, planted));
        } else {
            planted = cache.pathOf("a");
            QVERIFY(QDir().mkpath(folder));
            // Planted before the first use, or under a copy already kept.
            if (step == "read" || step == "evict" || step == "clear" || step == "store in use") {
                cache.store("a", QByteArray(100, 'a'));
                QVERIFY(QFile::remove(planted));
            }
            QVERIFY(QFile::link(to, planted));
        }

        const QByteArray bytes(100, 'b');
        if (step == "store" || step == "store in use") {
            cache.store("a", bytes);
            QCOMPARE(cache.read("a", 1000), bytes);
            const QFileInfo kept(cache.pathOf("a"));
            QVERIFY(kept.isFile() && !kept.isSymLink());
            QCOMPARE(modeOf(kept.filePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (step == "fill") {
            QCOMPARE(cache.contains("a"), false);
            QCOMPARE(cache.totalBytes(), qint64(0));
        } else if (step == "read") {
            QCOMPARE(cache.read("a", 1000), QByteArray());
            QVERIFY(!cache.contains("a"));
        } else if (step == "evict") {
            cache.store("b", bytes); // pushes "a" out
            QVERIFY(!cache.contains("a"));
            QVERIFY(cache.contains("b"));
        } else if (step == "clear") {
            // As the app does it: the old folder is deleted right after.
            const QString cleared = cache.clear();
            if (!cleared.isEmpty())
                QVERIFY(QDir(cleared).removeRecursively());
            QCOMPARE(cache.count(), 0);
        } else if (step == "leftovers") {
            cache.removeLeftovers();
        }

        QCOMPARE(snapshot(outside), before);
        QVERIFY(!isLink(planted));
        if (place != "leftover") {
            const QFileInfo info(folder);
            QVERIFY(info.isDir() && !info.isSymLink());
            QCOMPARE(modeOf(folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    // A folder found over the budget: the oldest copy leaves the index at
    // once, so the first read answers without waiting for its file to be
    // deleted; the file goes with the next step that may take the time, and
    // a copy stored again under its name meanwhile stays.
    void copiesOverTheBudgetGoAfterTheFirstRead_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("aKept");
        QTest::newRow("the launch worker") << "leftovers" << false;
        QTest::newRow("another store") << "store d" << false;
        QTest::newRow("the same name stored again") << "store a" << true;
    }

    void copiesOverTheBudgetGoAfterTheFirstRead()
    {
        QFETCH(QString, step);
        QFETCH(bool, aKept);
        QTemporaryDir dir;
        const QString folder = dir.filePath("images");
        {
            PictureDiskCache earlier(folder, 1000);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            int age = 300;
            for (const QString &key : {QString("a"), QString("b"), QString("c")}) {
                earlier.store(key, QByteArray(30, key.at(0).toLatin1()));
                QFile file(earlier.pathOf(key));
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
                age -= 100;
            }
        }
        PictureDiskCache cache(folder, 70);
        QCOMPARE(cache.read("c", 1000), QByteArray(30, 'c'));
        QCOMPARE(cache.read("a", 1000), QByteArray()); // out of the index already
        if (step == "leftovers")
            cache.removeLeftovers();
        else
            cache.store(step.mid(6), QByteArray(10, 'n'));
        QCOMPARE(QFile::exists(cache.pathOf("a")), aKept);
        QCOMPARE(cache.contains("a"), aKept);
        if (aKept)
            QCOMPARE(cache.read("a", 1000), QByteArray(10, 'n'));
        QVERIFY(cache.totalBytes() <= 70);
        qint64 onDisk = 0;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
            onDisk += info.size();
        QCOMPARE(onDisk, cache.totalBytes());
    }

    // Copies a store cut short left (the app ended midway) go with the
    // launch worker or the first store, and never count as kept: the
    // budget holds.
    void cutShortStoresGoAtFirstUse_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("the launch worker") << "leftovers";
        QTest::newRow("a store") << "store";
    }

    void cutShortStoresGoAtFirstUse()
    {
        QFETCH(QString, step);
        QTemporaryDir dir;
        const QString folder = dir.filePath("images");
        {
            PictureDiskCache earlier(folder, 1000);
            earlier.store("a", QByteArray(30, 'a'));
        }
        const QString part = folder + "/" + QFileInfo(PictureDiskCache(folder, 1000).pathOf("b")).fileName()
            + ".5f3a9c.part";
        QFile cut(part);
        QVERIFY(cut.open(QIODevice::WriteOnly) && cut.write(QByteArray(500, 'b')) == 500);
        cut.close();

        PictureDiskCache cache(folder, 100);
        if (step == "leftovers")
            cache.removeLeftovers();
        else
            cache.store("c", QByteArray(40, 'c'));
        QVERIFY(!QFile::exists(part));
        QVERIFY(cache.totalBytes() <= 100);
        qint64 onDisk = 0;
        for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            onDisk += info.size();
        QCOMPARE(onDisk, cache.totalBytes());
        QCOMPARE(cache.read("a", 1000), QByteArray(30, 'a'));
    }

    // A store leaves nothing behind but the copy, and a later cache over
    // the same folder finds it again.
    void storeLeavesOnlyTheCopy()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("images");
        {
            PictureDiskCache cache(folder, 1000);
            cache.store("a", QByteArray(10, 'a'));
            cache.store("a", QByteArray(20, 'a'));
            cache.store("b", QByteArray(30, 'b'));
        }
        PictureDiskCache cache(folder, 1000);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
        QCOMPARE(cache.totalBytes(), qint64(50));
        QCOMPARE(cache.read("a", 1000), QByteArray(20, 'a'));
    }

    // A copy larger than one reader takes is not given to it, and stays
    // kept for a reader that takes more.
    void copyTooLargeForAReaderStays()
    {
        QTemporaryDir dir;
        PictureDiskCache cache(dir.filePath("images"), 1000);
        cache.store("a", QByteArray(30, 'a'));
        QCOMPARE(cache.read("a", 10), QByteArray());
        QVERIFY(cache.contains("a"));
        QCOMPARE(cache.totalBytes(), qint64(30));
        QCOMPARE(cache.read("a", 30), QByteArray(30, 'a'));
    }
};

QTEST_GUILESS_MAIN(TestPictureDiskCache)
#include "tst_picturediskcache.moc"
