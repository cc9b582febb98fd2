#include "platform/PictureHeader.h"

#include <QTest>

// The scan count walks a JPEG's segments the way its decoder does. Each
// row is a JPEG in hex, its segments written apart; a scan header is
// "ffda0008" and six bytes, followed by its coded data.
class TestPictureHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void jpegScansAreCountedByWalkingSegments_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<int>("stopAfter");
        QTest::addColumn<int>("scans");
        const QByteArray sos = " ffda0008 010100003f00 ";
        QTest::newRow("two scans") << "ffd8" + sos + "1122" + sos + "3344 ffd9" << 10 << 2;
        QTest::newRow("a stuffed zero and restarts inside coded data")
            << "ffd8" + sos + "11ff0022 ffd0 33ffd7 44" + sos + "55 ffd9" << 10 << 2;
        QTest::newRow("fill bytes before a marker") << "ffd8" + sos + "11 ffffff" + sos.trimmed().mid(2) + "22 ffd9"
                                                    << 10 << 2;
        QTest::newRow("scan markers inside a comment")
            << "ffd8 fffe000a ffda ffda ffda ffda" + sos + "11 ffd9" << 10 << 1;
        QTest::newRow("nothing read past the end marker") << "ffd8" + sos + "11 ffd9" + sos + "22" << 10 << 1;
        QTest::newRow("the count stops past the limit") << "ffd8" + sos + "11" + sos + "22" + sos + "33 ffd9" << 1 << 2;
        QTest::newRow("a segment longer than the bytes") << "ffd8 ffe0ff00 0000" + sos + "11 ffd9" << 10 << 0;
        QTest::newRow("no JPEG") << QByteArray("89504e470d0a1a0a" + sos) << 10 << 0;
    }

    void jpegScansAreCountedByWalkingSegments()
    {
        QFETCH(QByteArray, hex);
        QFETCH(int, stopAfter);
        QFETCH(int, scans);
        QCOMPARE(PictureHeader::jpegScans(QByteArray::fromHex(hex.replace(' ', "")), stopAfter), scans);
    }
};

QTEST_MAIN(TestPictureHeader)
#include "tst_pictureheader.moc"
