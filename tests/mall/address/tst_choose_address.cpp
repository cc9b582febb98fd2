/*
 * Tests the address chooser against a fake service that answers its "myaddress" requests, with a
 * Recorder standing in as the delegate that receives each chosen address. Each test queues one or
 * more answers and opens the chooser through openChooser, which pushes it, hands it an address and
 * sets the delegate. It then waits with answered() until the request has arrived and the refresh
 * header has stopped. Finally it inspects the top screen, the toast, the chooser's address and the
 * reports the Recorder collected. init gives every test an empty answer queue and a fresh shared
 * user model with a uid set.
 */
#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTChooseAddressCell.h"
#include "mall/address/KVTChooseAddressController.h"
#include "mall/address/KVTManageAddressController.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Screen.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPushButton>
#include <QPointer>
#include <QTest>

// Lets FakeService::Answer be a QTest data column, as refusalsAndFailuresKeepTheChoice_data needs.
Q_DECLARE_METATYPE(FakeService::Answer)

namespace {
// One address record in the service's shape; the tables below treat status "1" as a default, e.g.
// the book a1 "0", a2 "1", a3 "0" reports a2 on leaving.
QJsonObject address(const QString &id, const QString &status)
{
    return QJsonObject{{"addrId", id},
                       {"status", status},
                       {"name", "收件人" + id},
                       {"mobile", "13800138000"},
                       {"fullAddress", "上海市/上海市 世纪大道" + id}};
}

// Only id and name are filled, enough for the address handed to the chooser and for the name check
// after a tap.
KVTAddressModel model(const QString &id)
{
    KVTAddressModel m;
    m.addrId = id;
    m.name = "收件人" + id;
    return m;
}

// Stands in for the exchange confirmation: records every report.
class Recorder : public QObject, public KVTChooseAddressControllerDelegate
{
public:
    // One report: the address, or nullopt when the chooser reports none, and the index passed with
    // it.
    struct Call
    {
        std::optional<KVTAddressModel> address;
        qint64 index;
    };
    QList<Call> calls;

    // Appends in call order, so calls.last() is the latest report; tests clear the list after
    // loading so only taps and leaving are counted.
    void KVTChooseAddressControllerDIdChooseAddress(const std::optional<KVTAddressModel> &address,
                                                    qint64 index) override
    {
        calls.append({address, index});
    }
    // Gives "none" both when nothing was reported and when the last report carried no address, so
    // the data tables can compare one string.
    QString lastId() const
    {
        return calls.isEmpty() || !calls.last().address ? QString("none") : calls.last().address->addrId;
    }
};

// doItemsLayout lays the rows out now; a list filled just before may not have placed its items
// yet, and visualRect would then not hit the row.
void tapRow(QListView *list, int row)
{
    list->doItemsLayout();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    GuiFixture::tap(list->viewport(), rect.center());
}
} // namespace

