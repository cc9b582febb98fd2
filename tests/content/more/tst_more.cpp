/*
 * Exercises the "More" screen: which rows push a page and which present the login first, depending
 * on the user id. It also covers the hotline prompt's dismiss, cancel and confirm paths, and the
 * about page's version row. A fallback answers every service request with an empty envelope.
 * UrlOpener is redirected to record URLs instead of opening them. An optional hook runs before
 * each URL is recorded, so a case can look at the screen at that moment. init clears the record
 * and the hook before every case.
 */
#include "account/login/KVTLoginController.h"
#include "content/help/KVTFeedBackController.h"
#include "content/help/KVThelpCenterController.h"
#include "content/invite/KVTinviteFriendsController.h"
#include "content/more/KVTAboutUsViewController.h"
#include "content/more/KVTMoreViewController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/AppWindow.h"
#include "platform/NavigationContainer.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/UrlOpener.h"
#include "service/KVTUserModel.h"
#include "ui/KVTAlertView.h"

#include <QCoreApplication>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class TestMore : public QObject
{
    Q_OBJECT

    FakeService m_service;
    // Every URL handed to the opener, in order.
    QList<QUrl> m_opened;
    // When set, runs before the URL is recorded, so a case can inspect the screen at the moment of
    // dialling.
    std::function<void()> m_onOpen;

    KVTMoreViewController *open(GuiFixture &f)
    {
        return f.pushPage<KVTMoreViewController>("More", "more", true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service.useAsServiceBase();
        // No answers are queued in these cases; the fallback replies to every request with an
        // empty envelope.
        m_service.setFallback([](const FakeService::Request &) -> std::optional<FakeService::Answer> {
            return FakeService::Answer::envelope(QJsonValue());
        });
        UrlOpener::setHandler([this](const QUrl &url) {
            if (m_onOpen)
                m_onOpen();
            m_opened << url;
            // Reports the URL as handled.
            return true;
        });
    }
    void init()
    {
        m_opened.clear();
        m_onOpen = nullptr;
    }

    void entriesBehindTheGate_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("pushed"); // empty: the login is presented
        // Each of the four entries gets a logged-out row and a logged-in row.
        const QList<std::pair<int, QString>> entries{{KVTMoreViewController::Help, "KVThelpCenterController"},
                                                     {KVTMoreViewController::Invite, "KVTinviteFriendsController"},
                                                     {KVTMoreViewController::Feedback, "KVTFeedBackController"},
                                                     {KVTMoreViewController::About, "KVTAboutUsViewController"}};
        for (const auto &[section, page] : entries) {
            // Only Invite and Feedback are gated. Logged out, they leave "pushed" empty, which
            // expects the login to be presented instead.
            const bool gated = section == KVTMoreViewController::Invite || section == KVTMoreViewController::Feedback;
            QTest::addRow("logged out, %s", qPrintable(page)) << "" << section << (gated ? QString() : page);
            QTest::addRow("logged in, %s", qPrintable(page)) << "u1" << section << page;
        }
    }

    void entriesBehindTheGate()
    {
        QFETCH(QString, uid);
        QFETCH(int, section);
        QFETCH(QString, pushed);
        // An empty uid means logged out.
        KVTUserModel::sharedUserModel()->setUid(uid);
        GuiFixture f;
        KVTMoreViewController *more = open(f);
        NavigationContainer *nav = more->navigationController();
        QTableView *table = more->tableView();
        GuiFixture::tap(table->viewport(), table->visualRect(more->rows()->index(section)).center());
        if (pushed.isEmpty()) {
            // Nothing was pushed onto the screen's own navigation.
            QCOMPARE(nav->topViewController(), more);
            auto *presented = qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController());
            QVERIFY(presented);
            auto *login = qobject_cast<KVTLoginController *>(presented->topViewController());
            QVERIFY(login);
            // The presented login carries the fromMall property set to true.
            QVERIFY(login->property("fromMall").toBool());
        } else {
            // Nothing is presented: the top presented controller is still the root.
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
            QCOMPARE(QString(nav->topViewController()->metaObject()->className()), pushed);
            QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
        }
    }

    void outsideTapClosesWithoutDialling()
    {
        GuiFixture f;
        KVTMoreViewController *more = open(f);
        QTableView *table = more->tableView();
        GuiFixture::tap(table->viewport(), table->visualRect(more->rows()->index(KVTMoreViewController::Hotline)).center());
        QPointer<KVTAlertView> prompt = more->alert();
        QVERIFY(prompt && prompt->isVisible());
        // A 251 by 180 prompt centred on a 375-wide window: (375 - 251) / 2 = 62, at y 200.
        QCOMPARE(prompt->geometry(), QRect((375 - 251) / 2, 200, 251, 180));
        // The prompt shows the number it dials.
        QVERIFY(prompt->message().endsWith("400-000-0000"));
        // Keys do not reach the page under the prompt, nor press its buttons.
        QVERIFY(prompt->isAncestorOf(QApplication::focusWidget()));
        GuiFixture::pressKey(f.window(), Qt::Key_Space);
        GuiFixture::pressKey(f.window(), Qt::Key_Return);
        QVERIFY(prompt && prompt->isVisible());
        QVERIFY(m_opened.isEmpty());

        // removeBtn is the tap area around the prompt; tapping it dismisses the prompt.
        GuiFixture::tap(more->removeBtn(), QPoint(10, 10));
        // Lets deferred deletions run, so the QPointer below can go null.
        GuiFixture::settle();
        QVERIFY(!prompt);
        // The dimming view is removed together with the prompt.
        QVERIFY(!more->alphaView());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(more->navigationController()->topViewController(), more);
    }

    void cancelClosesWithoutDialling()
    {
        GuiFixture f;
        KVTMoreViewController *more = open(f);
        more->addAlertView();
        QPointer<KVTAlertView> prompt = more->alert();
        GuiFixture::tap(prompt->cancel);
        GuiFixture::settle();
        QVERIFY(!prompt);
        QVERIFY(m_opened.isEmpty());
    }

    void confirmClosesThenDialsTheExactLink()
    {
        GuiFixture f;
        KVTMoreViewController *more = open(f);
        more->addAlertView();
        QPointer<KVTAlertView> prompt = more->alert();
        bool closedFirst = false;
        // closedFirst is true only if the prompt, its tap area and the dimming view are all gone
        // when the URL is opened.
        m_onOpen = [&] { closedFirst = !more->alert() && !more->removeBtn() && !more->alphaView(); };
        GuiFixture::tap(prompt->confirm);
        QVERIFY(closedFirst);
        // The dialled link is checked exactly, with no dashes.
        QCOMPARE(m_opened, QList<QUrl>{QUrl("tel:4000000000")});
    }

    void eachTapBuildsOnePrompt()
    {
        GuiFixture f;
        KVTMoreViewController *more = open(f);
        more->addAlertView();
        // A second call while a prompt is up must not add another.
        more->addAlertView();
        GuiFixture::settle();
        QCOMPARE(f.window()->findChildren<KVTAlertView *>().size(), 1);
        // Leaving the page takes the prompt with it.
        QPointer<KVTAlertView> prompt = more->alert();
        // Popping the page without animation should delete the prompt with it.
        more->navigationController()->popViewControllerAnimated(false);
        GuiFixture::settle();
        QVERIFY(!prompt);
    }

    void aboutShowsTheVersion()
    {
        // The version is application-wide, so it is saved and set back at the end.
        const QString saved = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion("1.2.0");
        GuiFixture f;
        auto *about = qobject_cast<KVTAboutUsViewController *>(Storyboard::instantiate("More", "aboutus"));
        f.topScreen()->navigationController()->pushViewController(about);
        QCOMPARE(about->tableView()->model()->rowCount(), 2);
        // The second row reads "v" followed by the application version.
        QCOMPARE(about->tableView()->model()->index(1, 0).data(RowListModel::RowRole).toString(), QString("v1.2.0"));
        QCoreApplication::setApplicationVersion(saved);
    }
};

QTEST_MAIN(TestMore)
#include "tst_more.moc"
