/*
 * Checks that, once the app window exists, a default font at several pixel sizes resolves to the
 * app's first font family, and that this one raw face has glyphs for Chinese, digits and Latin
 * letters alike. A second case checks that installing the app font leaves the application's point
 * size unchanged.
 */
#include "platform/AppFont.h"
#include "platform/AppWindow.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTest>

// Digits and Latin letters come from the same face as the Chinese text.
class TestAppFont : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three pixel sizes, each run as its own row.
    void oneFaceForChineseAndDigits_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("12") << 12;
        QTest::newRow("15") << 15;
        QTest::newRow("20") << 20;
    }
    void oneFaceForChineseAndDigits()
    {
        QFETCH(int, pixelSize);
        const QStringList installed = QFontDatabase::families();
        // Without the CJK family installed the family comparison cannot hold, so the row is
        // skipped rather than failed.
        if (!installed.contains(AppFont::families().constFirst()))
            QSKIP("the CJK family of the set-up is not installed here");

        // The window is built before the font is resolved; the check that a default QFont lands on
        // the first family relies on that.
        AppWindow window;
        QFont font; // what every label and painted row starts from
        font.setPixelSize(pixelSize);
        QCOMPARE(QFontInfo(font).family(), AppFont::families().constFirst());
        const QRawFont raw = QRawFont::fromFont(font);
        // Every character, Chinese, digit and Latin alike, must be in the one raw face, not
        // supplied by a fallback font.
        for (const QChar c : QStringLiteral("积分2990KVT202405301000兑换"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    void sizeIsKept()
    {
        const qreal before = QApplication::font().pointSizeF();
        // Installing the font must not change the point size it found.
        AppFont::install();
        QCOMPARE(QApplication::font().pointSizeF(), before);
    }
};

QTEST_MAIN(TestAppFont)
#include "tst_appfont.moc"
