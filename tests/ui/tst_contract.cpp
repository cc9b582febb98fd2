/*
 * Tests the document page KVTContractController. It checks model mapping from JSON, the title on
 * the navigation bar, HTML shown read-only, opening at the top, blank content, which pictures
 * load, picture fitting and links. Shown takes the page from the "Login" storyboard, sets the
 * title and content before pushing it as the root of a visible stack, then settles. FakeService
 * serves local HTTP answers and records the requests it gets.
 */
#include "app/KVTNavigationController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/RemoteImageLoader.h"
#include "platform/AppWindow.h"
#include "platform/NavigationBar.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "ui/KVTContractController.h"
#include "ui/KVTContractModel.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A document page inside a stack, as openers push it.
struct Shown
{
    AppWindow window;
    KVTContractController *page = nullptr;

    // If the storyboard returns something other than a KVTContractController, page stays null and
    // the window is never shown; each test then checks page.
    Shown(const QString &title, const QString &content)
    {
        Screen *screen = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Contract"));
        page = qobject_cast<KVTContractController *>(screen);
        if (!page)
            return;
        page->setTitle(title);
        page->setContent(content);
        window.setRootViewController(new KVTNavigationController(page));
        window.makeKeyAndVisible();
        GuiFixture::settle();
    }
};

// Encodes a 40x40 pure-red image as PNG in memory, used both as a file on disk and as the
// service's answer.
QByteArray redSquarePng()
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Scans every pixel of a grab for pure red, which appears only if the picture was actually drawn.
bool showsRed(QWidget *widget)
{
    const QImage shot = widget->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(Qt::red))
                return true;
    return false;
}
} // namespace

