#include "platform/StyledLabel.h"
#include "platform/StyledText.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using Run = StyledText::Run;

namespace {
const QColor kOrange(255, 138, 15);

// Each fragment of the document as "text|#colour|size|bold".
QStringList fragmentsOf(const QTextDocument &doc)
{
    QStringList out;
    // Walks every block and every fragment in it, so a document of several paragraphs gives one
    // string per fragment in reading order.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // The colour is QColor::name(), lower-case #rrggbb, and bold becomes 1 or 0, so whole
            // fragments compare as plain strings.
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(fragment.text(), format.foreground().color().name())
                       .arg(format.font().pixelSize())
                       .arg(format.font().bold() ? 1 : 0);
        }
    }
    return out;
}
} // namespace

Q_DECLARE_METATYPE(StyledText)
Q_DECLARE_METATYPE(StyledText::Run)

class TestStyledText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stretchesSplitRuns_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::addColumn<QList<Run>>("runs");

        // The text has 12 characters: seven up to the full-width colon, then " 6 ", then two more.
        // Size 15 covers 0-9, size 12 covers 10-11 and orange covers 7-11. The boundaries at 7 and
        // 10 give three runs: 0-6 at 15 without colour, 7-9 orange at 15, and 10-11 orange at 12.
        QTest::newRow("total row: 15 over all but the last two, colour from the eighth")
            << StyledText(QStringLiteral("使用积分总计： 6 积分"))
                   .setPixelSize(0, 10, 15)
                   .setPixelSize(10, 2, 12)
                   .setColor(7, 5, kOrange)
            << QList<Run>{{"使用积分总计：", {}, 15, false},
                          {" 6 ", kOrange, 15, false},
                          {"积分", kOrange, 12, false}};
        QTest::newRow("points in three runs")
            << StyledText().append("300", {}, 20).append(" ").append("积分", {}, 12)
            << QList<Run>{{"300", {}, 20, false}, {" ", {}, 0, false}, {"积分", {}, 12, false}};
        // The text has 7 characters, so the colour stretch from 2 of length 40 is cut to 2-6 and
        // covers "5 件商品".
        QTest::newRow("stretch past the end is cut")
            << StyledText(QStringLiteral("共 5 件商品")).setColor(2, 40, kOrange)
            << QList<Run>{{"共 ", {}, 0, false}, {"5 件商品", kOrange, 0, false}};
        QTest::newRow("stretch starting past the end changes nothing")
            << StyledText(QStringLiteral("abc")).setBold(9, 2)
            << QList<Run>{{"abc", {}, 0, false}};
        // The stretch from -1 of length 2 would cover -1 and 0; cut at 0, only "a" turns bold.
        QTest::newRow("negative start begins at 0")
            << StyledText(QStringLiteral("abc")).setBold(-1, 2)
            << QList<Run>{{"a", {}, 0, true}, {"bc", {}, 0, false}};
        // Bold set and then cleared on the same character leaves three stretches of equal style,
        // which runs() joins into one.
        QTest::newRow("same style merges back")
            << StyledText(QStringLiteral("abcd")).setBold(1, 1).setBold(1, 1, false)
            << QList<Run>{{"abcd", {}, 0, false}};
        QTest::newRow("empty text") << StyledText(QString()).setColor(0, 3, kOrange) << QList<Run>{};
    }

    void stretchesSplitRuns()
    {
        QFETCH(StyledText, text);
        QFETCH(QList<Run>, runs);
        QCOMPARE(text.runs(), runs);
    }

    void serviceTextIsNeverMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tags") << "<b>粗体</b><img src=\"http://x/y.png\">";
        QTest::newRow("entities") << "&lt;a&gt; &amp; &#20013;";
        QTest::newRow("style") << "<span style=\"font-size:40px;color:red\">大</span>";
        QTest::newRow("line breaks") << "第一行\n第二行";
    }

    void serviceTextIsNeverMarkup()
    {
        QFETCH(QString, text);
        // Only sizes 13 and 12 and no bold are set, so any fragment with another size or with bold
        // could only come from reading the text as markup.
        const StyledText styled = StyledText().append(text, kOrange, 13).append(" 积分", {}, 12);
        const auto doc = styled.toDocument(QFont(), Qt::black);
        QCOMPARE(doc->toPlainText(), text + " 积分");
        for (const QString &fragment : fragmentsOf(*doc)) {
            const QStringList parts = fragment.split('|');
            QVERIFY2(parts.at(3) == "0", qPrintable(fragment));
            QVERIFY2(parts.at(2) == "13" || parts.at(2) == "12", qPrintable(fragment));
        }
        QVERIFY(doc->allFormats().size() > 0);
        // Nothing was made an image or a link.
        QVERIFY(!doc->toHtml().contains("<img"));
        QVERIFY(!doc->toHtml().contains("href"));
    }

    void documentCarriesTheRuns()
    {
        const StyledText styled = StyledText().append("9", kOrange, 20).append(" 积分", {}, 12, true);
        const auto doc = styled.toDocument(QFont(), QColor(53, 53, 53));
        QCOMPARE(fragmentsOf(*doc), QStringList({"9|#ff8a0f|20|0", " 积分|#353535|12|1"}));
    }

    void biggerRunsMakeItTaller()
    {
        QFont base;
        base.setPixelSize(12);
        // Built from a string, the text is one run in the 12-pixel base font; the second has a
        // 20-pixel run, so it must be taller and wider.
        const QSize small = StyledText("300 积分").sizeFor(base);
        const QSize big = StyledText().append("300", {}, 20).append(" 积分").sizeFor(base);
        QVERIFY(big.height() > small.height());
        QVERIFY(big.width() > small.width());
    }

    void labelPaintsInItsBaseColour()
    {
        StyledLabel label;
        label.resize(120, 30);
        label.setTextColor(Qt::blue);
        QFont font = label.font();
        font.setPixelSize(24);
        label.setFont(font);
        label.setStyledText(StyledText().append("MMM").append("MMM", Qt::red, 0, true));
        QCOMPARE(label.text(), QStringLiteral("MMMMMM"));
        const QImage image = label.grab().toImage();
        int blue = 0, red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Only pixels close to pure blue or pure red count, which leaves out antialiased
                // edges and the background. More than 10 of each show that both runs were painted
                // in their own colour.
                blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
                red += c.red() > 200 && c.blue() < 60 && c.green() < 60;
            }
        }
        QVERIFY2(blue > 10, qPrintable(QString::number(blue)));
        QVERIFY2(red > 10, qPrintable(QString::number(red)));
    }

    void wrappingLabelGrowsWithNarrowWidth()
    {
        StyledLabel label;
        label.setWordWrap(true);
        label.setText(QStringLiteral("一件商品的名字很长很长很长很长很长很长很长很长很长很长"));
        QVERIFY(label.hasHeightForWidth());
        // At 80 pixels the long name wraps onto several lines and needs more height than at 2000,
        // where it fits on one.
        QVERIFY(label.heightForWidth(80) > label.heightForWidth(2000));
    }
};

QTEST_MAIN(TestStyledText)
#include "tst_styledtext.moc"
