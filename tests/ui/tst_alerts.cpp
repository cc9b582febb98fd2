/*
 * Qt Test cases for the alert wrapper STAlertView and for several small UI helpers: Extension
 * geometry accessors, Anim::shake, SCBarButtonItem, KVTAlertView and Log::description. Each alert
 * case first makes an AppWindow key and visible, because the alert's panel is then looked up with
 * AlertPanel::visiblePanels on that window. handlerRules is data-driven: handlerRules_data
 * supplies an alert form, a way of answering it and the one handler call expected. The remaining
 * cases each check one helper on its own.
 */
#include "GuiFixture.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "ui/Anim.h"
#include "ui/Extension.h"
#include "ui/KVTAlertView.h"
#include "ui/Log.h"
#include "ui/SCBarButtonItem.h"
#include "ui/STAlertView.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <memory>

namespace {
// Alert shapes built in handlerRules; they travel through the data table as plain ints.
enum Form { OneButton, TwoButtons, TwoButtonsNoOther, TextField };
// Button0 and Button1 tap the child buttons named alertButton0 and alertButton1; SystemCancel
// presses Escape on the panel instead.
enum Answer { Button0, Button1, SystemCancel };
} // namespace

class TestAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names the single call the handlers should record, and an empty string means no
    // handler runs. For example, the last row expects "text:typed" because the text handler
    // prefixes the typed text with "text:".
    void handlerRules_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("ran");
        QTest::newRow("one button: its button") << int(OneButton) << int(Button0) << "cancel";
        QTest::newRow("one button: system cancel") << int(OneButton) << int(SystemCancel) << "cancel";
        QTest::newRow("two buttons: cancel") << int(TwoButtons) << int(Button0) << "cancel";
        QTest::newRow("two buttons: other") << int(TwoButtons) << int(Button1) << "other";
        QTest::newRow("two buttons: system cancel") << int(TwoButtons) << int(SystemCancel) << "cancel";
        QTest::newRow("two buttons without other handler") << int(TwoButtonsNoOther) << int(Button1) << "";
        QTest::newRow("text field: cancel") << int(TextField) << int(Button0) << "cancel";
        QTest::newRow("text field: other hands the text") << int(TextField) << int(Button1) << "text:typed";
    }

    void handlerRules()
    {
        QFETCH(int, form);
        QFETCH(int, answer);
        QFETCH(QString, ran);
        AppWindow window;
        window.makeKeyAndVisible();
        QStringList calls;
        // One cancel handler is shared by every form, so each cancel row checks for the same
        // recorded string.
        auto cancel = [&] { calls << "cancel"; };
        std::unique_ptr<STAlertView> alert;
        switch (form) {
        case OneButton:
            alert = std::make_unique<STAlertView>("提示", "m", "确定", cancel);
            // The tag depends on the constructor: 2 for one button here, 0 for two buttons and 1
            // for the text field form.
            QCOMPARE(alert->tag(), 2);
            break;
        case TwoButtons:
            alert = std::make_unique<STAlertView>("t", "m", "取消", "确定", cancel, [&] { calls << "other"; });
            QCOMPARE(alert->tag(), 0);
            break;
        case TwoButtonsNoOther:
            // An empty std::function stands for a missing other handler; tapping button 1 must
            // then record nothing.
            alert = std::make_unique<STAlertView>("t", "m", "取消", "确定", cancel, std::function<void()>());
            break;
        case TextField:
            alert = std::make_unique<STAlertView>("t", "m", "hint", "", "取消", "确定", cancel,
                                                  [&](const QString &text) { calls << "text:" + text; });
            QCOMPARE(alert->tag(), 1);
            break;
        }
        AlertPanel *panel = alert->alertView();
        // Constructing the alert shows it at once, and its panel is the only one visible on the
        // window.
        QCOMPARE(AlertPanel::visiblePanels(&window), QList<AlertPanel *>({panel}));
        if (form == TextField)
            GuiFixture::type(panel->textField(), "typed");
        if (answer == SystemCancel)
            QTest::keyClick(panel, Qt::Key_Escape);
        else
            GuiFixture::tap(panel->findChild<QPushButton *>(QString("alertButton%1").arg(answer)));
        // Comparing the whole list proves that exactly one handler ran, not the cancel handler as
        // well.
        QCOMPARE(calls, ran.isEmpty() ? QStringList() : QStringList{ran});
        // The alert is gone and a second answer runs nothing.
        QVERIFY(AlertPanel::visiblePanels(&window).isEmpty());
        if (panel)
            panel->clickButton(0);
        // After the second click the count is still 0 or 1, so the alert answers only once.
        QCOMPARE(calls.size(), ran.isEmpty() ? 0 : 1);
    }

    // The text handler gets the field's text as it is when button 1 is tapped, not the initial
    // text; {} leaves the cancel handler empty.
    void textFieldHandsTheTextAtTapTime()
    {
        AppWindow window;
        window.makeKeyAndVisible();
        // The "unset" sentinel shows that the handler really ran when it reports an empty string.
        QString got = "unset";
        STAlertView empty("t", "m", "hint", "", "取消", "确定", {}, [&](const QString &t) { got = t; });
        empty.alertView()->clickButton(1);
        QCOMPARE(got, QString(""));

        STAlertView initial("t", "m", "hint", "start", "取消", "确定", {}, [&](const QString &t) { got = t; });
        initial.alertView()->textField()->setText("changed");
        initial.alertView()->clickButton(1);
        QCOMPARE(got, QString("changed"));
    }

    // Deleting the STAlertView closes its panel, which the QPointer sees as null after settling,
    // and no handler runs.
    void droppingTheAlertClosesItUnanswered()
    {
        AppWindow window;
        window.makeKeyAndVisible();
        bool ran = false;
        auto *alert = new STAlertView("t", "m", "确定", [&] { ran = true; });
        QPointer<AlertPanel> panel = alert->alertView();
        delete alert;
        GuiFixture::settle();
        QVERIFY(!panel);
        QVERIFY(!ran);
    }

    // A handler that deletes its own alert while the click is being handled must not crash;
    // settling afterwards lets any pending panel work run.
    void handlerMayDropItsOwnAlert()
    {
        AppWindow window;
        window.makeKeyAndVisible();
        STAlertView *alert = nullptr;
        alert = new STAlertView("t", "m", "确定", [&] { delete alert; alert = nullptr; });
        alert->alertView()->clickButton(0);
        QVERIFY(!alert);
        GuiFixture::settle();
    }

    // Worked trace: starting at (10,20,100,50), setCenterX(100) with width 80 puts x at 60.
    // centerY with y 2 and height 30 is 17, and setCenterY(50) moves y to 35, giving origin
    // (60,35).
    void frameAccessors()
    {
        QWidget v;
        v.setGeometry(10, 20, 100, 50);
        Extension::setWidth(&v, 80);
        QCOMPARE(v.geometry(), QRect(10, 20, 80, 50));
        Extension::setHeight(&v, 30);
        QCOMPARE(v.geometry(), QRect(10, 20, 80, 30));
        Extension::setX(&v, 1);
        Extension::setY(&v, 2);
        QCOMPARE(v.geometry(), QRect(1, 2, 80, 30));
        Extension::setCenterX(&v, 100);
        QCOMPARE(Extension::centerX(&v), 100.0);
        QCOMPARE(Extension::centerY(&v), 17.0);
        QCOMPARE(Extension::y(&v), 2);
        Extension::setCenterY(&v, 50);
        QCOMPARE(Extension::centerX(&v), 100.0);
        QCOMPARE(Extension::origin(&v), QPoint(60, 35));
        Extension::setOrigin(&v, QPoint(0, 0));
        Extension::setSize(&v, QSize(5, 6));
        QCOMPARE(v.geometry(), QRect(0, 0, 5, 6));
    }

    // A second shake 40 ms into the first replaces it, leaving one "shake" animation child. When
    // that animation finishes, it is removed and the widget is back at (50,10).
    void shakeReplacesARunningShake()
    {
        QWidget parent;
        auto *label = new QWidget(&parent);
        label->move(50, 10);
        parent.show();
        Anim::shake(label);
        QTest::qWait(40);
        Anim::shake(label);
        QCOMPARE(label->findChildren<QVariantAnimation *>("shake").size(), 1);
        QVERIFY(GuiFixture::waitFor([&] { return label->findChildren<QVariantAnimation *>("shake").isEmpty(); }, 2000));
        QCOMPARE(label->pos(), QPoint(50, 10));
    }

    // The factory returns a QAbstractButton showing the given title in a 14 px font; the test owns
    // it through unique_ptr, and one tap runs the handler once.
    void barButtonItem()
    {
        int taps = 0;
        QWidget *item = SCBarButtonItem::barButtonItemWithBackgroundImage("navBack", "", "完成", [&] { ++taps; });
        std::unique_ptr<QWidget> owner(item);
        auto *button = qobject_cast<QAbstractButton *>(item);
        QVERIFY(button);
        QCOMPARE(button->text(), QString("完成"));
        QCOMPARE(button->font().pixelSize(), 14);
        GuiFixture::tap(item);
        QCOMPARE(taps, 1);
    }

    void twoButtonPanel()
    {
        // loadFromNib must set both the cancel and the confirm members.
        std::unique_ptr<KVTAlertView> panel(KVTAlertView::loadFromNib());
        QVERIFY(panel->cancel);
        QVERIFY(panel->confirm);
    }

    // Arrays print in parentheses with one tab-indented item per line, each followed by a comma,
    // and null prints as <null>. Objects print in braces as "key = value;" lines, with a newline
    // after the closing brace.
    void consoleDescriptions()
    {
        const auto array = QJsonDocument::fromJson(R"(["a", 1, 1466000000000, null])").array();
        QCOMPARE(Log::description(array), QString("(\n\ta,\n\t1,\n\t1466000000000,\n\t<null>,\n)"));
        const auto object = QJsonDocument::fromJson(R"({"k": "v", "n": 2})").object();
        QCOMPARE(Log::description(object), QString("{\n\tk = v;\n\tn = 2;\n}\n"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
