/*
 * Checks PictureRaster and NamedImage. An image is encoded to bytes, its size is read back from
 * those bytes alone, and it is decoded into premultiplied ARGB that equals the source. Byte arrays
 * that are cut, padded, badly tagged or carry impossible sizes decode to a null image. Every SVG
 * under :/images is drawn by NamedImage at the size and with the pixels that QImageReader gives
 * for that source, at a device pixel ratio of 1.
 */
#include "platform/NamedImage.h"
#include "platform/PictureRaster.h"

#include <QDirIterator>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

namespace {

QImage sample()
{
    // Three by two and transparent except for one opaque red pixel and one blue pixel at alpha
    // 128, so a round trip that lost alpha or premultiplication would change the image.
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
    return image;
}

// The pictures the resources name, as the code asks for them.
QStringList pictureNames()
{
    QStringList names;
    // Lists only the top level of the resource folder and only *.svg files. completeBaseName drops
    // the ".svg", giving the name that NamedImage is asked for.
    QDirIterator it(QStringLiteral(":/images"), {QStringLiteral("*.svg")});
    while (it.hasNext()) {
        it.next();
        names << it.fileInfo().completeBaseName();
    }
    // Sorted so the pictures are checked, and any failure reported, in a fixed order.
    names.sort();
    return names;
}

} // namespace

class TestPictureRaster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        const QByteArray bytes = PictureRaster::encode(sample());
        QCOMPARE(PictureRaster::size(bytes), QSize(3, 2));
        const QImage back = PictureRaster::decode(bytes);
        QCOMPARE(back.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(back, sample());
        // The image holds its bytes: it outlives the caller's copy.
        QImage kept;
        {
            QByteArray copy = PictureRaster::encode(sample());
            kept = PictureRaster::decode(std::move(copy));
        }
        QCOMPARE(kept, sample());
        // The kept image must also survive a trip through QPixmap unchanged.
        QCOMPARE(QPixmap::fromImage(kept).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), sample());
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = PictureRaster::encode(sample());
        QByteArray wrongMagic = good;
        wrongMagic[0] = 'X';
        QByteArray zeroWidth = good;
        // The test writes the width as a little-endian 32-bit value at byte 8 and the height at
        // byte 12, next to the magic at byte 0.
        qToLittleEndian<quint32>(0, zeroWidth.data() + 8);
        QByteArray hugeHeight = good;
        // With a width of 3 this height names far more pixels than the bytes that follow, so
        // decoding must give up.
        qToLittleEndian<quint32>(0x7fffffff, hugeHeight.data() + 12);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only, cut") << good.left(10);
        QTest::newRow("pixels cut short") << good.left(good.size() - 1);
        // Extra bytes count as malformed too: the pixel data has to fill the rest of the array
        // exactly.
        QTest::newRow("bytes beyond the pixels") << good + QByteArray(4, '\0');
        QTest::newRow("wrong magic") << wrongMagic;
        QTest::newRow("zero width") << zeroWidth;
        QTest::newRow("height beyond any picture") << hugeHeight;
    }

    void malformed()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(PictureRaster::decode(bytes).isNull());
    }

    // The build draws every picture as the screen would draw its source.
    void drawnPicturesMatchTheirSources()
    {
        const QStringList names = pictureNames();
        // Over 50 names, so an empty or broken resource listing cannot pass the loop by checking
        // nothing.
        QVERIFY(names.size() > 50);
        for (const QString &name : names) {
            QImageReader source(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
            const QImage expected = source.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(!expected.isNull(), qPrintable(name));
            QCOMPARE(NamedImage::pointSize(name), expected.size());
            const QPixmap shown = NamedImage::pixmap(name);
            QCOMPARE(shown.devicePixelRatio(), 1.0);
            QVERIFY2(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected,
                     qPrintable(name));
        }
        QVERIFY(!NamedImage::exists(QStringLiteral("no such picture")));
        QVERIFY(NamedImage::pixmap(QStringLiteral("no such picture")).isNull());
    }
};

QTEST_MAIN(TestPictureRaster)
#include "tst_pictureraster.moc"
