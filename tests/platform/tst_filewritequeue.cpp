#include "platform/FileWriteQueue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFileWriteQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesLandInOrder_data();
    void writesLandInOrder();
};

void TestFileWriteQueue::writesLandInOrder_data()
{
    QTest::addColumn<QStringList>("contents"); // written one after the other to one file
    QTest::addColumn<int>("heldFor");          // how many of them are written while held (-1: none held)

    QTest::newRow("not held: on disk at once") << QStringList{"a", "b"} << -1;
    QTest::newRow("held: the last of two wins") << QStringList{"a", "b"} << 2;
    QTest::newRow("after the release, behind the held ones") << QStringList{"a", "b", "c", "d"} << 1;
    QTest::newRow("an empty record replaces a full one") << QStringList{"full", ""} << 2;
}

void TestFileWriteQueue::writesLandInOrder()
{
    QFETCH(QStringList, contents);
    QFETCH(int, heldFor);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record"));

    if (heldFor >= 0)
        FileWriteQueue::hold();
    for (int i = 0; i < contents.size(); ++i) {
        if (i == heldFor)
            FileWriteQueue::release();
        const QByteArray bytes = contents.at(i).toUtf8();
        QVERIFY(FileWriteQueue::replaceFile(path, bytes));
        if (heldFor < 0) {
            // Nothing held: written before the call returns.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), bytes);
            QVERIFY(!FileWriteQueue::pendingContent(path));
        } else if (i < heldFor) {
            // Held: in memory only, reading back as written.
            QVERIFY(!QFile::exists(path));
            QCOMPARE(FileWriteQueue::pendingContent(path), std::optional<QByteArray>(bytes));
        }
    }
    FileWriteQueue::waitForAll();

    QVERIFY(!FileWriteQueue::pendingContent(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents.last().toUtf8());
    QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QTEST_GUILESS_MAIN(TestFileWriteQueue)
#include "tst_filewritequeue.moc"
