// The news row's summary: how its text is split into the two lines a row
// shows, and that a row fitted once at one width is not shown stale at
// another width or with another text.
#include "platform/RowListModel.h"
#include "ui/KVTNewsDetialXibCell.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <functional>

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
QVariantList newsRows(int count, const QString &prefix)
{
    QVariantList rows;
    for (int i = 0; i < count; ++i) {
        KVTNewsModel news;
        news.Id = QString::number(i);
        news.title = QStringLiteral("%1积分商城新品上架第%2期：家居数码出行好物").arg(prefix).arg(i);
        news.resume = QStringLiteral("第%1期：本期上架的商品覆盖家居、数码与出行，兑换所需积分较上期下调，").arg(i)
                          .repeated(1 + i % 3);
        news.newsType = QStringLiteral("平台公告");
        rows << QVariant::fromValue(news);
    }
    return rows;
}

// A news list as the news screen sets it up, width wide.
struct NewsList
{
    NewsList(int width, bool cellBeforeRows)
    {
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        table.horizontalHeader()->setStretchLastSection(true);
        table.setShowGrid(false);
        table.setFrameShape(QFrame::NoFrame);
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(KVTNewsDetialXibCell::kRowHeight);
        table.resize(width, 4 * KVTNewsDetialXibCell::kRowHeight);
        // Made before the list has a model, the row fits its texts at paint.
        if (cellBeforeRows)
            table.setModel(&model);
        new KVTNewsDetialXibCell(&table);
        if (!cellBeforeRows)
            table.setModel(&model);
    }
    QImage shot() { return table.viewport()->grab().toImage(); }
    RowListModel model;
    QTableView table;
};
} // namespace

class TestNewsRow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A row draws its lines from layouts it keeps; they must come out as
    // drawText draws them, the first time and from the kept layout.
    void keptLinesDrawAsDrawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QRect>("rect");

        const QRect title(10, 12, 255, 20);
        const QRect line(10, 38, 255, 15);
        QTest::newRow("CJK headline") << QStringLiteral("积分商城新品上架第12期：家居数码出行好物") << 16 << title;
        QTest::newRow("latin headline") << QStringLiteral("Points mall: new items every week") << 16 << title;
        QTest::newRow("mixed summary line") << QStringLiteral("第7期：兑换 Points mall update, 下调") << 13 << line;
        QTest::newRow("cut short") << QStringLiteral("会员可在活动期间享受额外折扣，详情请查看…") << 13 << line;
        QTest::newRow("trailing blanks") << QStringLiteral("上新  ") << 13 << line;
        QTest::newRow("wider than its box") << QString(80, QLatin1Char('W')) << 13 << line;
        QTest::newRow("lower than the line") << QStringLiteral("积分 Points") << 16 << QRect(10, 12, 255, 8);
        QTest::newRow("ampersand and markup") << QStringLiteral("A&B <b>C</b>") << 13 << line;
        QTest::newRow("right to left") << QStringLiteral("نقاط points") << 13 << line;
        QTest::newRow("line break") << QStringLiteral("上新\n兑换") << 16 << title;
        QTest::newRow("surrogate pair") << QStringLiteral("😀 上新") << 13 << line;
    }

    void keptLinesDrawAsDrawText()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(QRect, rect);
        const QFont font = PaintedRowDelegate::font(pixelSize);
        auto paint = [&](const std::function<void(QPainter &)> &draw) {
            QImage image(375, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setFont(font);
            painter.setPen(QColor(51, 51, 51));
            draw(painter);
            return image;
        };
        const QImage expected =
            paint([&](QPainter &p) { p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text); });
        KVTNewsDetialXibCell::ShapedLine kept;
        for (const char *time : {"laid out", "kept"}) {
            const QImage drawn =
                paint([&](QPainter &p) { KVTNewsDetialXibCell::drawTextLine(&p, rect, text, font, kept); });
            QVERIFY2(drawn == expected, time);
        }
        // Another text in the same place is laid out anew.
        const QString other = QStringLiteral("另一条");
        const QImage otherExpected =
            paint([&](QPainter &p) { p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, other); });
        QVERIFY(paint([&](QPainter &p) { KVTNewsDetialXibCell::drawTextLine(&p, rect, other, font, kept); })
                == otherExpected);
    }

    // Rows fitted as they arrive, then changed, reloaded or drawn at another
    // width, come out as rows fitted at their first paint.
    void changedRowsDrawAsFresh_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *change : {"reloaded", "appended", "replaced", "removed", "narrower"})
            QTest::newRow(change) << QString::fromLatin1(change);
    }

    void changedRowsDrawAsFresh()
    {
        QFETCH(QString, change);
        NewsList list(375, true);
        QVariantList rows = newsRows(4, QString());
        list.model.setRows(change == QLatin1String("appended") ? rows.mid(0, 2) : rows);
        list.shot();
        int width = 375;
        if (change == QLatin1String("reloaded")) {
            rows = newsRows(4, QStringLiteral("新"));
            list.model.setRows(rows);
        } else if (change == QLatin1String("appended")) {
            list.model.appendRows(rows.mid(2));
        } else if (change == QLatin1String("replaced")) {
            rows[1] = newsRows(4, QStringLiteral("改"))[3];
            list.model.replaceRow(1, rows[1]);
        } else if (change == QLatin1String("removed")) {
            rows.removeAt(0);
            list.model.removeRowAt(0);
        } else {
            width = 320;
            list.table.resize(width, list.table.height());
        }
        NewsList fresh(width, false);
        fresh.model.setRows(rows);
        QCOMPARE(list.shot(), fresh.shot());
    }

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
