/*
 * Tests the help list, the question detail page and the feedback page, each pushed from the "More"
 * storyboard. The suite shares one FakeService, made the service base once and reset before each
 * test; a test queues the answer for a request name, opens the page, then waits for the request
 * and checks its keys, the rows or the toast shown. UrlOpener's handler is replaced once so opened
 * links land in m_opened instead of leaving the process. The keyboard manager is shared state: its
 * test puts it back on when done.
 */
#include "content/help/GTPlaceholderTextView.h"
#include "content/help/KVTDetialQAController.h"
#include "content/help/KVTFeedBackController.h"
#include "content/help/KVThelpCenterController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "RequestFailures.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/KeyboardManager.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "platform/UrlOpener.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {
// Builds the question list payload; each answer is its title with a prefix, so a detail page can
// be checked against the row it came from.
QJsonArray questions(const QStringList &titles)
{
    QJsonArray list;
    for (const QString &title : titles)
        list.append(QJsonObject{{"title", title}, {"content", "答：" + title}});
    return list;
}

// Pushes a page of the "More" storyboard by identifier; the final argument is passed through as it
// stands.
template<typename T>
T *push(GuiFixture &f, const QString &identifier)
{
    return f.pushPage<T>("More", identifier, true);
}
} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

    FakeService m_service;
    // Every URL handed to UrlOpener during a test, in order; cleared in init.
    QList<QUrl> m_opened;

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // The handler returns true so callers take the link as opened.
        UrlOpener::setHandler([this](const QUrl &url) {
            m_opened << url;
            return true;
        });
    }
    void init()
    {
        // The reset drops queued answers and request counts from the previous test. The uid "u1"
        // is what feedback must send as userId, and 375 wide is the default screen;
        // keyboardManagerOnlyOn375 sets its own width.
        m_service.reset();
        m_opened.clear();
        KVTUserModel::sharedUserModel()->setUid("u1");
        MainScreen::setSize(QSize(375, 667));
    }

    void helpAsksOnceAndShowsQuestions()
    {
        m_service.enqueueEnvelope("helpPages", questions({"如何获得积分？", "积分可以兑换什么？"}));
        GuiFixture f;
        auto *help = push<KVThelpCenterController>(f, "help");
        const auto request = m_service.waitForRequest("helpPages");
        QVERIFY(request);
        // The list is asked for with exactly these two keys and an empty title, so the search done
        // later filters rows already fetched.
        QCOMPARE(request->keys(), QStringList({"access_token", "title"}));
        QCOMPARE(request->value("title"), QString(""));
        QVERIFY(GuiFixture::waitFor([&] { return help->rows()->rowCount() == 2; }));
        QCOMPARE(help->searchBar()->placeholderText(), QString("请输入您的问题"));
        // A count of 1 means opening the page sends one request, with no retry or repeat.
        QCOMPARE(m_service.requestCount("helpPages"), 1);
    }

    void helpRefusalAndFailureToast_data()
    {
        // Supplies the body, status and toast columns read below, built from the two values passed
        // here.
        RequestFailures::addRows(3, "暂无数据");
    }

    void helpRefusalAndFailureToast()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        m_service.enqueue("helpPages", FakeService::Answer::raw(body, "application/json", status));
        GuiFixture f;
        auto *help = push<KVThelpCenterController>(f, "help");
        // The answer arrives asynchronously, so the toast is polled for; no row may be added from
        // a refused or failed answer.
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(help->view()) == toast; }));
        QCOMPARE(help->rows()->rowCount(), 0);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"Apple 积分", "如何使用apple pay", "积分规则", "a.b 与 [x]"};
        // The filter ignores case and matches substrings; empty text restores all rows in their
        // original order; pattern characters are taken literally, so ".*" matches nothing while
        // "a.b" and "[x]" match only the title that contains them.
        QTest::newRow("upper case finds lower") << "APPLE" << QStringList{"Apple 积分", "如何使用apple pay"};
        QTest::newRow("chinese") << "积分" << QStringList{"Apple 积分", "积分规则"};
        QTest::newRow("no match") << "快递" << QStringList{};
        QTest::newRow("empty shows all") << "" << all;
        QTest::newRow("pattern characters are literal") << ".*" << QStringList{};
        QTest::newRow("dot") << "a.b" << QStringList{"a.b 与 [x]"};
        QTest::newRow("bracket") << "[x]" << QStringList{"a.b 与 [x]"};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        m_service.enqueueEnvelope("helpPages", questions({"Apple 积分", "如何使用apple pay", "积分规则", "a.b 与 [x]"}));
        GuiFixture f;
        auto *help = push<KVThelpCenterController>(f, "help");
        QVERIFY(GuiFixture::waitFor([&] { return help->rows()->rowCount() == 4; }));
        // Typed as an input method would hand it over.
        help->searchBar()->setFocus();
        // Inserting into the focused field goes through the same edit path as typed text; rows are
        // read right after, so filtering takes effect at once.
        help->searchBar()->insert(text);
        QStringList titles;
        for (int i = 0; i < help->rows()->rowCount(); ++i)
            titles << help->rows()->rowAs<KVTQuestion>(i).title;
        // Compared as an ordered list, so filtering must keep the fetched order.
        QCOMPARE(titles, shown);
    }

    void tapOnFilteredRowOpensThatQuestion()
    {
        m_service.enqueueEnvelope("helpPages", questions({"积分规则", "Apple 积分", "快递", "如何使用apple pay"}));
        GuiFixture f;
        auto *help = push<KVThelpCenterController>(f, "help");
        QVERIFY(GuiFixture::waitFor([&] { return help->rows()->rowCount() == 4; }));
        GuiFixture::type(help->searchBar(), "apple");
        QCOMPARE(help->rows()->rowCount(), 2);
        QListView *list = help->mainTableView();
        // After "apple" the rows are "Apple 积分" then "如何使用apple pay", so row 1 is the second; the
        // tap must open the question of the filtered row, not row 1 of the full list ("Apple 积分").
        GuiFixture::tap(list->viewport(), list->visualRect(help->rows()->index(1)).center());
        auto *detail = qobject_cast<KVTDetialQAController *>(help->navigationController()->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->titleLabel()->text(), QString("如何使用apple pay"));
        QCOMPARE(detail->detialLabel()->text(), QString("答：如何使用apple pay"));
        // Plain text, so a title with markup characters is shown as written.
        QCOMPARE(detail->titleLabel()->textFormat(), Qt::PlainText);

        // Clearing the search shows the whole list again.
        help->navigationController()->popViewControllerAnimated(false);
        // QLineEdit::clear emits textChanged but not textEdited, so the filter must also react to
        // text changed by code.
        help->searchBar()->clear();
        QCOMPARE(help->rows()->rowCount(), 4);
    }

    // Back from a question, the search text is as it was: not selected.
    void searchComesBackUnselected()
    {
        m_service.enqueueEnvelope("helpPages", questions({"积分规则", "如何使用apple pay"}));
        GuiFixture f;
        auto *help = push<KVThelpCenterController>(f, "help");
        QVERIFY(GuiFixture::waitFor([&] { return help->rows()->rowCount() == 2; }));
        // Keys here are sent through the window to whatever holds focus, as a real keyboard would
        // deliver them.
        GuiFixture::keyboardFocus(f.window());
        GuiFixture::tap(help->searchBar());
        GuiFixture::typeAtFocus(f.window(), "apple");
        QListView *list = help->mainTableView();
        GuiFixture::tap(list->viewport(), list->visualRect(help->rows()->index(0)).center());
        auto *detail = qobject_cast<KVTDetialQAController *>(help->navigationController()->topViewController());
        QVERIFY(detail);
        GuiFixture::tap(detail->detialLabel());
        GuiFixture::tap(detail->leftBarItem());
        QVERIFY(GuiFixture::waitFor([&] { return help->navigationController()->topViewController() == help; }));
        GuiFixture::settle();
        QCOMPARE(help->searchBar()->text(), QString("apple"));
        // Had the field selected all its text on return, the next key typed would replace the
        // query instead of adding to it.
        QVERIFY(!help->searchBar()->hasSelectedText());
        // Tapped again, the caret goes where the finger is and typing adds.
        GuiFixture::tap(help->searchBar());
        QVERIFY(!help->searchBar()->hasSelectedText());
        // Moves the caret to the end without selecting, so the typed text is appended.
        help->searchBar()->end(false);
        GuiFixture::typeAtFocus(f.window(), " pay");
        QCOMPARE(help->searchBar()->text(), QString("apple pay"));
    }

    void feedbackLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("toast"); // empty: sent
        // The counter shows 300 minus the UTF-16 length: three blanks give 297, 301 letters give
        // -1 and are refused; an emoji is a surrogate pair, so "好😀" is 3 units (297) and 299
        // letters plus an emoji make 301 (-1).
        QTest::newRow("empty") << "" << "300/300" << "提交内容不能为空!";
        QTest::newRow("blanks are sent") << "   " << "297/300" << "";
        QTest::newRow("300") << QString(300, 'a') << "0/300" << "";
        QTest::newRow("301") << QString(301, 'a') << "-1/300" << "您输入的文字不能超过300字哦~";
        QTest::newRow("an emoji counts two") << QString::fromUtf8("好😀") << "297/300" << "";
        QTest::newRow("299 and an emoji") << QString(299, 'a') + QString::fromUtf8("😀") << "-1/300"
                                           << "您输入的文字不能超过300字哦~";
    }

    void feedbackLength()
    {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QFETCH(QString, toast);
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        page->feedBackTextView()->setText(text);
        QCOMPARE(page->wordsLabel()->text(), counter);
        // Queued before the tap; in the refused cases it stays unused, and the zero request count
        // shows nothing was sent.
        m_service.enqueueEnvelope("feedbackPages", QJsonValue());
        GuiFixture::tap(page->commitBen());
        if (toast.isEmpty()) {
            const auto request = m_service.waitForRequest("feedbackPages");
            QVERIFY(request);
            QCOMPARE(request->keys(), QStringList({"access_token", "userId", "text"}));
            QCOMPARE(request->value("userId"), QString("u1"));
            QCOMPARE(request->value("text"), text);
            QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == "您的意见已反馈成功!"; }));
        } else {
            QCOMPARE(Toast::currentText(page->view()), toast);
            // The condition is never true, so this just runs the event loop for the given time,
            // letting a late send be counted.
            GuiFixture::waitForInEventLoop([] { return false; }, 100);
            QCOMPARE(m_service.requestCount("feedbackPages"), 0);
        }
    }

    void feedbackWithoutAnyUserIdIsNotSent()
    {
        // With no uid the page shows the login toast and sends nothing.
        KVTUserModel::sharedUserModel()->setUid(QString());
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        page->feedBackTextView()->setText("建议");
        GuiFixture::tap(page->commitBen());
        QCOMPARE(Toast::currentText(page->view()), QString("您没有登陆，请先登录"));
        GuiFixture::waitForInEventLoop([] { return false; }, 100);
        QCOMPARE(m_service.requestCount("feedbackPages"), 0);
    }

    void twoQuickTapsSendOnceThenThePagePops()
    {
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        QPointer<KVTFeedBackController> guard(page);
        NavigationContainer *nav = page->navigationController();
        // No delay, so the page pops as soon as the success is handled.
        page->setPopDelay(0);
        page->feedBackTextView()->setText("建议增加更多商品");
        // The answer is held back 150, so both taps and the direct sumBit call all land while the
        // first request is still open; only one request may go out.
        m_service.enqueue("feedbackPages", FakeService::Answer::envelope(QJsonValue()).after(150));
        GuiFixture::tap(page->commitBen());
        GuiFixture::tap(page->commitBen());
        page->sumBit();
        QVERIFY(m_service.waitForRequest("feedbackPages"));
        // The page may be deleted when popped, so either a null guard or another screen on top
        // counts as popped.
        QVERIFY(GuiFixture::waitFor([&] { return !guard || nav->topViewController() != page; }));
        QCOMPARE(m_service.requestCount("feedbackPages"), 1);
    }

    void refusedFeedbackCanBeSentAgain()
    {
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        page->feedBackTextView()->setText("建议");
        m_service.enqueue("feedbackPages",
                          FakeService::Answer::raw(R"({"errorCode":1,"errorMessage":"请稍后再试"})", "application/json"));
        GuiFixture::tap(page->commitBen());
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == "请稍后再试"; }));
        QVERIFY(page->commitBen()->isEnabled());
        QCOMPARE(page->navigationController()->topViewController(), page);
    }

    void noPopWhenAnotherScreenIsOnTop()
    {
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        NavigationContainer *nav = page->navigationController();
        page->setPopDelay(150);
        page->feedBackTextView()->setText("建议");
        m_service.enqueueEnvelope("feedbackPages", QJsonValue());
        GuiFixture::tap(page->commitBen());
        QVERIFY(GuiFixture::waitFor([&] { return Toast::currentText(page->view()) == "您的意见已反馈成功!"; }));
        Screen *other = Storyboard::instantiate("More", "aboutus");
        nav->pushViewController(other, false);
        // Longer than the 150 pop delay, so the delayed pop has fired; it must not remove the
        // screen pushed over the page, and the page stays in the stack.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(nav->topViewController(), other);
        QVERIFY(nav->viewControllers().contains(page));
    }

    void keyboardManagerOnlyOn375_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("whileShown");
        // At width 375 the manager is off while the page shows, whatever it was before; at 320 and
        // 414 it keeps its previous state. After the pop it returns to that previous state in
        // every row.
        QTest::newRow("375, on") << 375 << true << false;
        QTest::newRow("375, off") << 375 << false << false;
        QTest::newRow("320, on") << 320 << true << true;
        QTest::newRow("414, on") << 414 << true << true;
        QTest::newRow("414, off") << 414 << false << false;
    }

    void keyboardManagerOnlyOn375()
    {
        QFETCH(int, width);
        QFETCH(bool, before);
        QFETCH(bool, whileShown);
        MainScreen::setSize(QSize(width, 667));
        KeyboardManager::shared()->setEnabled(before);
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        GuiFixture::settle();
        QCOMPARE(KeyboardManager::shared()->isEnabled(), whileShown);
        page->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        QCOMPARE(KeyboardManager::shared()->isEnabled(), before);
        // The manager is shared, so it is switched back on to keep this row's state out of later
        // tests.
        KeyboardManager::shared()->setEnabled(true);
    }

    void placeholderFollowsTheText()
    {
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        GTPlaceholderTextView *text = page->feedBackTextView();
        QCOMPARE(text->placeholder(), QString("请详细描述您的问题或建议"));
        // Empty text with a placeholder set means the placeholder is drawn.
        QVERIFY(text->shouldDrawPlaceholder());
        GuiFixture::type(text, "a");
        QVERIFY(!text->shouldDrawPlaceholder());
        QCOMPARE(page->wordsLabel()->text(), QString("299/300"));
        // Deleting the only character empties the text, so the placeholder is drawn again.
        QTest::keyClick(text, Qt::Key_Backspace);
        QVERIFY(text->shouldDrawPlaceholder());

        // Made on its own: nothing to draw until a placeholder is set.
        GTPlaceholderTextView bare;
        // With no placeholder set there is nothing to draw, even though the text is empty.
        QVERIFY(!bare.shouldDrawPlaceholder());
        bare.setPlaceholder("提示");
        QVERIFY(bare.shouldDrawPlaceholder());
        bare.setText("x");
        QVERIFY(!bare.shouldDrawPlaceholder());
    }

    // The feedback box follows a finger: a drag over a long text scrolls
    // it and selects nothing; a tap puts the caret there.
    void feedbackBoxScrollsUnderADrag()
    {
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        GTPlaceholderTextView *text = page->feedBackTextView();
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("第%1行意见").arg(i + 1);
        text->setText(lines.join(QLatin1Char('\n')));
        GuiFixture::settle();
        QWidget *port = text->viewport();
        // The drag starts 20 above the bottom of the viewport and moves up 60, which scrolls the
        // long text down; QTRY polls because the scroll may not finish at once.
        const QPoint from(port->width() / 2, port->height() - 20);
        GuiFixture::drag(port, from, from - QPoint(0, 60));
        QTRY_VERIFY(text->verticalScrollBar()->value() > 30);
        QVERIFY(!text->textCursor().hasSelection());

        const QPoint at(30, 20);
        // Worked out before the tap from the text as scrolled now, so the caret must land on the
        // character under the point.
        const int expected = text->cursorForPosition(at).position();
        GuiFixture::tap(port, at);
        QCOMPARE(text->textCursor().position(), expected);
        QVERIFY(!text->textCursor().hasSelection());
    }

    void hotlineOffersTheNumberItDials_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("opened");
        // Cancel opens nothing; dial opens exactly one tel link, the shown number without its
        // dashes.
        QTest::newRow("cancel") << 0 << QStringList{};
        QTest::newRow("dial") << 1 << QStringList{"tel:4000000000"};
    }

    void hotlineOffersTheNumberItDials()
    {
        QFETCH(int, button);
        QFETCH(QStringList, opened);
        GuiFixture f;
        auto *page = push<KVTFeedBackController>(f, "feedback");
        QCOMPARE(page->phoneNumButton()->text(), QString("400-000-0000"));
        GuiFixture::tap(page->phoneNumButton());
        const QList<AlertPanel *> panels = AlertPanel::visiblePanels(f.window());
        // Exactly one panel: a second one from the same tap fails here.
        QCOMPARE(panels.size(), 1);
        QCOMPARE(panels.first()->title(), QString("温馨提示"));
        QCOMPARE(panels.first()->message(), QString("是否拨打客服热线\n400-000-0000"));
        QCOMPARE(panels.first()->buttonTitles(), QStringList({"取消", "拨打"}));
        panels.first()->clickButton(button);
        QStringList urls;
        for (const QUrl &url : m_opened)
            urls << url.toString();
        QCOMPARE(urls, opened);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
