// The news row's summary: how its text is split into the two lines a row
// shows, and that a row fitted once at one width is not shown stale at
// another width or with another text.
#include "ui/KVTNewsDetialXibCell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

using Summary = KVTNewsDetialXibCell::Summary;

namespace {
const QString kEllipsis(QChar(0x2026));

QFontMetrics detailMetrics()
{
    return QFontMetrics(PaintedRowDelegate::font(13));
}

QString latin(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i)
        list << QStringLiteral("points%1").arg(i);
    return list.join(QLatin1Char(' '));
}
} // namespace

class TestNewsRow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void summaryLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("widths"); // one after the other, on the same row
        QTest::addColumn<QString>("first");     // expected first line where it is font independent
        QTest::addColumn<int>("cutShort");      // the second line ends in an ellipsis: 1 yes, 0 no, -1 either

        const QFontMetrics metrics = detailMetrics();
        const QString shortText = QStringLiteral("积分商城上新");
        const QString exact = QStringLiteral("本期兑换积分下调");
        const int exactWidth = metrics.horizontalAdvance(exact);
        const QString cjk = QStringLiteral("本期上架的商品覆盖家居、数码与出行，兑换所需积分较上期下调，会员可在活动期间享受额外折扣，"
                                           "详情请查看活动页面，名额有限，先到先得，兑换成功后七日内发货。");

        QTest::newRow("empty") << QString() << QList<int>{200} << QString() << 0;
        QTest::newRow("short text, one line") << shortText << QList<int>{200} << shortText << 0;
        QTest::newRow("exact fit, one line") << exact << QList<int>{exactWidth} << exact << 0;
        QTest::newRow("one pixel short") << exact << QList<int>{exactWidth - 1} << QString() << 0;
        QTest::newRow("long latin text") << latin(60) << QList<int>{205} << QString() << 1;
        QTest::newRow("long CJK text") << cjk << QList<int>{205} << QString() << 1;
        QTest::newRow("line breaks read as blanks") << QStringLiteral("上新\n兑换") << QList<int>{400}
                                                   << QStringLiteral("上新 兑换") << 0;
        QTest::newRow("only the first 200 characters") << QString(300, QLatin1Char('i')) << QList<int>{100000}
                                                       << QString(200, QLatin1Char('i')) << 0;
        QTest::newRow("narrower than a character") << cjk << QList<int>{1} << QStringLiteral("本") << -1;
        QTest::newRow("a surrogate pair stays whole")
            << QStringLiteral("😀😀😀") << QList<int>{1} << QStringLiteral("😀") << -1;
        QTest::newRow("width changes") << cjk << QList<int>{205, 120, 320, 205} << QString() << 1;
    }

    void summaryLines()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, widths);
        QFETCH(QString, first);
        QFETCH(int, cutShort);
        const QFontMetrics metrics = detailMetrics();
        KVTNewsDetialXibCell cell(nullptr);

        for (int width : widths) {
            const Summary fitted = KVTNewsDetialXibCell::fitSummary(text, metrics, width);
            // The row keeps its fitting, but never for another width.
            QCOMPARE(cell.summaryFor(0, text, width), fitted);

            const QString shown = text.left(200).replace(QLatin1Char('\n'), QLatin1Char(' '));
            QVERIFY(shown.startsWith(fitted.first));
            if (!first.isNull())
                QCOMPARE(fitted.first, first);
            if (shown.isEmpty())
                continue;
            // The first line holds all that fits and no more (at least one character).
            const qsizetype n = fitted.first.size();
            QVERIFY(n >= 1);
            if (n > 1 && !fitted.first.at(n - 1).isLowSurrogate())
                QVERIFY2(metrics.horizontalAdvance(fitted.first) <= width, qPrintable(fitted.first));
            if (n < shown.size() && metrics.horizontalAdvance(fitted.first) <= width)
                QVERIFY2(metrics.horizontalAdvance(shown.left(n + 1)) > width, qPrintable(fitted.first));
            // The second line is the rest, cut short at the same width.
            QCOMPARE(fitted.second, n < shown.size() ? metrics.elidedText(shown.mid(n), Qt::ElideRight, width)
                                                     : QString());
        }
        const Summary last = KVTNewsDetialXibCell::fitSummary(text, metrics, widths.last());
        if (cutShort >= 0)
            QCOMPARE(last.second.endsWith(kEllipsis), cutShort == 1);

        // The same row given another text (the list was reloaded) is fitted anew.
        const QString other = QStringLiteral("另一条资讯的摘要");
        QCOMPARE(cell.summaryFor(0, other, widths.last()),
                 KVTNewsDetialXibCell::fitSummary(other, metrics, widths.last()));
    }
};

QTEST_MAIN(TestNewsRow)
#include "tst_newsrow.moc"
