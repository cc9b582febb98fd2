/*
 * Drives a paged list controller against a fake HTTP service and checks what it asks for and what
 * it shows. Each eventSequences row queues the service's answers in request order and runs a
 * script of refreshes, load-mores, header pulls and footer pulls on a ListScreen. It then compares
 * the pageIndex values sent, the model's row ids, the loaded page, the empty view and the counts
 * of refused and failed signals. The other tests give the controller a sender that answers at once
 * or keeps its Completion. They cover row paths and parsers, dropping of already listed keys,
 * first-completion-only, reset, and an answer arriving after the screen is gone.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "service/AppConfig.h"
#include "service/KVTsessionMangger.h"

#include <QJsonArray>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {
// Path every list request is posted to and every test queues its answers under; requestsFor and
// pendingAnswers look answers up by the same string.
const QString kPath = QStringLiteral("orderList");

// One answer of the fake service, in the order the requests come:
//   ok:N[@ms]   N rows (ids "a<k>.<i>", k the answer's position)
//   refused     errorCode 7
//   fail        HTTP 500
//   null / object / text / missing   "data" of that kind (or none)
FakeService::Answer answerFor(const QString &spec, int k)
{
    // Splitting on '@' gives the kind and an optional delay: "ok:3@300" yields kind "ok:3" and
    // delay 300, while "fail" yields delay 0.
    const QStringList parts = spec.split('@');
    const int delay = parts.size() > 1 ? parts.at(1).toInt() : 0;
    const QString kind = parts.first();
    FakeService::Answer answer;
    // The row count is parsed from after "ok:", and ids carry the answer's position k so a check
    // can tell which answer a row came from; "ok:2" at k=1 gives a1.0 and a1.1.
    if (kind.startsWith("ok:")) {
        QJsonArray rows;
        for (int i = 0; i < kind.mid(3).toInt(); ++i)
            rows.append(QJsonObject{{"id", QStringLiteral("a%1.%2").arg(k).arg(i)}});
        answer = FakeService::Answer::envelope(rows);
    } else if (kind == "refused") {
        // eventSequences compares the refused signal's second argument against this same message.
        answer = FakeService::Answer::envelope(QJsonValue(), 7, QStringLiteral("请稍后再试"));
    } else if (kind == "fail") {
        // A non-JSON body with status 500; the eventSequences rows that use it expect one failed
        // signal and no refused one.
        answer = FakeService::Answer::raw("oops", "text/plain", 500);
    } else if (kind == "null") {
        // The null, object, text and missing kinds all give "data" that is not an array, and the
        // data rows expect each of them to leave the list with no rows.
        answer = FakeService::Answer::envelope(QJsonValue::Null);
    } else if (kind == "object") {
        answer = FakeService::Answer::envelope(QJsonObject{{"id", "x"}});
    } else if (kind == "text") {
        answer = FakeService::Answer::envelope(QStringLiteral("[]"));
    } else if (kind == "missing") {
        // Only errorCode, with no "data" key at all.
        answer = FakeService::Answer::json(QJsonObject{{"errorCode", 0}});
    } else {
        // An unknown spec aborts the run, so a mistyped data row cannot pass unnoticed.
        qFatal("unknown answer %s", qPrintable(spec));
    }
    // A delay keeps a request on its way while a later action supersedes it.
    return answer.after(delay);
}

// "a0x3 a1x2" -> a0.0 a0.1 a0.2 a1.0 a1.1
QStringList expand(const QString &rows)
{
    QStringList out;
    // Each space-separated group must be "<prefix>x<count>": "a1x2" yields a1.0 and a1.1, and a
    // string with no groups yields an empty list.
    for (const QString &group : rows.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = group.split('x');
        for (int i = 0; i < parts.at(1).toInt(); ++i)
            out << QStringLiteral("%1.%2").arg(parts.at(0)).arg(i);
    }
    return out;
}

// Reads each row's "id" as a string, the form that answerFor's rows and rowKeyDropsListedRows'
// rows both use.
QStringList idsOf(const RowListModel &model)
{
    QStringList out;
    for (const QVariant &row : model.rows())
        out << row.toJsonObject().value("id").toString();
    return out;
}

// The list as a screen sets it up: orders posted through the session
// manager, a header, a footer and an empty view on a list view.
struct ListScreen
{
    // Wires the controller to the view's model, header, footer and empty view before show(), so
    // the view first appears with all of them in place.
    ListScreen()
    {
        view.resize(375, 600);
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // context is passed here and again as the last argument of POST; answerAfterTheListIsGone
        // expects no handler to run once the screen, and context with it, is destroyed.
        controller = new PagedListController(nullptr, &context);
        view.setModel(controller->model());
        // The header and footer are created with the view as parent and the empty view is overlaid
        // on it; eventSequences expects all three to end up hidden or visible by the outcome
        // alone.
        header = new PullToRefreshHeader(&view);
        footer = new LoadMoreFooter(&view);
        empty = new EmptyView;
        empty->overlay(&view);
        controller->setHeader(header);
        controller->setFooter(footer);
        controller->setEmptyView(empty);
        // Each request posts the requested page as pageIndex and a pageSize of 50. eventSequences
        // expects access_token first among the posted keys, although it is not set here.
        controller->setSender([this](int page, const PagedListController::Completion &done) {
            // Counted on the way to the list's own handlers.
            KVTsessionMangger::sharedManger()->POST(
                AppConfig::shared().urlForPath(kPath),
                FormParameters{{"userId", QStringLiteral("")},
                               {"pageIndex", QString::number(page)},
                               {"pageSize", QStringLiteral("50")}},
                [handled = handled, done](const QJsonObject &answer) {
                    // Both handlers capture their own copy of the shared_ptr, so the counter
                    // outlives the ListScreen; it is bumped before done is called, so it records
                    // that the handler ran whatever the controller then does with the answer.
                    ++*handled;
                    done.answered(answer);
                },
                [handled = handled, done](const RequestError &error) {
                    ++*handled;
                    done.failed(error);
                },
                &context);
        });
        view.show();
    }
    // Answers that reached a handler; outlives the list.
    std::shared_ptr<int> handled = std::make_shared<int>(0);
    // Declared before view, so it is destroyed after the view; handled, declared first, is
    // destroyed last.
    QObject context;
    QListView view;
    // Raw pointers the tests use to drive and inspect the widgets directly.
    PagedListController *controller;
    PullToRefreshHeader *header;
    LoadMoreFooter *footer;
    EmptyView *empty;
};
} // namespace

class TestPagedList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Makes the fake service the service base once for the whole run; init resets it before every
    // test function and data row.
    void initTestCase() { m_service.useAsServiceBase(); }
    void init() { m_service.reset(); }

    void eventSequences_data()
    {
        // answers are queued one per request; actions is the script; pages is the expected
        // pageIndex sequence; rows is the expected ids in expand form; then come the loaded page,
        // whether the empty view shows, and the refused and failed counts.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("loadedPage");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("failures");

        using L = QStringList;
        QTest::newRow("first page")
            << L{"ok:3"} << L{"refresh", "wait"} << L{"1"} << "a0x3" << 1 << false << 0 << 0;
        QTest::newRow("empty first page shows the empty view")
            << L{"ok:0"} << L{"refresh", "wait"} << L{"1"} << "" << 1 << true << 0 << 0;
        // pull and pullup go through the header and footer widgets rather than through the
        // controller's own methods.
        QTest::newRow("pulled header, then footer: pages append")
            << L{"ok:50", "ok:3"} << L{"pull", "wait", "pullup", "wait"} << L{"1", "2"} << "a0x50 a1x3" << 2
            << false << 0 << 0;
        // Only the third answer's row remains, as a2.0, and loadedPage drops back to 1, so a
        // refresh replaces the rows rather than appending to them.
        QTest::newRow("refresh after two pages shows page 1 only")
            << L{"ok:2", "ok:2", "ok:1"} << L{"refresh", "wait", "more", "wait", "refresh", "wait"}
            << L{"1", "2", "1"} << "a2x1" << 1 << false << 0 << 0;
        // The failure leaves loadedPage at 1, so the next loadMore asks for page 2 again, and
        // answer 2's rows append as a2.0 and a2.1.
        QTest::newRow("failed load-more asks for the same page again")
            << L{"ok:3", "fail", "ok:2"} << L{"refresh", "wait", "more", "wait", "more", "wait"}
            << L{"1", "2", "2"} << "a0x3 a2x2" << 2 << false << 0 << 1;
        QTest::newRow("refused load-more asks for the same page again")
            << L{"ok:3", "refused", "ok:2"} << L{"refresh", "wait", "more", "wait", "more", "wait"}
            << L{"1", "2", "2"} << "a0x3 a2x2" << 2 << false << 1 << 0;
        // An empty later page does not advance loadedPage, so the retry still requests page 2.
        QTest::newRow("empty later page appends nothing and is asked again")
            << L{"ok:3", "ok:0", "ok:1"} << L{"refresh", "wait", "more", "wait", "more", "wait"}
            << L{"1", "2", "2"} << "a0x3 a2x1" << 2 << false << 0 << 0;
        QTest::newRow("refused refresh keeps the rows")
            << L{"ok:3", "refused"} << L{"refresh", "wait", "pull", "wait"} << L{"1", "1"} << "a0x3" << 1
            << false << 1 << 0;
        QTest::newRow("failed refresh keeps the rows and the empty view")
            << L{"ok:0", "fail"} << L{"refresh", "wait", "refresh", "wait"} << L{"1", "1"} << "" << 1 << true
            << 0 << 1;
        // A refused first page leaves loadedPage at 0 and still shows the empty view.
        QTest::newRow("refused first page shows the empty view")
            << L{"refused"} << L{"refresh", "wait"} << L{"1"} << "" << 0 << true << 1 << 0;
        QTest::newRow("failed first page shows the empty view")
            << L{"fail"} << L{"refresh", "wait"} << L{"1"} << "" << 0 << true << 0 << 1;
        QTest::newRow("refused load-more after an empty page keeps the empty view")
            << L{"ok:0", "refused"} << L{"refresh", "wait", "more", "wait"} << L{"1", "2"} << "" << 1 << true << 1
            << 0;
        // A refresh answered with null data clears the two earlier rows and shows the empty view,
        // just as an empty array would.
        QTest::newRow("data null is no rows")
            << L{"ok:2", "null"} << L{"refresh", "wait", "refresh", "wait"} << L{"1", "1"} << "" << 1 << true
            << 0 << 0;
        QTest::newRow("data an object is no rows")
            << L{"object"} << L{"refresh", "wait"} << L{"1"} << "" << 1 << true << 0 << 0;
        QTest::newRow("data a text is no rows")
            << L{"text"} << L{"refresh", "wait"} << L{"1"} << "" << 1 << true << 0 << 0;
        QTest::newRow("data missing is no rows")
            << L{"missing"} << L{"refresh", "wait"} << L{"1"} << "" << 1 << true << 0 << 0;
        // The first answer is held back 300 ms and the second refresh supersedes it, so only a1
        // rows show even though the a0 answer arrives later.
        QTest::newRow("late answer of a superseded refresh is dropped")
            << L{"ok:3@300", "ok:2"} << L{"refresh", "refresh", "wait"} << L{"1", "1"} << "a1x2" << 1 << false
            << 0 << 0;
        // A superseded request that fails emits no failed signal.
        QTest::newRow("superseded refresh that fails late says nothing")
            << L{"fail@300", "ok:2"} << L{"refresh", "refresh", "wait"} << L{"1", "1"} << "a1x2" << 1 << false
            << 0 << 0;
        // With no wait between more and refresh, the delayed page-2 answer is dropped and the list
        // shows only the refresh's page 1.
        QTest::newRow("load-more superseded by a refresh is dropped")
            << L{"ok:3", "ok:4@300", "ok:1"} << L{"refresh", "wait", "more", "refresh", "wait"}
            << L{"1", "2", "1"} << "a2x1" << 1 << false << 0 << 0;
        // While page 2 is on its way, the further more and pullup send nothing, so only two
        // requests are recorded.
        QTest::newRow("load-more while one is on its way is ignored")
            << L{"ok:3", "ok:2@200"} << L{"refresh", "wait", "more", "pullup", "more", "wait"} << L{"1", "2"}
            << "a0x3 a1x2" << 2 << false << 0 << 0;
        // While the first refresh is pending, neither more nor pullup sends a request.
        QTest::newRow("load-more while refreshing is ignored")
            << L{"ok:3@200"} << L{"refresh", "more", "pullup", "wait"} << L{"1"} << "a0x3" << 1 << false << 0
            << 0;
        QTest::newRow("rows after an empty first page hide the empty view")
            << L{"ok:0", "ok:2"} << L{"refresh", "wait", "refresh", "wait"} << L{"1", "1"} << "a1x2" << 1
            << false << 0 << 0;
    }

    void eventSequences()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, pages);
        QFETCH(QString, rows);
        QFETCH(int, loadedPage);
        QFETCH(bool, empty);
        QFETCH(int, refusals);
        QFETCH(int, failures);

        // Answer k goes to the k-th request on kPath, so the ids show which request each row
        // answered.
        for (int k = 0; k < answers.size(); ++k)
            m_service.enqueue(kPath, answerFor(answers.at(k), k));

        ListScreen screen;
        QSignalSpy refused(screen.controller, &PagedListController::refused);
        QSignalSpy failed(screen.controller, &PagedListController::failed);
        for (const QString &action : actions) {
            if (action == "refresh")
                screen.controller->refresh();
            else if (action == "more")
                screen.controller->loadMore();
            else if (action == "pull")
                screen.header->beginRefreshing();
            else if (action == "pullup")
                screen.footer->beginLoading();
            else if (action == "wait") {
                // waitFor polls until the controller is idle; waitForAnswers then lets the delayed
                // answers of superseded requests arrive, so the checks below see their effect, or
                // the lack of it.
                QVERIFY(GuiFixture::waitFor([&] { return !screen.controller->isBusy(); }));
                // Late answers of superseded requests arrive too.
                QVERIFY(m_service.waitForAnswers());
            }
        }

        QStringList sent;
        // Every request must carry exactly these keys in this order. Collecting pageIndex gives
        // the page sequence, such as {"1","2","2"} for a retried load-more.
        for (const FakeService::Request &request : m_service.requestsFor(kPath)) {
            QCOMPARE(request.keys(), QStringList({"access_token", "userId", "pageIndex", "pageSize"}));
            sent << request.value("pageIndex");
        }
        QCOMPARE(sent, pages);
        QCOMPARE(idsOf(*screen.controller->model()), expand(rows));
        QCOMPARE(screen.controller->loadedPage(), loadedPage);
        QCOMPARE(screen.controller->isEmptyShown(), empty);
        QCOMPARE(screen.empty->isVisible(), empty);
        QCOMPARE(refused.count(), refusals);
        QCOMPARE(failed.count(), failures);
        // Only when something was refused: the first refused emission's second argument carries
        // the service's message.
        if (refusals)
            QCOMPARE(refused.first().at(1).toString(), QStringLiteral("请稍后再试"));
        // Every outcome must stop both the header and the footer and leave them hidden.
        QVERIFY2(!screen.header->isRefreshing(), "every outcome ends the header");
        QVERIFY2(!screen.footer->isLoading(), "every outcome ends the footer");
        QVERIFY(!screen.header->isVisible());
        QVERIFY(!screen.footer->isVisible());
    }

    // Rows removed by the screen itself, not by a page answer, still drive the empty view;
    // emptyChanged fires once, with true, when the last row goes.
    void emptyViewFollowsRowsTheScreenRemoves()
    {
        m_service.enqueue(kPath, answerFor("ok:2", 0));
        ListScreen screen;
        QSignalSpy emptyChanged(screen.controller, &PagedListController::emptyChanged);
        screen.controller->refresh();
        QVERIFY(GuiFixture::waitFor([&] { return !screen.controller->isBusy(); }));
        QVERIFY(!screen.empty->isVisible());
        // One row is left after this, so the empty view stays hidden.
        screen.controller->model()->removeRowAt(0);
        QVERIFY(!screen.empty->isVisible());
        screen.controller->model()->removeRowAt(0);
        QVERIFY(screen.empty->isVisible());
        QCOMPARE(emptyChanged.count(), 1);
        QCOMPARE(emptyChanged.first().at(0).toBool(), true);
    }

    void rowsFromAnotherPathAndParser()
    {
        // The sender calls answered within refresh, so the model is already updated when refresh
        // returns and no waiting is needed.
        PagedListController controller;
        // Rows are read from data.giftList and each one is reduced to its name. The second
        // answer's data is an array, so nothing sits at that path and it yields no rows.
        controller.setRowsPath({"data", "giftList"});
        controller.setRowParser([](const QJsonArray &items) {
            QVariantList rows;
            for (const QJsonValue &item : items)
                rows << item.toObject().value("name").toString();
            return rows;
        });
        const QList<QJsonObject> answers{
            QJsonObject{{"errorCode", 0},
                        {"data", QJsonObject{{"giftList", QJsonArray{QJsonObject{{"name", "礼包"}}}}}}},
            QJsonObject{{"errorCode", 0}, {"data", QJsonArray{QJsonObject{{"name", "x"}}}}},
        };
        int next = 0;
        // next advances with each request: the first refresh gets the giftList answer and the
        // second gets the array answer.
        controller.setSender([&](int, const PagedListController::Completion &done) {
            done.answered(answers.at(next++));
        });
        controller.refresh();
        QCOMPARE(controller.model()->rows(), QVariantList{"礼包"});
        controller.refresh();
        QVERIFY(controller.model()->isEmpty());
    }

    void rowKeyDropsListedRows_data()
    {
        // Steps: "refresh:<ids>" and "more:<ids>" are pages answered with
        // rows of those ids ("-" an empty id); the screen's own changes are
        // "remove:<row>", "replace:<row>=<id>" and "append:<id>".
        QTest::addColumn<QStringList>("steps");
        // Expected ids, space-separated, with "-" again standing for an empty id.
        QTest::addColumn<QString>("rows");
        using L = QStringList;
        // c is already listed and the second d repeats within the page, so both are dropped: a b
        // c, then d e.
        QTest::newRow("a later page drops listed rows and its own repeats")
            << L{"refresh:a b c", "more:c d d e"} << "a b c d e";
        QTest::newRow("a refresh drops only its own repeats") << L{"refresh:a a b"} << "a b";
        QTest::newRow("pages after pages") << L{"refresh:a b", "more:b c", "more:a c e", "more:e f"} << "a b c e f";
        // Once the screen removes b its key is no longer listed, so the b on the next page
        // appends.
        QTest::newRow("a row the screen removed comes back")
            << L{"refresh:a b c", "more:d", "remove:1", "more:b e"} << "a c d b e";
        // Replacing row 0 with z lists z and unlists a, so of "a z" only a appends.
        QTest::newRow("a row the screen changed counts as it is now")
            << L{"refresh:a b", "more:c", "replace:0=z", "more:a z"} << "z b c a";
        QTest::newRow("rows the screen added count")
            << L{"refresh:a", "more:b", "append:x", "more:x c"} << "a b x c";
        // After the append the rows are a b a; removing row 0 leaves b a, so a is still listed and
        // the later a is dropped while c appends.
        QTest::newRow("a key listed twice stays listed while one of them does")
            << L{"refresh:a", "more:b", "append:a", "remove:0", "more:a c"} << "b a c";
        // "refresh:d" replaces a b c with d alone, so the next page drops d but keeps a and e.
        QTest::newRow("a refresh forgets the rows it replaced")
            << L{"refresh:a b", "more:c", "refresh:d", "more:a d e"} << "d a e";
        // Empty keys are never matched: a - followed by - a b gives a - - b, dropping only the
        // repeated a.
        QTest::newRow("rows without a key are all kept") << L{"refresh:a -", "more:- a b"} << "a - - b";
    }

    // Rows already listed are dropped from later pages, however the screen
    // changed the list between them.
    void rowKeyDropsListedRows()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, rows);
        // Maps "-" to an empty id in both the pages and the expected rows.
        const auto id = [](const QString &text) { return text == "-" ? QString() : text; };
        PagedListController controller;
        // The row's "id" is its key; the last data row shows that an empty key counts as no key.
        controller.setRowKey([](const QVariant &row) { return row.toJsonObject().value("id").toString(); });
        QJsonArray page;
        // The sender answers at once with whatever page holds, and each refresh or more step
        // refills page before calling.
        controller.setSender([&](int, const PagedListController::Completion &done) {
            done.answered(QJsonObject{{"errorCode", 0}, {"data", page}});
        });
        RowListModel *model = controller.model();
        for (const QString &step : steps) {
            // section(':', 1) keeps everything after the first colon, so "replace:0=z" gives
            // "0=z".
            const QString kind = step.section(':', 0, 0);
            const QString what = step.section(':', 1);
            if (kind == "refresh" || kind == "more") {
                page = QJsonArray();
                for (const QString &text : what.split(' '))
                    page.append(QJsonObject{{"id", id(text)}});
                if (kind == "refresh")
                    controller.refresh();
                else
                    controller.loadMore();
            } else if (kind == "remove") {
                model->removeRowAt(what.toInt());
            } else if (kind == "replace") {
                model->replaceRow(what.section('=', 0, 0).toInt(), QJsonObject{{"id", what.section('=', 1)}});
            } else if (kind == "append") {
                model->appendRows({QJsonObject{{"id", id(what)}}});
            } else {
                QFAIL(qPrintable(step));
            }
        }
        QStringList expected;
        for (const QString &text : rows.split(' '))
            expected << id(text);
        QCOMPARE(idsOf(*model), expected);
    }

    // The sender keeps the Completion without calling it, and the test then calls it three times.
    // Only the first answered call counts: one pageArrived, no failed, and the model holds that
    // answer's single row, not the last answer's two.
    void onlyTheFirstCompletionCounts()
    {
        PagedListController controller;
        QSignalSpy arrived(&controller, &PagedListController::pageArrived);
        QSignalSpy failed(&controller, &PagedListController::failed);
        PagedListController::Completion kept;
        controller.setSender([&](int, const PagedListController::Completion &done) { kept = done; });
        controller.refresh();
        // The controller stays busy while the kept completion is unanswered.
        QVERIFY(controller.isBusy());
        kept.answered(QJsonObject{{"errorCode", 0}, {"data", QJsonArray{QJsonObject{}}}});
        kept.failed(RequestError{});
        kept.answered(QJsonObject{{"errorCode", 0}, {"data", QJsonArray{QJsonObject{}, QJsonObject{}}}});
        QCOMPARE(arrived.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(controller.model()->rowCount(), 1);
    }

    // The first refresh is answered empty and shows the empty view, the second is answered with
    // two rows, and the loadMore for page 2 is kept unanswered; reset must then clear the rows,
    // the loaded page, the busy flag and the empty view.
    void resetDropsWhatIsOnItsWay()
    {
        PagedListController controller;
        QWidget empty;
        controller.setEmptyView(&empty);
        QSignalSpy arrived(&controller, &PagedListController::pageArrived);
        QList<PagedListController::Completion> kept;
        QList<int> pages;
        controller.setSender([&](int page, const PagedListController::Completion &done) {
            pages << page;
            kept << done;
        });
        const QJsonObject none{{"errorCode", 0}, {"data", QJsonArray{}}};
        const QJsonObject two{{"errorCode", 0}, {"data", QJsonArray{QJsonObject{}, QJsonObject{}}}};
        controller.refresh();
        kept.last().answered(none);
        QVERIFY(controller.isEmptyShown());
        controller.refresh();
        kept.last().answered(two);
        controller.loadMore();
        QVERIFY(controller.isBusy());

        controller.reset();
        QVERIFY(!controller.isBusy());
        QVERIFY(controller.model()->isEmpty());
        QCOMPARE(controller.loadedPage(), 0);
        QVERIFY(!controller.isEmptyShown());
        QVERIFY(empty.isHidden());

        // The load-more that was on its way changes nothing.
        kept.last().answered(two);
        QVERIFY(controller.model()->isEmpty());
        // arrived stays at 2, counting only the two refreshes answered before reset.
        QCOMPARE(arrived.count(), 2);
        // After reset, loadMore starts again from page 1, so the pages sent are 1, 1, 2, then 1.
        controller.loadMore();
        QCOMPARE(pages, QList<int>({1, 1, 2, 1}));
    }

    void answerAfterTheListIsGone()
    {
        // The answer is held back 100 ms, so it is still on its way when the screen is destroyed.
        m_service.enqueue(kPath, answerFor("ok:2@100", 0));
        auto screen = std::make_unique<ListScreen>();
        // This copy of the shared counter keeps it readable after the screen is gone.
        const std::shared_ptr<int> handled = screen->handled;
        screen->controller->refresh();
        // Waiting for the request makes sure it was posted before the screen is destroyed.
        QVERIFY(m_service.waitForRequest(kPath));
        screen.reset();
        // The answer was delivered after the list had gone, and no handler ran.
        QVERIFY(m_service.waitForAnswers());
        GuiFixture::settle();
        // No answer is left queued, so the answer was in fact delivered; handled staying 0 then
        // shows that no handler ran.
        QCOMPARE(m_service.pendingAnswers(kPath), 0);
        QCOMPARE(*handled, 0);
    }

private:
    FakeService m_service;
};

QTEST_MAIN(TestPagedList)
#include "tst_pagedlist.moc"
