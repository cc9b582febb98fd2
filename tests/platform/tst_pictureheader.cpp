#include "CostlyPictures.h"
#include "GifBuilder.h"
#include "platform/PictureHeader.h"

#include <QImage>
#include <QTest>

namespace {
using Coding = CostlyPictures::JpegCoding;

const QList<QSize> kCmyk444{{1, 1}, {1, 1}, {1, 1}, {1, 1}};
const QList<QSize> kYcc420{{2, 2}, {1, 1}, {1, 1}};

// Palette indices of a size: a diagonal ramp of the given number of colours.
QByteArray ramp(QSize size, int colours)
{
    QByteArray indices;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            indices.append(char((x + y) % colours));
    }
    return indices;
}

QByteArray noise(int count)
{
    QByteArray indices;
    quint32 state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        indices.append(char(state >> 24));
    }
    return indices;
}

QByteArray oneFrame(QSize frame, const QByteArray &indices, int colourBits = 2)
{
    GifBuilder gif(frame, colourBits);
    gif.encodedFrame(QRect(QPoint(), frame), indices, qMax(2, colourBits));
    return gif.finish();
}

// A 16x16 frame whose codes, after a clear and a first pixel, are the given ones.
QByteArray codes16(const QList<int> &codes, int minCodeSize = 2)
{
    GifBuilder gif(QSize(16, 16));
    gif.beginFrame(QRect(0, 0, 16, 16), minCodeSize);
    gif.code(gif.clearCode());
    for (const int code : codes)
        gif.code(code);
    gif.endFrame();
    return gif.finish();
}
} // namespace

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

    // A decoder that has each block only after several scans keeps every
    // coefficient of the picture: 2 bytes for each of 64 a block, each
    // component's blocks padded to whole groups of its sampling factors.
    void jpegCoefficientsKeptWholeAreCounted_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("progressive CMYK 4:4:4, 4096x4096")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), kCmyk444, Coding::Progressive) << 4 * 512 * 512 * 128LL;
        QTest::newRow("CMYK in a scan per component")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), kCmyk444, Coding::SeparateScans) << 4 * 512 * 512 * 128LL;
        QTest::newRow("baseline CMYK: a row of blocks at a time")
            << CostlyPictures::flatJpeg(QSize(4096, 4096), kCmyk444, Coding::Baseline) << 0LL;
        // Brightness 500x375 blocks, its rows padded to 376; colour 250x188.
        QTest::newRow("progressive 4:2:0, 4000x3000")
            << CostlyPictures::flatJpeg(QSize(4000, 3000), kYcc420, Coding::Progressive)
            << (500 * 376 + 2 * 250 * 188) * 128LL;
        // Brightness 3x2 blocks padded to 4x2; colour 9x5 samples, 2x1 blocks.
        QTest::newRow("progressive 4:2:0, 17x9") << CostlyPictures::flatJpeg(QSize(17, 9), kYcc420, Coding::Progressive)
                                                 << (4 * 2 + 2 * 2 * 1) * 128LL;
        // Brightness 5x3 blocks padded to 6x3; colour 17x17 samples, 3x3 blocks.
        QTest::newRow("progressive 4:2:2, 33x17")
            << CostlyPictures::flatJpeg(QSize(33, 17), {{2, 1}, {1, 1}, {1, 1}}, Coding::Progressive)
            << (6 * 3 + 2 * 3 * 3) * 128LL;
        // The encoder writes 4:2:0: brightness 13x8 blocks padded to 14x8,
        // colour 50x30 samples, 7x4 blocks.
        QTest::newRow("progressive, as encoded, 100x60")
            << CostlyPictures::qtJpeg(QSize(100, 60), true) << (14 * 8 + 2 * 7 * 4) * 128LL;
        QTest::newRow("baseline, as encoded") << CostlyPictures::qtJpeg(QSize(100, 60), false) << 0LL;
        const QByteArray whole = CostlyPictures::flatJpeg(QSize(64, 64), kCmyk444, Coding::Progressive);
        QTest::newRow("cut off inside its frame header") << whole.left(whole.indexOf("\xff\xc2") + 8) << 0LL;
        QTest::newRow("no JPEG") << QByteArray("GIF89a") << 0LL;
    }

    void jpegCoefficientsKeptWholeAreCounted()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(qint64, bytes);
        QCOMPARE(PictureHeader::jpegCoefficientBytes(jpeg), bytes);
    }

    // A GIF's codes are followed through its blocks without making a pixel:
    // what an encoder writes fits its frames, a few bytes of codes that
    // each make thousands of pixels do not, and malformed or cut off data
    // is walked without reading past it.
    void gifCodesAreFollowedThroughEveryFrame_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<qint64>("largestFrame");
        QTest::addColumn<bool>("overrun");

        QTest::newRow("as encoded") << oneFrame(QSize(40, 30), ramp(QSize(40, 30), 4)) << 1200LL << false;
        // Noise fills the table again and again: clears and 12-bit codes.
        QTest::newRow("noise of 256 colours, 300x200") << oneFrame(QSize(300, 200), noise(60000), 8) << 60000LL
                                                       << false;
        // One colour: strings thousands of pixels long.
        QTest::newRow("one colour, 2000x2000") << oneFrame(QSize(2000, 2000), QByteArray(4000000, '\1'))
                                                << 4000000LL << false;
        {
            GifBuilder gif(QSize(60, 40), 3);
            gif.comment("made for a test");
            for (int i = 0; i < 3; ++i) {
                gif.delay(10);
                const QRect rect(i * 5, i * 3, 60 - i * 10, 40 - i * 6);
                gif.encodedFrame(rect, ramp(rect.size(), 8), 3, i == 1 ? 3 : 0);
            }
            QTest::newRow("animated, a local colour table and a comment") << gif.finish() << 2400LL << false;
        }
        const QSize frame(50, 20);
        const qint64 padding = PictureHeader::gifPadding(frame.width());
        QTest::newRow("padded with one more row") << oneFrame(frame, ramp(QSize(50, 21), 4)) << 1000LL << false;
        QTest::newRow("padded as far as allowed")
            << oneFrame(frame, QByteArray(1000 + padding, '\2')) << 1000LL << false;
        QTest::newRow("one pixel more than allowed")
            << oneFrame(frame, QByteArray(1000 + padding + 1, '\2')) << 1000LL << true;
        QTest::newRow("codes of thousands of pixels each") << CostlyPictures::gifBomb(QSize(16, 16), 64 * 1024) << 256LL
                                                          << true;
        {
            // Behind an ordinary frame, extensions and a local colour table.
            GifBuilder gif(QSize(16, 16));
            gif.encodedFrame(QRect(0, 0, 16, 16), ramp(QSize(16, 16), 4));
            gif.comment(QByteArray(600, 'x'));
            gif.delay(5);
            gif.beginFrame(QRect(0, 0, 8, 8), 2, 2);
            gif.code(gif.clearCode());
            gif.code(1);
            while (gif.nextEntry() < 4096)
                gif.code(gif.nextEntry());
            gif.endFrame();
            QTest::newRow("codes of thousands of pixels in a later frame") << gif.finish() << 256LL << true;
        }
        {
            // Once the table is full the codes stay 12 bits wide.
            GifBuilder gif(QSize(100, 50));
            gif.beginFrame(QRect(0, 0, 100, 50));
            gif.code(gif.clearCode());
            for (int i = 0; i < 5000; ++i)
                gif.code(i % 4);
            gif.endFrame();
            QTest::newRow("single pixels on past a full table") << gif.finish() << 5000LL << false;
        }
        {
            // What follows the end code is no code: neither decoder nor walk reads it.
            GifBuilder gif(QSize(16, 16));
            gif.beginFrame(QRect(0, 0, 16, 16));
            gif.code(gif.clearCode());
            gif.code(0);
            gif.code(gif.clearCode() + 1);
            for (int i = 0; i < 3000; ++i)
                gif.code(7);
            gif.endFrame(false);
            QTest::newRow("bytes after the end code") << gif.finish() << 256LL << false;
        }
        {
            GifBuilder gif(QSize(16, 16));
            gif.beginFrame(QRect(0, 0, 16, 16));
            gif.code(gif.clearCode());
            for (int i = 0; i < 200; ++i)
                gif.code(3);
            gif.endFrame(false);
            QTest::newRow("no end code") << gif.finish() << 256LL << false;
        }
        // Entries a decoder's table does not hold: its chains come from
        // an earlier table, of any length.
        QTest::newRow("a code past the next entry") << codes16({0, 1, 2, 9}) << 256LL << true;
        QTest::newRow("a first code that is no single pixel") << codes16({0, 1, 6, 4, 7}) << 256LL << true;
        QTest::newRow("the next entry, a string one longer") << codes16({0, 6, 7, 8}) << 256LL << false;
        QTest::newRow("codes wider than any table") << codes16({0}, 12) << 256LL << true;

        const QByteArray whole = oneFrame(QSize(40, 30), ramp(QSize(40, 30), 4));
        QTest::newRow("cut off in its codes") << whole.left(whole.size() / 2) << 1200LL << false;
        QTest::newRow("cut off in its frame header") << whole.left(13 + 12 + 5) << 0LL << false;
        QTest::newRow("cut off in its colour table") << whole.left(15) << 0LL << false;
        // Its one block said longer than the bytes: what follows the end
        // code (the terminator and trailer) is read as its block.
        const qsizetype firstBlock = 13 + 12 + 10 + 1;
        QVERIFY(uchar(whole.at(firstBlock)) < 255 && whole.at(firstBlock + 1 + whole.at(firstBlock)) == '\0');
        QByteArray overlong = whole;
        overlong[firstBlock] = char(0xff);
        QTest::newRow("a block that runs past the end") << overlong << 1200LL << false;
        QTest::newRow("no GIF") << QByteArray("\x89PNG\r\n\x1a\n") << 0LL << false;
    }

    void gifCodesAreFollowedThroughEveryFrame()
    {
        QFETCH(QByteArray, gif);
        QFETCH(qint64, largestFrame);
        QFETCH(bool, overrun);
        const PictureHeader::GifFrames frames = PictureHeader::gifFrames(gif);
        QCOMPARE(frames.largestFrame, largestFrame);
        QCOMPARE(frames.overrun, overrun);
    }
};

QTEST_MAIN(TestPictureHeader)
#include "tst_pictureheader.moc"
