/*
 * Checks LinkOpener::openPictureLink, which, given a product id, a link and a title, pushes a
 * product details screen, pushes a web screen, or opens nothing, and returns whether it opened
 * anything. Each data row encodes the expected result in one string. The test compares the
 * fixture's top screen before and after the call. initTestCase registers the pages once, before
 * any row runs.
 */
#include "GuiFixture.h"
#include "MallScreens.h"
#include "mall/facade/KVTProductModel.h"
#include "platform/NavigationContainer.h"
#include "platform/PlaceholderScreen.h"
#include "platform/Storyboard.h"
#include "ui/LinkOpener.h"

#include <QTest>

class TestLinkOpener : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The rows expect the opened screens to be PlaceholderScreen instances, so the pages must
        // be registered before any case builds one.
        MallScreens::registerProductAndWebPages();
    }

    void pictureLink_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("title");
        // "product:<id>", "web:<url>|<title or (none)>", or "" for nothing.
        QTest::addColumn<QString>("opens");
        QTest::newRow("product") << "42" << "http://example.com/a" << "标题" << "product:42";
        // A product id of "0" still counts as a product. Only an empty or null id falls through to
        // the link.
        QTest::newRow("product \"0\"") << "0" << "" << QString() << "product:0";
        QTest::newRow("no product: link with title") << "" << "https://example.com/b?c=1" << "标题"
                                                     << "web:https://example.com/b?c=1|标题";
        QTest::newRow("null product, no title") << QString() << "http://example.com/" << QString()
                                                << "web:http://example.com/|(none)";
        // An empty but non-null title is still checked: the expected text after '|' is empty, not
        // "(none)".
        QTest::newRow("empty title is a title") << "" << "http://example.com/" << "" << "web:http://example.com/|";
        QTest::newRow("empty link") << "" << "" << "标题" << "";
        // Only http and https links open a web screen. Other schemes, script URLs and addresses
        // without a scheme open nothing.
        QTest::newRow("other scheme") << "" << "file:///etc/passwd" << "x" << "";
        QTest::newRow("script") << "" << "javascript:alert(1)" << "x" << "";
        QTest::newRow("no scheme") << "" << "example.com/a" << "x" << "";
    }

    void pictureLink()
    {
        QFETCH(QString, productId);
        QFETCH(QString, link);
        QFETCH(QString, title);
        QFETCH(QString, opens);

        GuiFixture f;
        Screen *from = f.topScreen();
        const bool opened = LinkOpener::openPictureLink(from, productId, link, title);
        // The return value must agree with whether the row expects a screen.
        QCOMPARE(opened, !opens.isEmpty());
        Screen *top = f.topScreen();
        if (opens.isEmpty()) {
            // A refused link must leave the stack untouched.
            QCOMPARE(top, from);
            return;
        }
        auto *page = qobject_cast<PlaceholderScreen *>(top);
        QVERIFY(page && top != from);
        QVERIFY(top->hidesBottomBarWhenPushed());
        if (opens.startsWith("product:")) {
            QCOMPARE(page->identifier(), QString("goodsDetails"));
            // mid(8) drops "product:", so "product:42" yields "42".
            QCOMPARE(top->property("productid").toString(), opens.mid(8));
        } else {
            QCOMPARE(page->identifier(), QString("Web"));
            // mid(4) drops "web:"; the split gives the URL and then the title. "(none)" rows leave
            // the screen's title unchecked.
            const QStringList parts = opens.mid(4).split('|');
            QCOMPARE(top->property("urlString").toString(), parts.at(0));
            if (parts.at(1) != "(none)")
                QCOMPARE(top->title(), parts.at(1));
        }
    }

    void nothingWithoutAStack()
    {
        PlaceholderScreen loose("X", "y");
        // A screen that is in no navigation stack opens nothing, even with a product id. A null
        // screen with a valid web link opens nothing either.
        QVERIFY(!LinkOpener::openPictureLink(&loose, "1", "", QString()));
        QVERIFY(!LinkOpener::openPictureLink(nullptr, "", "http://example.com/", QString()));
    }
};

QTEST_MAIN(TestLinkOpener)
#include "tst_linkopener.moc"
