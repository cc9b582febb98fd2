/*
 * Checks that phone-style controls and the action sheet take touches the way a phone does. Each
 * test builds a Scene: an AppWindow whose root is a FormScreen with two line edits and one control
 * of the kind a data row picks. The window is shown, given keyboard focus and settled before any
 * input. The tests then tap, drag, click or press keys through GuiFixture and check focus,
 * selection, caret, text and signals. Other tests open an ActionSheet over a Scene and check its
 * layout, its answers, and taps made while it leaves. The last test compares an ImageButton given
 * picture names with one given the pictures.
 */
#include "GuiFixture.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/Screen.h"
#include "platform/SwitchButton.h"
#include "platform/WheelPicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QMenu>
#include <QWindow>
#include <QVBoxLayout>

namespace {
// One value per kind of control FormScreen can put under the fields; tapLeavesFocusOnTheField has
// a data row for each of the eight.
enum class Control { Button, FlatLink, Switch, ImageButton, Segment, Cell, PickerColumn, TextLink };

// Two fields and one control under them.
class FormScreen : public Screen
{
public:
    // The kind is only stored here and is read in viewDidLoad, when the view is built.
    explicit FormScreen(Control kind)
        : m_kind(kind)
    {
    }
    // These stay null until viewDidLoad has run; the tests read them only after Scene's
    // constructor has shown the window.
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QWidget *control = nullptr;
    QPoint tapAt{-1, -1};

protected:
    // Lays out both fields, then the chosen control, then a stretch, so the three sit at the top
    // of the view in that order; that order is also the Tab order the tests check.
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        // The first field starts with eleven digits, so its caret end is 11; the second starts
        // with "abc", which the typing check extends to "abcd".
        first = new QLineEdit(QStringLiteral("13800138000"), view());
        second = new QLineEdit(QStringLiteral("abc"), view());
        layout->addWidget(first);
        layout->addWidget(second);
        switch (m_kind) {
        case Control::Button:
            // Controls are made without a parent; the addWidget call after the switch reparents
            // whichever one was made to view().
            control = new QPushButton(QStringLiteral("登录"));
            break;
        case Control::FlatLink: {
            auto *link = new QPushButton(QStringLiteral("会员权益"));
            link->setFlat(true);
            control = link;
            break;
        }
        case Control::Switch:
            control = new SwitchButton;
            break;
        case Control::ImageButton:
            control = new ::ImageButton;
            // No picture is given here, so the fixed 100 by 34 size is what gives it an area to
            // tap.
            control->setFixedSize(100, 34);
            break;
        case Control::Segment: {
            auto *tabs = new QTabBar;
            tabs->addTab(QStringLiteral("注册"));
            tabs->addTab(QStringLiteral("激活"));
            control = tabs;
            break;
        }
        case Control::Cell: {
            auto *list = new QListView;
            // The model is parented to the list so it goes with it; it has two rows and the test
            // taps the second.
            list->setModel(new QStringListModel({QStringLiteral("一"), QStringLiteral("二")}, list));
            control = list;
            break;
        }
        case Control::PickerColumn: {
            auto *picker = new WheelPicker;
            // Given 2, a count of 10 for any index, and a title per row that is the row number as
            // text; the fixed height gives the wheel a set area.
            picker->setSource(2, [](int) { return 10; }, [](int, int row) { return QString::number(row); });
            picker->setFixedHeight(180);
            control = picker;
            break;
        }
        case Control::TextLink: {
            auto *text = new QTextBrowser;
            // With link opening off, a click on the link only emits a signal and the document
            // stays as it is, so the repeated taps still land on the same text.
            text->setOpenLinks(false);
            text->setHtml(QStringLiteral("<p>详情请见 <a href=\"http://127.0.0.1/r.html\">权益说明</a></p>"));
            control = text;
            break;
        }
        }
        layout->addWidget(control);
        layout->addStretch();
    }

private:
    Control m_kind;
};