class TestChooseAddress : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushed, then handed the address and the delegate, as the
    // confirmation does.
    KVTChooseAddressController *openChooser(GuiFixture &f, Recorder *recorder,
                                            const std::optional<KVTAddressModel> &handed = std::nullopt)
    {
        auto *chooser = new KVTChooseAddressController;
        f.topScreen()->navigationController()->pushViewController(chooser, false);
        // The address is set only when one is given, so the nullopt cases test what the chooser
        // picks on its own.
        if (handed)
            chooser->setAddress(handed);
        chooser->setDelegate(recorder);
        return chooser;
    }

    // The && short-circuits: if no request arrives, the refresh header is not waited on and the
    // check fails at once.
    bool answered(KVTChooseAddressController *chooser)
    {
        return m_service.waitForRequest("myaddress").has_value()
            && GuiFixture::waitFor([&] { return !chooser->refreshHeader()->isRefreshing(); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every test needs the fake service listening; useAsServiceBase then sends the app's
        // requests to it.
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        // Clears queued answers and the shared user so nothing from the previous test leaks in;
        // the uid is set before any chooser is opened.
        m_service.reset();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel::sharedUserModel()->setUid("u1001");
    }

    // A refusal counts like an empty book: both open the add form and show the empty view; only a
    // book with addresses keeps the chooser on top.
    void addFormOpensByItselfOnlyAfterAnEmptyBook_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("emptyView");
        QTest::newRow("empty book") << QJsonObject{{"errorCode", 0}, {"data", QJsonArray{}}} << true << true;
        QTest::newRow("data missing counts as empty") << QJsonObject{{"errorCode", 0}} << true << true;
        QTest::newRow("refused") << QJsonObject{{"errorCode", 9}, {"errorMessage", "查询失败"}} << true << true;
        QTest::newRow("addresses") << QJsonObject{{"errorCode", 0}, {"data", QJsonArray{address("a1", "0")}}} << false
                                   << false;
    }

    void addFormOpensByItselfOnlyAfterAnEmptyBook()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, opens);
        QFETCH(bool, emptyView);
        GuiFixture f;
        Recorder recorder;
        m_service.enqueue("myaddress", FakeService::Answer::json(answer));
        KVTChooseAddressController *chooser = openChooser(f, &recorder);
        QVERIFY(answered(chooser));
        GuiFixture::settle();
        auto *form = qobject_cast<KVTAddAddressController *>(f.topScreen());
        QCOMPARE(form != nullptr, opens);
        // numberFirst counts the times the form was opened by itself: 1 after the first empty
        // load, 0 otherwise.
        QCOMPARE(chooser->numberFirst(), opens ? 1 : 0);
        if (!opens) {
            QCOMPARE(f.topScreen(), chooser);
            QCOMPARE(chooser->noAddressView->isVisible(), emptyView);
            return;
        }
        QCOMPARE(form->type(), qint64(1));

        // Back on the chooser, the book is still empty (or refused): no second opening.
        m_service.enqueue("myaddress", FakeService::Answer::json(answer));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QVERIFY(answered(chooser));
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), chooser);
        QCOMPARE(chooser->noAddressView->isVisible(), emptyView);
    }

    void lateEmptyAnswerOpensNothingOverAnotherScreen()
    {
        GuiFixture f;
        Recorder recorder;
        // The 300 ms delay gives time to push another screen over the chooser before the empty
        // answer arrives.
        m_service.enqueue("myaddress", FakeService::Answer::envelope(QJsonArray()).after(300));
        KVTChooseAddressController *chooser = openChooser(f, &recorder);
        QVERIFY(m_service.waitForRequest("myaddress"));
        auto *other = new Screen;
        chooser->navigationController()->pushViewController(other, false);
        QVERIFY(GuiFixture::waitFor([&] { return !chooser->refreshHeader()->isRefreshing(); }));
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), other);
        QCOMPARE(chooser->numberFirst(), 0);
    }

    void addressWithoutIdIsRefused()
    {
        GuiFixture f;
        Recorder recorder;
        QJsonObject noId = address("", "0");
        // The key is removed outright rather than left empty, so the record has no addrId at all.
        noId.remove("addrId");
        m_service.enqueueEnvelope("myaddress", QJsonArray{address("a1", "1"), noId});
        KVTChooseAddressController *chooser = openChooser(f, &recorder);
        QVERIFY(answered(chooser));
        GuiFixture::settle();
        // Drops any reports made while loading, so the check below sees only what the tap
        // produced.
        recorder.calls.clear();
        tapRow(chooser->mainTableView, 1);
        QCOMPARE(Toast::currentText(chooser->view()), QString("地址信息不完整"));
        QVERIFY(recorder.calls.isEmpty());
        QCOMPARE(chooser->address()->addrId, QString("a1"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QCOMPARE(recorder.lastId(), QString("a1"));
    }

    // The reported index is the tapped row: row 2 gives a3 with index 2, while the chooser stays
    // open.
    void rowTapReportsAddressAndSection()
    {
        GuiFixture f;
        Recorder recorder;
        m_service.enqueueEnvelope("myaddress", QJsonArray{address("a1", "1"), address("a2", "0"), address("a3", "0")});
        KVTChooseAddressController *chooser = openChooser(f, &recorder);
        QVERIFY(answered(chooser));
        QCOMPARE(chooser->address()->addrId, QString("a1"));
        GuiFixture::settle();
        recorder.calls.clear();

        tapRow(chooser->mainTableView, 2);
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.lastId(), QString("a3"));
        QCOMPARE(recorder.calls.last().index, qint64(2));
        QCOMPARE(recorder.calls.last().address->name, QString("收件人a3"));
        QCOMPARE(f.topScreen(), chooser); // the chooser stays
        QCOMPARE(chooser->address()->addrId, QString("a3"));

        // Leaving reports the same address again, with index 0.
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QCOMPARE(recorder.calls.size(), 2);
        QCOMPARE(recorder.lastId(), QString("a3"));
        QCOMPARE(recorder.calls.last().index, qint64(0));
    }

    void leavingReportsTheChosenAddress_data()
    {
        QTest::addColumn<QString>("handed"); // empty: none handed
        QTest::addColumn<QJsonArray>("book");
        QTest::addColumn<QString>("reported");
        const QJsonArray withDefault{address("a1", "0"), address("a2", "1"), address("a3", "0")};
        const QJsonArray twoDefaults{address("a1", "1"), address("a2", "0"), address("a3", "1")};
        const QJsonArray noDefault{address("a1", "0"), address("a2", "0")};
        // Each row gives the id handed in (empty for none), the book, and the id expected on
        // leaving; a default in the book wins over a handed address, and with two defaults (a1,
        // a3) the later one, a3, wins.
        QTest::newRow("none handed: the default") << "" << withDefault << "a2";
        QTest::newRow("none handed: the last default wins") << "" << twoDefaults << "a3";
        QTest::newRow("none handed, no default: nothing") << "" << noDefault << "none";
        QTest::newRow("handed and still in the book: the default") << "a3" << withDefault << "a2";
        QTest::newRow("handed but gone: the default") << "a9" << withDefault << "a2";
        QTest::newRow("handed but gone, no default: nothing") << "a9" << noDefault << "none";
        QTest::newRow("empty book: nothing") << "a1" << QJsonArray{} << "none";
    }

    void leavingReportsTheChosenAddress()
    {
        QFETCH(QString, handed);
        QFETCH(QJsonArray, book);
        QFETCH(QString, reported);
        GuiFixture f;
        Recorder recorder;
        m_service.enqueueEnvelope("myaddress", book);
        // An empty book opens the add form; its own requests go unanswered.
        KVTChooseAddressController *chooser =
            openChooser(f, &recorder, handed.isEmpty() ? std::nullopt : std::optional(model(handed)));
        QVERIFY(answered(chooser));
        GuiFixture::settle();
        if (f.topScreen() != chooser) {
            // An empty book opened the add form; back on the chooser it loads again.
            m_service.enqueueEnvelope("myaddress", book);
            f.topScreen()->navigationController()->popViewControllerAnimated(false);
            QVERIFY(answered(chooser));
        }
        QCOMPARE(f.topScreen(), chooser);
        // Only the report made on leaving is counted, and it always comes with index 0.
        recorder.calls.clear();
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.lastId(), reported);
        QCOMPARE(recorder.calls.last().index, qint64(0));
    }

    // Back from the address book the chooser is rebuilt and takes the
    // book's default; the member's pick stays only while the answer is out.
    void comingBackTakesTheBooksDefault()
    {
        GuiFixture f;
        Recorder recorder;
        const QJsonArray book{address("a1", "1"), address("a2", "0")};
        m_service.enqueueEnvelope("myaddress", book);
        KVTChooseAddressController *chooser = openChooser(f, &recorder);
        QVERIFY(answered(chooser));
        GuiFixture::settle();
        tapRow(chooser->mainTableView, 1);
        QCOMPARE(chooser->address()->addrId, QString("a2"));

        // Off to the address book and back: the chooser loads again.
        m_service.enqueueEnvelope("myaddress", book);
        chooser->addMoreClick();
        auto *manage = qobject_cast<KVTManageAddressController *>(f.topScreen());
        QVERIFY(manage);
        QVERIFY(m_service.waitForRequest("myaddress").has_value());
        // Delayed by 300 ms so that, after confirm, the chooser is still refreshing and its
        // address can be checked before the answer lands.
        m_service.enqueue("myaddress", FakeService::Answer::envelope(book).after(300));
        GuiFixture::tap(manage->confirmBtn);
        QCOMPARE(f.topScreen(), chooser);
        QVERIFY(m_service.waitForRequest("myaddress").has_value());
        QVERIFY(chooser->refreshHeader()->isRefreshing());
        QCOMPARE(chooser->address()->addrId, QString("a2")); // kept while waiting
        QVERIFY(GuiFixture::waitFor([&] { return !chooser->refreshHeader()->isRefreshing(); }));
        // Once the answer lands, the pick a2 gives way to the book's default a1.
        QCOMPARE(chooser->address()->addrId, QString("a1"));
        QCOMPARE(chooser->addressArray().size(), 2);
    }

    void leavingBeforeTheAnswerReportsTheHandedAddress()
    {
        GuiFixture f;
        Recorder recorder;
        m_service.enqueue("myaddress", FakeService::Answer::envelope(QJsonArray{address("a1", "1")}).after(300));
        // QPointer becomes null when the popped chooser is destroyed, which the wait below relies
        // on; a plain pointer would dangle.
        QPointer<KVTChooseAddressController> chooser = openChooser(f, &recorder, model("a5"));
        QVERIFY(m_service.waitForRequest("myaddress").has_value());
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.lastId(), QString("a5"));
        // The late answer finds no chooser and does no harm: nothing more is reported.
        QVERIFY(GuiFixture::waitFor([&] { return !chooser; }));
        // Waits until the delayed answer has actually been sent, so a late report would show up in
        // the count.
        QVERIFY(m_service.waitForAnswers());
        GuiFixture::settle();
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.lastId(), QString("a5"));
    }

    void refusalsAndFailuresKeepTheChoice_data()
    {
        QTest::addColumn<FakeService::Answer>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("opensForm");
        // A refusal shows the service's message and opens the add form; an HTTP 500 shows the
        // generic network toast and opens nothing.
        QTest::newRow("refused") << FakeService::Answer::envelope(QJsonValue(), 9, "查询失败") << "查询失败" << true;
        QTest::newRow("transport failure") << FakeService::Answer::raw("oops", "text/plain", 500) << "呀！网络开小差了~"
                                           << false;
    }

    void refusalsAndFailuresKeepTheChoice()
    {
        QFETCH(FakeService::Answer, answer);
        QFETCH(QString, toast);
        QFETCH(bool, opensForm);
        GuiFixture f;
        Recorder recorder;
        m_service.enqueue("myaddress", answer);
        KVTChooseAddressController *chooser = openChooser(f, &recorder, model("a5"));
        QVERIFY(answered(chooser));
        QCOMPARE(Toast::currentText(chooser->view()), toast);
        // In both cases the handed a5 stays chosen.
        QCOMPARE(chooser->address()->addrId, QString("a5"));
        // A refusal says nothing of the book: the first one opens the add form.
        GuiFixture::settle();
        QCOMPARE(qobject_cast<KVTAddAddressController *>(f.topScreen()) != nullptr, opensForm);
    }

    void goneDelegateIsNotCalled()
    {
        GuiFixture f;
        // On the heap so it can be deleted while the chooser is still alive; the test expects the
        // chooser's delegate() to read nullptr afterwards.
        auto *recorder = new Recorder;
        m_service.enqueueEnvelope("myaddress", QJsonArray{address("a1", "1")});
        KVTChooseAddressController *chooser = openChooser(f, recorder);
        QVERIFY(answered(chooser));
        delete recorder;
        QCOMPARE(chooser->delegate(), nullptr);
        GuiFixture::settle();
        // The tap and the pop would report to a deleted object if the chooser still held it; the
        // test passes when both complete.
        tapRow(chooser->mainTableView, 0);
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
    }
};

// QTEST_MAIN runs the slots in order; the moc include is needed for Q_OBJECT in a .cpp file.
QTEST_MAIN(TestChooseAddress)
#include "tst_choose_address.moc"
