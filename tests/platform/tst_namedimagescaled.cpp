#include "platform/NamedImage.h"

#include <QApplication>
#include <QImageReader>
#include <QTest>

// On a screen of two pixels per point the pictures are drawn from their
// sources at that ratio, not blown up from the ones drawn ahead of time.
class TestNamedImageScaled : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawnAtTheScreensRatio_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tab icon") << QStringLiteral("home@2_64");
        QTest::newRow("guide page") << QStringLiteral("引导页1@2");
    }

    void drawnAtTheScreensRatio()
    {
        QFETCH(QString, name);
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        const QSize points = NamedImage::pointSize(name);
        QVERIFY(points.isValid());
        const QPixmap shown = NamedImage::pixmap(name);
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), points * 2);

        QImageReader source(QStringLiteral(":/images/") + name + QStringLiteral(".svg"));
        source.setScaledSize(points * 2);
        QImage expected = source.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(2.0);
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestNamedImageScaled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_namedimagescaled.moc"