// Owns the window by value, so each test's window is torn down when the Scene leaves scope.
struct Scene
{
    AppWindow window;
    FormScreen *screen;
    explicit Scene(Control kind)
        : screen(new FormScreen(kind))
    {
        // The screen is made root before the window shows; focus is taken and events settle only
        // after it is visible, so tests start from a steady state.
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        GuiFixture::keyboardFocus(&window);
        GuiFixture::settle();
    }
};

// Finds the link text in the document and returns the centre of the caret rectangle at the end of
// that match, in viewport coordinates, which is where the test taps.
QPoint linkPoint(QTextBrowser *text)
{
    const QTextCursor found = text->document()->find(QStringLiteral("权益说明"));
    return text->cursorRect(found).center();
}
} // namespace

// Lets Control be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Control)

class TestPhoneControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tapLeavesFocusOnTheField_data()
    {
        QTest::addColumn<Control>("kind");
        QTest::newRow("button") << Control::Button;
        QTest::newRow("flat link button") << Control::FlatLink;
        QTest::newRow("switch") << Control::Switch;
        QTest::newRow("image button") << Control::ImageButton;
        QTest::newRow("segment item") << Control::Segment;
        QTest::newRow("cell") << Control::Cell;
        QTest::newRow("picker column") << Control::PickerColumn;
        QTest::newRow("link in a text") << Control::TextLink;
    }

    // A tap on any control must leave the keyboard with the field that had it, and Tab must skip
    // the control.
    void tapLeavesFocusOnTheField()
    {
        QFETCH(Control, kind);
        Scene scene(kind);
        FormScreen *s = scene.screen;
        // A tap on a field gives it focus, with the caret and no selection.
        GuiFixture::tap(s->second);
        QCOMPARE(QApplication::focusWidget(), s->second);
        QVERIFY(!s->second->hasSelectedText());

        // Lists and text browsers take mouse input on their viewport, so the tap goes there: at
        // the centre of list row 1, or at linkPoint in the text. The other controls keep the (-1,
        // -1) point.
        QWidget *target = s->control;
        QPoint at(-1, -1);
        if (auto *list = qobject_cast<QListView *>(s->control)) {
            target = list->viewport();
            at = list->visualRect(list->model()->index(1, 0)).center();
        } else if (auto *text = qobject_cast<QTextBrowser *>(s->control)) {
            target = text->viewport();
            at = linkPoint(text);
        }
        // Two taps in a row, so focus must still be on the field after the second one as well.
        GuiFixture::tap(target, at);
        GuiFixture::tap(target, at);
        QCOMPARE(QApplication::focusWidget(), s->second);
        QVERIFY(!s->control->hasFocus());

        // Typing still goes to the field, and Tab still moves between
        // fields, never to the control.
        GuiFixture::typeAtFocus(&scene.window, QStringLiteral("d"));
        // "abc" plus the typed "d".
        QCOMPARE(s->second->text(), QString("abcd"));
        s->first->setFocus(Qt::MouseFocusReason);
        GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->second);
        // Three more Tabs from the second field may wrap around, but focus must never land on the
        // control or on a child of it, such as a viewport.
        for (int i = 0; i < 3; ++i) {
            GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
            QVERIFY(!s->control->hasFocus() && !s->control->isAncestorOf(QApplication::focusWidget()));
        }
        // Focus is put back on the first field so the next check starts from a known field.
        s->first->setFocus(Qt::MouseFocusReason);
        GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->second);
        // A button or segment given focus from code leaves it where it was:
        // Space never presses one.
        if (qobject_cast<QAbstractButton *>(s->control) || qobject_cast<QTabBar *>(s->control)) {
            s->control->setFocus();
            QCOMPARE(QApplication::focusWidget(), s->second);
        }

        // After Tab the window shows keyboard focus; the next tap ends that,
        // so a sheet or alert opened by a tap shows no focused row.
        QVERIFY(scene.window.testAttribute(Qt::WA_KeyboardFocusChange));
        // The same target and point as the earlier taps.
        GuiFixture::tap(target, at);
        QVERIFY(!scene.window.testAttribute(Qt::WA_KeyboardFocusChange));
    }

    // Ten rows: each of the two fields crossed with each of the five gestures.
    void fieldsTakeTouchesAsAPhonesDo_data()
    {
        QTest::addColumn<QString>("field"); // line or box
        QTest::addColumn<QString>("gesture");
        for (const char *field : {"line", "box"})
            for (const char *gesture : {"right click", "drag sideways", "drag mostly down", "double click", "tap"})
                QTest::addRow("%s, %s", field, gesture) << QString::fromLatin1(field) << QString::fromLatin1(gesture);
    }

    // A focused field: a right click opens no desktop menu, a drag or a
    // double click selects nothing, a tap puts the caret where it lands and
    // typing goes on there.
    void fieldsTakeTouchesAsAPhonesDo()
    {
        // For "box", a QTextEdit with a mixed-script text is added under the control; its viewport
        // takes the mouse, while focus is checked on the box itself.
        QFETCH(QString, field);
        QFETCH(QString, gesture);
        Scene scene(Control::Button);
        QWidget *edit = scene.screen->first;
        QWidget *surface = edit;
        QTextEdit *box = nullptr;
        if (field == "box") {
            box = new QTextEdit;
            box->setPlainText(QStringLiteral("意见反馈 feedback words"));
            box->setFixedHeight(120);
            scene.screen->view()->layout()->addWidget(box);
            GuiFixture::settle();
            edit = box;
            surface = box->viewport();
        }
        // These read text, selection and caret from whichever field is under test, so the checks
        // below need no branches.
        const auto text = [&] { return box ? box->toPlainText() : scene.screen->first->text(); };
        const auto selected = [&] {
            return box ? box->textCursor().hasSelection() : scene.screen->first->hasSelectedText();
        };
        const auto caret = [&] { return box ? box->textCursor().position() : scene.screen->first->cursorPosition(); };
        // The first tap focuses the field; the caret is then moved to the end, so every gesture
        // starts from end = text length, e.g. 11 for the line and 19 for the box's "意见反馈 feedback
        // words".
        GuiFixture::tap(surface, QPoint(surface->width() - 4, surface->height() / 2));
        QCOMPARE(QApplication::focusWidget(), edit);
        if (box)
            box->moveCursor(QTextCursor::End);
        else
            scene.screen->first->end(false);
        const QString before = text();
        const int end = int(before.size());
        QCOMPARE(caret(), end);

        QWidget *window = &scene.window;
        // Points in window coordinates, 2 px in from the left and 10 px in from the right, 12 px
        // down or at mid height if the surface is shorter. Right click and double click go in
        // through the window, while the drags and the plain click map these points back into the
        // surface.
        const QPoint left = surface->mapTo(window, QPoint(2, qMin(12, surface->height() / 2)));
        const QPoint right = surface->mapTo(window, QPoint(surface->width() - 10, qMin(12, surface->height() / 2)));
        if (gesture == "right click") {
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, left);
        } else if (gesture == "drag sideways") {
            GuiFixture::drag(surface, surface->mapFrom(window, right), surface->mapFrom(window, left), 8);
        } else if (gesture == "drag mostly down") {
            // The drag moves 60 px sideways but surface height plus 40 px down, so it ends below
            // the surface.
            GuiFixture::drag(surface, surface->mapFrom(window, left),
                             surface->mapFrom(window, left + QPoint(60, surface->height() + 40)), 8);
        } else if (gesture == "double click") {
            GuiFixture::doubleTapInWindow(window, left, 80);
        } else {
            GuiFixture::clickInWindow(surface, surface->mapFrom(window, left));
        }
        GuiFixture::settle();

        // No popup may be active, and no QMenu may be visible among the top-level widgets.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!(qobject_cast<QMenu *>(top) && top->isVisible()), "a desktop menu shows");
        QVERIFY(!selected());
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(text(), before);
        // A tap or double click at x = 2 puts the caret at 0; a right click leaves it at the end;
        // the drags are checked only for selection and text.
        if (gesture == "tap" || gesture == "double click")
            QCOMPARE(caret(), 0); // where the finger landed, before the first character
        else if (gesture == "right click")
            QCOMPARE(caret(), end);
        // Typing goes on at the caret.
        const int at = caret();
        GuiFixture::typeAtFocus(window, QStringLiteral("9"));
        QCOMPARE(text(), QString(before).insert(at, QLatin1Char('9')));
    }

    // Focus passed on by Qt (the focused field went away) or by Tab
    // reaches a field with its text as it was, not selected.
    void fieldsComeBackUnselected()
    {
        Scene scene(Control::Button);
        FormScreen *s = scene.screen;
        // A panel with its own field is shown and focused, then hidden; hiding the focused widget
        // makes Qt pass focus on. Either form field may get it, so both are accepted, but neither
        // may come back selected.
        auto *panel = new QWidget(s->view());
        auto *inPanel = new QLineEdit(QStringLiteral("搜索"), panel);
        panel->show();
        inPanel->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), inPanel);
        panel->hide();
        QVERIFY(s->first->hasFocus() || s->second->hasFocus());
        QVERIFY(!s->first->hasSelectedText());
        QVERIFY(!s->second->hasSelectedText());

        // Then the same check by keys: Tab to the second field and Backtab back to the first.
        s->first->setFocus(Qt::MouseFocusReason);
        GuiFixture::pressKey(&scene.window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->second);
        QVERIFY(!s->second->hasSelectedText());
        GuiFixture::pressKey(&scene.window, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), s->first);
        QVERIFY(!s->first->hasSelectedText());
    }

    void actionSheetLayout()
    {
        // The sheet parents itself to the window and covers it; its panel moves into place, so the
        // test waits until the panel's bottom meets the window's bottom before measuring.
        Scene scene(Control::Button);
        auto *sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册选择")});
        QCOMPARE(sheet->parentWidget(), &scene.window);
        QCOMPARE(sheet->geometry(), scene.window.rect());
        QVERIFY(GuiFixture::waitFor([&] { return sheet->panel()->geometry().bottom() == scene.window.rect().bottom(); }));
        QCOMPARE(sheet->rowTitles(), (QStringList{"拍照", "从相册选择"}));
        const int width = scene.window.width();
        QPushButton *first = sheet->rowButton(0);
        QPushButton *second = sheet->rowButton(1);
        QPushButton *cancel = sheet->cancelButton();
        QCOMPARE(cancel->text(), QString("取消"));
        // Rows over the whole width, top to bottom in order, the cancel
        // row apart at the very bottom.
        for (QPushButton *row : {first, second, cancel}) {
            QCOMPARE(row->width(), width);
            QCOMPARE(row->mapTo(&scene.window, QPoint(0, 0)).x(), 0);
        }
        // QRect bottom is top + height - 1, so bottom + 1 equal to the next top means the two rows
        // touch with no gap.
        QCOMPARE(first->geometry().bottom() + 1, second->geometry().top());
        // The cancel row starts below the second row with a gap between them.
        QVERIFY(cancel->geometry().top() > second->geometry().bottom() + 1);
        // The cancel row's lower edge is at the window's full height, so it ends flush with the
        // bottom.
        QCOMPARE(cancel->mapTo(&scene.window, QPoint(0, cancel->height())).y(), scene.window.height());
        // Nothing beneath answers while it shows.
        QVERIFY(!GuiFixture::keyboardFocus(&scene.window) || sheet->isAncestorOf(QApplication::focusWidget()));
        sheet->close();
    }

    void actionSheetAnswers_data()
    {
        QTest::addColumn<QString>("how");
        // The three cancelled rows differ only in how the sheet is dismissed.
        QTest::addColumn<int>("row"); // -1: cancelled
        QTest::newRow("first row") << "row0" << 0;
        QTest::newRow("second row") << "row1" << 1;
        QTest::newRow("取消") << "cancel" << -1;
        QTest::newRow("tap on the dimmed part") << "outside" << -1;
        QTest::newRow("Escape") << "escape" << -1;
    }

    void actionSheetAnswers()
    {
        QFETCH(QString, how);
        QFETCH(int, row);
        Scene scene(Control::Button);
        FormScreen *s = scene.screen;
        // The second field has focus before the sheet opens, so the last check can see it come
        // back.
        s->second->setFocus(Qt::MouseFocusReason);
        // QPointer turns null when the sheet is destroyed; the wait after the answer relies on
        // that.
        QPointer<ActionSheet> sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册选择")});
        QList<int> answers;
        bool visibleAtAnswer = true;
        // Both handlers record the answer and whether the sheet was still visible when it was
        // given; exactly one answer is expected.
        connect(sheet, &ActionSheet::rowClicked, this, [&](int index) {
            answers << index;
            visibleAtAnswer = sheet->isVisible();
        });
        connect(sheet, &ActionSheet::cancelled, this, [&] {
            answers << -1;
            visibleAtAnswer = sheet->isVisible();
        });
        GuiFixture::settle();
        if (how == "row0" || how == "row1")
            GuiFixture::tap(sheet->rowButton(how.back().digitValue()));
        else if (how == "cancel")
            GuiFixture::tap(sheet->cancelButton());
        else if (how == "outside")
            GuiFixture::tap(sheet, QPoint(sheet->width() / 2, 20));
        else
            GuiFixture::pressKey(&scene.window, Qt::Key_Escape);
        QCOMPARE(answers, QList<int>{row});
        QVERIFY(!visibleAtAnswer); // gone before the caller acts
        QVERIFY(GuiFixture::waitFor([&] { return !sheet; }));
        // The field edited before has the keyboard again.
        QCOMPARE(QApplication::focusWidget(), s->second);
    }

    void actionSheetTapsWhileItGoesReachNothing_data()
    {
        // 0 sends the second click at once, with no wait.
        QTest::addColumn<int>("afterMs"); // the second tap, after the one that closed the sheet
        QTest::newRow("at once") << 0;
        QTest::newRow("100 ms") << 100;
        QTest::newRow("200 ms") << 200;
        QTest::newRow("400 ms") << 400;
    }

    // 取消 slides the sheet away as it came; a tap at the same spot while it
    // goes, or just after, reaches nothing beneath it.
    void actionSheetTapsWhileItGoesReachNothing()
    {
        QFETCH(int, afterMs);
        Scene scene(Control::Button);
        // A button along the window's bottom 60 px, under where 取消 rests; the next check confirms
        // the spot lies inside it.
        auto *beneath = new QPushButton(QStringLiteral("退出登录"), &scene.window);
        beneath->setGeometry(0, scene.window.height() - 60, scene.window.width(), 60);
        beneath->show();
        QSignalSpy beneathClicks(beneath, &QPushButton::clicked);
        QPointer<ActionSheet> sheet = new ActionSheet({QStringLiteral("拍照"), QStringLiteral("从相册选择")});
        QSignalSpy cancels(sheet, &ActionSheet::cancelled);
        QVERIFY(GuiFixture::waitFor([&] { return sheet->panel()->geometry().bottom() == scene.window.rect().bottom(); }));
        const int restingTop = sheet->panel()->y();
        QPushButton *cancel = sheet->cancelButton();
        const QPoint spot = cancel->mapTo(&scene.window, cancel->rect().center());
        QVERIFY(beneath->geometry().contains(spot));
        GuiFixture::waitForInput();
        // Clicks through the window handle, so the press is routed to whatever widget lies at that
        // spot.
        QTest::mouseClick(scene.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QCOMPARE(cancels.count(), 1);
        // Its picture goes on down from where it stood.
        QPointer<QWidget> leaving = scene.window.findChild<QWidget *>(QStringLiteral("actionSheetLeaving"));
        QVERIFY(leaving);
        QVERIFY(leaving->property("panelTop").toInt() >= restingTop);
        // Also true once the leaving picture is gone, so an early end does not fail the wait.
        QVERIFY(GuiFixture::waitFor([&] { return !leaving || leaving->property("panelTop").toInt() > restingTop; }));
        if (afterMs > 0)
            QTest::qWait(afterMs);
        // The second click at the same spot must reach neither 取消 again nor the button beneath.
        QTest::mouseClick(scene.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        QVERIFY(GuiFixture::waitFor([&] { return !sheet && !leaving; }));
        QCOMPARE(cancels.count(), 1);
        QCOMPARE(beneathClicks.count(), 0);
        // Once it has gone, taps reach the page again.
        GuiFixture::clickInWindow(beneath, beneath->rect().center());
        QCOMPARE(beneathClicks.count(), 1);
    }

    void actionSheetIgnoresWhatIsNoTap()
    {
        Scene scene(Control::Button);
        QPointer<ActionSheet> sheet = new ActionSheet({QStringLiteral("拍照")});
        QSignalSpy rows(sheet, &ActionSheet::rowClicked);
        QSignalSpy cancels(sheet, &ActionSheet::cancelled);
        QVERIFY(GuiFixture::waitFor([&] { return sheet->panel()->geometry().bottom() == scene.window.rect().bottom(); }));
        // Pressed on the panel's own background (the gap above 取消), let go on the dimmed part.
        const QPoint gap = sheet->cancelButton()->geometry().topLeft() + QPoint(10, -3);
        const QPoint inSheet = sheet->panel()->mapTo(sheet, gap);
        QTest::mousePress(sheet, Qt::LeftButton, Qt::NoModifier, inSheet);
        QTest::mouseRelease(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(inSheet.x(), 20));
        GuiFixture::settle();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(rows.count() + cancels.count(), 0);
        // The second click of the double click that opened it lands on the
        // dimmed part: not a tap outside.
        const QPoint dimmed(sheet->width() / 2, 20);
        // A double-click event built by hand and sent straight to the sheet, followed by a release
        // at the same point.
        QMouseEvent second(QEvent::MouseButtonDblClick, dimmed, sheet->mapToGlobal(dimmed), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(sheet, &second);
        QTest::mouseRelease(sheet, Qt::LeftButton, Qt::NoModifier, dimmed);
        GuiFixture::settle();
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(rows.count() + cancels.count(), 0);
        // Closed as a plain widget (the app going to the background): no answer.
        static_cast<QWidget *>(sheet.data())->close();
        QVERIFY(GuiFixture::waitFor([&] { return !sheet; }));
        QCOMPARE(rows.count() + cancels.count(), 0);
    }

    // Pictures given by name are drawn when first needed, and the button
    // then looks and measures exactly as with the pictures given at once.
    void namedImagesMatchGivenImages_data()
    {
        QTest::addColumn<bool>("down");
        QTest::newRow("normal") << false;
        QTest::newRow("pressed") << true;
    }

    void namedImagesMatchGivenImages()
    {
        QFETCH(bool, down);
        const QString normal = QStringLiteral("newsMore"), highlighted = QStringLiteral("home@2_21");
        ::ImageButton given, named;
        given.setImage(NamedImage::pixmap(normal), NamedImage::pixmap(highlighted));
        named.setImageNames(normal, highlighted);
        // Checked before anything has drawn either button, so the named one must already measure
        // the same.
        QCOMPARE(named.sizeHint(), given.sizeHint());
        // Both buttons get the same 60 by 40 size and the same down state before they are grabbed
        // and compared pixel by pixel.
        for (::ImageButton *button : {&given, &named}) {
            button->resize(60, 40);
            button->setDown(down);
        }
        QCOMPARE(named.grab().toImage(), given.grab().toImage());
        QCOMPARE(named.image().toImage(), given.image().toImage());
        // A picture given later replaces the names still waiting.
        ::ImageButton replaced;
        // Names set first, then a single picture; the picture given later must be the one shown.
        replaced.setImageNames(normal, highlighted);
        replaced.setImage(NamedImage::pixmap(highlighted));
        QCOMPARE(replaced.image().toImage(), NamedImage::pixmap(highlighted).toImage());
    }
};

QTEST_MAIN(TestPhoneControls)
#include "tst_phonecontrols.moc"
