#include "AccountSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "account/login/KVTLoginController.h"
#include "account/register/KVTActivateController.h"
#include "account/register/KVTRegisterAndActivateController.h"
#include "account/register/KVTRegisterController.h"
#include "member/mine/KVTMIneViewController.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/InputBlocker.h"
#include "platform/NavigationContainer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {
// What lies on top when the keys come, reached as the member reaches it
// from the home tab with nobody logged in.
enum class Over {
    MemberPage, // pushed onto the home tab by the person icon
    Login, // presented over the member page by its 登录
    PushedPage, // registration, pushed over the login by 快速注册
    Activation, // its card activation segment, laid over the registration
    Alert, // the registration's "activate your card" alert
};

enum class Keys { Space, Return, TabThenSpace };

// Everything a key could have changed.
struct Snapshot
{
    QPointer<Screen> presented;
    QPointer<Screen> top;
    QList<Screen *> stack;
    QPointer<Screen> shownChild;
    QList<AlertPanel *> alerts;
    QString typed; // the registration's mobile
    qsizetype requests = 0;
};
} // namespace

Q_DECLARE_METATYPE(Over)
Q_DECLARE_METATYPE(Keys)

// A key pressed on a screen reaches nothing the member cannot see: no
// covered screen, no button of the screen itself, no button of an alert.
class TestKeyboardReach : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The layer keys may reach: the alert, or the topmost screen's view.
    static QWidget *topLayer(GuiFixture &f, Over over)
    {
        if (over == Over::Alert)
            return AlertPanel::visiblePanels(f.window()).value(0);
        return f.window()->topPresentedViewController()->view();
    }

    Snapshot snapshot(GuiFixture &f)
    {
        Snapshot s;
        s.presented = f.window()->topPresentedViewController();
        s.top = f.topScreen();
        if (NavigationContainer *nav = s.top->navigationController())
            s.stack = nav->viewControllers();
        if (auto *both = qobject_cast<KVTRegisterAndActivateController *>(s.top.data())) {
            s.shownChild = both->shownChild();
            s.typed = both->registerCon()->phoneTextF->text();
        }
        s.alerts = AlertPanel::visiblePanels(f.window());
        m_service.waitForAnswers();
        s.requests = m_service.requests().size();
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        m_service.reset();
        AccountSession::resetLoggedOut();
    }

    void keysReachNothingCovered_data()
    {
        QTest::addColumn<Over>("over");
        QTest::addColumn<Keys>("keys");
        const QList<std::pair<const char *, Over>> overs{{"member page", Over::MemberPage},
                                                         {"login over the member page", Over::Login},
                                                         {"registration pushed over the login", Over::PushedPage},
                                                         {"card activation over the registration", Over::Activation},
                                                         {"alert", Over::Alert}};
        const QList<std::pair<const char *, Keys>> keys{
            {"Space", Keys::Space}, {"Return", Keys::Return}, {"Tab then Space", Keys::TabThenSpace}};
        for (const auto &[overName, o] : overs)
            for (const auto &[keyName, k] : keys)
                QTest::addRow("%s, %s", keyName, overName) << o << k;
    }

    void keysReachNothingCovered()
    {
        QFETCH(Over, over);
        QFETCH(Keys, keys);
        if (over == Over::Alert)
            m_service.enqueue("phoneTest",
                              FakeService::Answer::envelope(QJsonValue(), 2, QStringLiteral("该手机号已是会员，请激活会员卡")));
        GuiFixture f;
        // The window is the active one from the start, as on a desktop.
        GuiFixture::keyboardFocus(f.window());

        GuiFixture::tap(f.topScreen()->leftBarItem());
        auto *mine = qobject_cast<KVTMIneViewController *>(f.topScreen());
        QVERIFY(mine);
        if (over != Over::MemberPage) {
            GuiFixture::tap(mine->loginBtn());
            QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTLoginController *>(f.topScreen()); }));
        }
        if (over == Over::PushedPage || over == Over::Activation || over == Over::Alert) {
            GuiFixture::tap(qobject_cast<KVTLoginController *>(f.topScreen())->quickRegisterBtn);
            QVERIFY(qobject_cast<KVTRegisterAndActivateController *>(f.topScreen()));
        }
        auto *both = qobject_cast<KVTRegisterAndActivateController *>(f.topScreen());
        if (over == Over::Activation) {
            QTabBar *segments = both->segmentControl;
            GuiFixture::tap(segments, segments->tabRect(1).center());
            QCOMPARE(both->shownChild(), both->activateCon());
        }
        if (over == Over::Alert) {
            KVTRegisterController *form = both->registerCon();
            GuiFixture::tap(form->phoneTextF);
            GuiFixture::typeAtFocus(f.window(), "13900000002");
            GuiFixture::tap(form->getAuthCodeBtn);
            QVERIFY(f.waitForAlert());
        }
        GuiFixture::settle();
        GuiFixture::waitForInput();
        const Snapshot before = snapshot(f);

        if (keys == Keys::TabThenSpace) {
            GuiFixture::pressKey(f.window(), Qt::Key_Tab);
            // Tab leads into the form on top, never under it.
            if (over == Over::Activation)
                QCOMPARE(QApplication::focusWidget(), both->activateCon()->numerTextF.data());
        }
        GuiFixture::pressKey(f.window(), keys == Keys::Return ? Qt::Key_Return : Qt::Key_Space);
        // Time for whatever a key opened to come up.
        GuiFixture::waitForInEventLoop([] { return false; }, 300);
        GuiFixture::settle();

        // Nothing opened, nothing went.
        const Snapshot after = snapshot(f);
        QCOMPARE(after.presented.data(), before.presented.data());
        QCOMPARE(after.top.data(), before.top.data());
        QCOMPARE(after.stack, before.stack);
        QCOMPARE(after.shownChild.data(), before.shownChild.data());
        QCOMPARE(after.alerts, before.alerts);
        // The covered registration gets no typing (Tab may lead into the
        // form on top, which may take a blank).
        if (over == Over::Activation || over == Over::Alert)
            QCOMPARE(after.typed, before.typed);
        QCOMPARE(after.requests, before.requests);

        // Focus is nowhere, or on what lies on top, uncovered, and is no button.
        QWidget *focus = QApplication::focusWidget();
        QWidget *layer = topLayer(f, over);
        QVERIFY(layer);
        const QString focusName =
            focus ? QString::fromLatin1(focus->metaObject()->className()) + u' ' + focus->objectName() : QString();
        QVERIFY2(!focus || ((focus == layer || layer->isAncestorOf(focus)) && !InputBlocker::isBlocked(focus)),
                 qPrintable(focusName));
        QVERIFY(!qobject_cast<QAbstractButton *>(focus));
    }
};

QTEST_MAIN(TestKeyboardReach)
#include "tst_keyboardreach.moc"
