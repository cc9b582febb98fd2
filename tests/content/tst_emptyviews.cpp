/*
 * Runs each content list, messages and news, through a first page that leaves it with no rows and
 * checks that the list then shows its empty view. There are three ways for that page to arrive: an
 * envelope with nothing in it, an envelope refused with an error code, or a plain-text HTTP 500.
 * Each case queues its answer on the fake service before the screen is opened. The test then waits
 * for that request and for the list to stop being busy, and only then inspects it. init resets the
 * service so that an answer queued for one row cannot reach the next.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "content/messages/KVTMessageTableViewController.h"
#include "content/news/KVTNewsTableViewController.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QTest>

// The content lists say they have nothing whenever their first page leaves
// them without rows: came empty, was refused, or failed on the way.
class TestEmptyViews : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pairs the paged list with its empty view, so the test body checks both the same way
    // whichever controller owns them.
    struct Opened
    {
        PagedListController *list = nullptr;
        EmptyView *empty = nullptr;
    };

    // The list of kind, pushed, its first page on its way.
    Opened open(GuiFixture &f, const QString &kind)
    {
        Opened opened;
        NavigationContainer *nav = f.topScreen()->navigationController();
        // Only the messages list gets an explicit refreshData; for news the test relies on the
        // request being issued once the screen is pushed, and still waits for it.
        if (kind == "messages") {
            auto *list =
                qobject_cast<KVTMessageTableViewController *>(Storyboard::instantiate("PointMarket", "MessageTable"));
            list->setMesType("0");
            nav->pushViewController(list, false);
            list->refreshData();
            opened = {list->list(), list->emptyView()};
        } else {
            auto *list = new KVTNewsTableViewController;
            list->setType("1");
            nav->pushViewController(list, false);
            opened = {list->list(), list->noNewsView()};
        }
        return opened;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The user id is set once for the whole run, not per row, because init only resets the
        // service.
        m_service.useAsServiceBase();
        KVTUserModel::sharedUserModel()->setUid("u1");
    }
    void init() { m_service.reset(); }

    void firstPageWithoutRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("outcome");
        // Two kinds times three outcomes gives six rows, each named like "messages, refused".
        for (const auto &[kind, path] : {std::pair{"messages", "readALLMes"}, std::pair{"news", "newsList"}}) {
            for (const char *outcome : {"empty", "refused", "failed"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(kind, outcome))) << kind << path << outcome;
        }
    }

    void firstPageWithoutRows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, outcome);
        // Messages expect their rows inside a "msgList" array within an object, while news expects
        // a bare array. Refused is an envelope with no data and code 7. Failed is a non-JSON body
        // with HTTP status 500.
        if (outcome == "empty")
            m_service.enqueueEnvelope(path, kind == "messages" ? QJsonValue(QJsonObject{{"msgList", QJsonArray()}})
                                                               : QJsonValue(QJsonArray()));
        else if (outcome == "refused")
            m_service.enqueue(path, FakeService::Answer::envelope(QJsonValue(), 7, "稍后再试"));
        else
            m_service.enqueue(path, FakeService::Answer::raw("x", "text/plain", 500));
        GuiFixture f;
        const Opened opened = open(f, kind);
        // The request is awaited first so that a list that is not yet busy is not mistaken for one
        // that has finished.
        QVERIFY(m_service.waitForRequest(path));
        QVERIFY(GuiFixture::waitFor([&] { return !opened.list->isBusy(); }));
        // Checks three levels: the model has no rows, the list reports its empty state, and the
        // empty widget is actually visible.
        QVERIFY(opened.list->model()->isEmpty());
        QVERIFY(opened.list->isEmptyShown());
        QVERIFY(opened.empty->isVisible());
    }
};

QTEST_MAIN(TestEmptyViews)
#include "tst_emptyviews.moc"
