#include "account/password/KVTFindPasswordStep2Controller.h"
#include "account/register/KVTActivateStep2Controller.h"
#include "account/register/KVTRegisterAndActivateController.h"
#include "account/register/KVTRegisterController.h"
#include "CodeScreenSession.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "ManualTicker.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/KeyboardManager.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The get-code button of the three code screens: a tap asks for the code
// and starts the countdown, and the keyboard focus goes nowhere new.
class TestCodeButton : public QObject
{
    Q_OBJECT

    FakeService m_service;

public:
    enum Screen { Register, ActivateStep2, FindPasswordStep2 };
    Q_ENUM(Screen)

private:
    struct Form
    {
        QLineEdit *before = nullptr; // the field being edited when the button is tapped
        ImageButton *button = nullptr;
        QList<QLineEdit *> fields; // every field of the screen
    };

    static Form open(GuiFixture &f, Screen screen)
    {
        Form form;
        switch (screen) {
        case Register: {
            auto *c = f.push<KVTRegisterAndActivateController>("Login", "RegisterAndActivate",
                                                               QVariantMap{{"isFromLogin", true}});
            KVTRegisterController *r = c->registerCon();
            r->phoneTextF->setText("13900001111");
            form = {r->authCodeTextF, r->getAuthCodeBtn, {}};
            break;
        }
        case ActivateStep2: {
            auto *s = f.push<KVTActivateStep2Controller>("Login", "ActivateStep2",
                                                         {{"index", "1"}, {"IDNum", "110101199003071234"}});
            s->phoneTextF->setText("13900001111");
            form = {s->authCodeTextF, s->getAuthCodeBtn, {}};
            break;
        }
        case FindPasswordStep2: {
            auto *s = f.push<KVTFindPasswordStep2Controller>("Login", "FindPasswordStep2", {{"mobile", "13800138000"}});
            form = {s->authCodeTextF, s->getAuthCodeBtn, {}};
            break;
        }
        }
        form.fields = f.topScreen()->view()->findChildren<QLineEdit *>();
        return form;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(CodeScreenSession::start(m_service)); }
    void init() { CodeScreenSession::reset(m_service); }

    void focusGoesNowhereNew_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<bool>("endsEditing");
        for (Screen screen : {Register, ActivateStep2, FindPasswordStep2}) {
            const char *name = QMetaEnum::fromType<Screen>().valueToKey(screen);
            // The screens end editing on a tap outside a field; without that
            // the field being edited keeps the caret.
            QTest::addRow("%s, tap ends editing", name) << screen << true;
            QTest::addRow("%s, field keeps editing", name) << screen << false;
        }
    }

    void focusGoesNowhereNew()
    {
        QFETCH(Screen, screen);
        QFETCH(bool, endsEditing);
        m_service.enqueueEnvelope("phoneTest", QJsonObject{});
        GuiFixture f;
        const Form form = open(f, screen);
        QVERIFY(form.before && form.button);
        KeyboardManager::shared()->setShouldResignOnTouchOutside(endsEditing);
        GuiFixture::keyboardFocus(f.window());
        form.before->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), form.before);
        QMap<QLineEdit *, QString> texts;
        for (QLineEdit *field : form.fields)
            texts.insert(field, field->text());

        GuiFixture::tap(form.button);
        QVERIFY(m_service.waitForRequest("phoneTest"));
        // Counting down: the button is disabled, which used to push the
        // focus it had taken on to the next field.
        QVERIFY(GuiFixture::waitFor([&] { return form.button->text() == "重新获取(89)"; }));
        QVERIFY(!form.button->isEnabled());
        GuiFixture::settle();
        QCOMPARE(QApplication::focusWidget(), endsEditing ? nullptr : form.before);

        // What the member types next lands in the field still edited, or nowhere.
        GuiFixture::typeAtFocus(f.window(), "4321");
        for (QLineEdit *field : form.fields)
            QCOMPARE(field->text(), field == form.before && !endsEditing ? texts.value(field) + "4321" : texts.value(field));

        // Keys never reach the button either: Tab walks the fields only.
        form.before->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < form.fields.size() + 1; ++i) {
            GuiFixture::pressKey(f.window(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != form.button);
        }
        KeyboardManager::shared()->setShouldResignOnTouchOutside(true);
    }
};

QTEST_MAIN(TestCodeButton)
#include "tst_codebutton.moc"