class TestContract : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // The unknown "extra" key is ignored and the two named fields are copied.
    void modelFromAnswerData()
    {
        const auto data
            = QJsonDocument::fromJson(R"({"pact_title":"会员服务协议","pact_cont":"<p>第一条</p>","extra":1})").object();
        const auto model = JsonMapper::fromJson<KVTContractModel>(data);
        QCOMPARE(model.pact_title, QString("会员服务协议"));
        QCOMPARE(model.pact_cont, QString("<p>第一条</p>"));
    }

    void showsTitleAndDocument()
    {
        // The &amp; entity must be decoded, and the bold run must join the surrounding text.
        Shown shown("会员服务协议", "<h3>第一条</h3><p>会员<b>积分</b>规则 &amp; 说明</p>");
        QVERIFY(shown.page);
        auto *nav = shown.page->navigationController();
        QCOMPARE(nav->navigationBar()->title(), QString("会员服务协议"));
        const QString text = shown.page->textView()->toPlainText();
        QVERIFY2(text.contains("第一条") && text.contains("会员积分规则 & 说明"), qPrintable(text));
        QVERIFY(shown.page->textView()->isReadOnly());
    }

    // 200 paragraphs force a scroll range, yet the page opens with the scroll bar and cursor at 0.
    void longDocumentStartsAtTheTop()
    {
        QString html;
        for (int i = 0; i < 200; ++i)
            html += QString("<p>第%1条 内容</p>").arg(i);
        Shown shown("积分规则", html);
        QScrollBar *bar = shown.page->textView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(shown.page->textView()->textCursor().position(), 0);
    }

    // Null and empty strings must both leave the page blank.
    void emptyContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("null") << QString();
        QTest::newRow("empty") << QString("");
    }

    void emptyContent()
    {
        QFETCH(QString, content);
        Shown shown("会员卡须知", content);
        QVERIFY(shown.page->textView()->toPlainText().trimmed().isEmpty());
    }

    // Documents come from the service: of what they point at only their
    // http(s) pictures are fetched (through the image loader); nothing is
    // read from disk and nothing in them runs.
    void onlyWebPicturesAreLoaded_data()
    {
        // Placeholders in braces are replaced in the test with the service URL, a file URL, a
        // plain path or a data URL. Rows marked true expect the red square to be drawn.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("shown");
        QTest::newRow("http picture") << "{service}/pic.png" << true;
        QTest::newRow("https picture") << "https://127.0.0.1:1/pic.png" << false;
        QTest::newRow("local file picture") << "{file}" << false;
        QTest::newRow("relative picture") << "pic.png" << false;
        QTest::newRow("absolute path picture") << "{path}" << false;
        QTest::newRow("inline picture") << "{data}" << true;
    }

    void onlyWebPicturesAreLoaded()
    {
        QFETCH(QString, source);
        QFETCH(bool, shown);
        QVERIFY(m_dir.isValid());
        const QByteArray png = redSquarePng();
        const QString file = m_dir.filePath("pic.png");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(png);
        }
        // Making the temporary directory current means the relative "pic.png" would name the
        // written file if it were read from disk.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        FakeService service;
        // Every request gets the red PNG, so any picture that is fetched would show red.
        service.setFallback([png](const FakeService::Request &) {
            return FakeService::Answer::raw(png, "image/png");
        });
        source.replace("{service}", QString("http://127.0.0.1:%1").arg(service.port()));
        source.replace("{file}", QUrl::fromLocalFile(file).toString());
        source.replace("{path}", file);
        source.replace("{data}", "data:image/png;base64," + QString::fromLatin1(png.toBase64()));

        // The page also links a stylesheet on the service and holds a script. The request check
        // below shows that only pic.png was asked for, and the script's text must not appear.
        Shown page("协议", QString("<p>上</p><img src=\"%1\" width=40 height=40>"
                                   "<link rel=stylesheet href=\"http://127.0.0.1:%2/s.css\">"
                                   "<script>document.write('x')</script><p>下</p>")
                               .arg(source)
                               .arg(service.port()));
        QWidget *viewport = page.page->textView()->viewport();
        if (shown)
            QVERIFY(GuiFixture::waitFor([viewport] { return showsRed(viewport); }));
        // Whatever was asked for has arrived or failed, and the page is laid out again.
        QVERIFY(GuiFixture::waitFor([] { return RemoteImageLoader::shared()->requestsInFlight() == 0; }));
        QVERIFY(service.waitForAnswers());
        GuiFixture::settle();
        // After everything has settled, red is present exactly when the row expects it.
        QCOMPARE(showsRed(viewport), shown);
        for (const FakeService::Request &request : service.requests())
            QVERIFY2(request.path.endsWith("pic.png"), qPrintable(request.path));
        QVERIFY(!page.page->textView()->toPlainText().contains("document.write"));
    }

    // A picture wider than the page, even one whose size the document
    // writes out, is scaled to the page width and keeps its proportions.
    void picturesFitThePageWidth()
    {
        // The 800x400 picture has a 2:1 ratio. Both img tags use the same URL, one with a
        // written-out size and one without, so a single resource is fitted.
        QImage wide(800, 400, QImage::Format_RGB32);
        wide.fill(Qt::red);
        FakeService service;
        service.setFallback([wide](const FakeService::Request &) { return FakeService::Answer::png(wide); });
        const QString url = QString("http://127.0.0.1:%1/wide.png").arg(service.port());
        Shown shown("会员卡须知", QString("<p>上</p><img src=\"%1\" width=750 height=375><img src=\"%1\"><p>下</p>")
                                      .arg(url));
        KVTContractTextView *text = shown.page->textView();
        QVERIFY(GuiFixture::waitFor([text] { return text->picturesShown() == 1; }));
        GuiFixture::settle();
        // The page width is the viewport width minus the document margin on both sides; the fitted
        // width must be at most 2 px narrower, with the height half the width to within 1 px.
        const int page = text->viewport()->width() - 2 * int(text->document()->documentMargin());
        const QImage fitted = text->document()->resource(QTextDocument::ImageResource, QUrl(url)).value<QImage>();
        QVERIFY2(fitted.width() <= page && fitted.width() >= page - 2,
                 qPrintable(QString("%1 on a page of %2").arg(fitted.width()).arg(page)));
        QVERIFY(qAbs(fitted.height() - fitted.width() / 2) <= 1);
        // Both pictures take the page width, none runs past it.
        QVERIFY(text->document()->size().width() <= text->viewport()->width());
        // A document taller than two fitted pictures shows both are laid out.
        QVERIFY(text->document()->size().height() > fitted.height() * 2);
        QVERIFY(!text->horizontalScrollBar()->isVisible());
    }

    // Clicking the link emits anchorClicked once, but the HTML is unchanged, no source is set and
    // the service gets no request.
    void linksDoNotNavigate()
    {
        FakeService service;
        const QString link = service.urlForPath("elsewhere");
        Shown shown("协议", QString("<p><a href=\"%1\">点击这里查看详情</a></p>").arg(link));
        QTextBrowser *view = shown.page->textView();
        const QString before = view->toHtml();
        QSignalSpy clicked(view, &QTextBrowser::anchorClicked);

        QTextCursor cursor(view->document());
        // Position 3 falls inside the anchor text, so the click lands on the link.
        cursor.setPosition(3);
        const QPoint at = view->cursorRect(cursor).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // A request the click started would be answered by now.
        GuiFixture::settle();
        QVERIFY(service.waitForAnswers());
        GuiFixture::settle();

        QCOMPARE(clicked.size(), 1);
        QCOMPARE(view->toHtml(), before);
        QVERIFY(view->source().isEmpty());
        QCOMPARE(service.requests().size(), 0);
    }
};

QTEST_MAIN(TestContract)
#include "tst_contract.moc"
