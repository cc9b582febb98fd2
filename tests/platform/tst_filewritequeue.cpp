#include "platform/FileWriteQueue.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

namespace {
// Log lines, from whichever thread wrote them.
QMutex logMutex;
QStringList *logLines = nullptr;
void keepLine(QtMsgType, const QMessageLogContext &, const QString &line)
{
    QMutexLocker lock(&logMutex);
    if (logLines)
        logLines->append(line);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}
} // namespace

class TestFileWriteQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesLandInOrder_data();
    void writesLandInOrder();
    void failedWriteKeepsTheOldRecord_data();
    void failedWriteKeepsTheOldRecord();
    void openReaderKeepsTheOldRecord();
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

void TestFileWriteQueue::failedWriteKeepsTheOldRecord_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("written at once: told it failed") << false;
    QTest::newRow("queued while held: logged when it fails") << true;
}

// The disk refuses the new record part way (a full disk): the old record
// stays whole, no copy is left beside it, and the log names the record and
// why, never its content.
void TestFileWriteQueue::failedWriteKeepsTheOldRecord()
{
    QFETCH(bool, held);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVTUserModelFile"));
    const QByteArray old = QByteArray("{\"uid\":\"m-1\"}").repeated(8);
    QVERIFY(FileWriteQueue::replaceFile(path, old));
    // Smaller than a write buffer, as records are: the refusal only shows
    // when the buffer goes to disk.
    const QByteArray larger = QByteArray("access-token-kept-secret;").repeated(160);

    QStringList lines;
    logLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    bool answer = false;
    {
        const FileSizeLimit limit(1024);
        if (held)
            FileWriteQueue::hold();
        answer = FileWriteQueue::replaceFile(path, larger);
        FileWriteQueue::waitForAll();
    }
    qInstallMessageHandler(previous);
    logLines = nullptr;

    QCOMPARE(answer, held); // a queued write is answered before it runs
    QCOMPARE(contentOf(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("KVTUserModelFile")});
    const QString logged = lines.join(QLatin1Char('\n'));
    QVERIFY2(logged.contains(QLatin1String("KVTUserModelFile")), qPrintable(logged));
    QVERIFY2(logged.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(logged));
    QVERIFY2(!logged.contains(QLatin1String("secret")), qPrintable(logged));
}

// A record is replaced, never rewritten in place: a reader that opened the
// old one before the write reads it whole, a reader after reads the new.
void TestFileWriteQueue::openReaderKeepsTheOldRecord()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record"));
    const QByteArray old = QByteArray("old record;").repeated(100);
    QVERIFY(FileWriteQueue::replaceFile(path, old));
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));

    const QByteArray shorter("new");
    QVERIFY(FileWriteQueue::replaceFile(path, shorter));
    QCOMPARE(reader.readAll(), old);
    QCOMPARE(contentOf(path), shorter);
}

QTEST_GUILESS_MAIN(TestFileWriteQueue)
#include "tst_filewritequeue.moc"
