/*
 * Checks phone-style scrolling and tap handling under synthetic mouse and touch input.
 * PhoneScrolling::install is called before the widgets are built, and TapGuard decides which
 * presses still count as taps. The List and Page fixtures build an item view or a scroll area of
 * buttons, show it and settle the event loop before a case acts. GuiFixture supplies the drag,
 * tap, wheel and wait helpers. A case drags, waits until the viewport's QScroller is Inactive,
 * checks offsets, clicks, focus or selection, and ends with a plain tap to show taps still act
 * afterwards.
 */
#include "GuiFixture.h"
#include "platform/PhoneScrolling.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/TapGuard.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTouchEvent>
#include <QVBoxLayout>

namespace {
// 50 rows 40 points high in a 300 x 400 view.
struct List
{
    List()
    {
        PhoneScrolling::install();
        view.resize(300, 400);
        view.setModel(&model);
        // Per-pixel scrolling makes the scroll bar value the dragged distance in pixels, which
        // listFollowsTheDrag compares within 3.
        view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view.setUniformItemSizes(true);
        QVariantList values;
        for (int i = 0; i < 50; ++i)
            values << QStringLiteral("row %1").arg(i);
        model.setRows(values);
        view.show();
        // Lets show and layout finish, so the drags that follow land on laid-out rows.
        GuiFixture::settle();
    }
    QWidget *port() { return view.viewport(); }
    int offset() { return view.verticalScrollBar()->value(); }

    RowListModel model;
    QListView view;
};

// A scrolling page of tall buttons, as the screens build theirs.
struct Page
{
    Page()
    {
        PhoneScrolling::install();
        area.resize(300, 400);
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        for (int i = 0; i < 12; ++i) {
            auto *button = new QPushButton(QStringLiteral("button %1").arg(i));
            // Twelve 80-pixel buttons are at least 960 high, more than the 400-high area, so the
            // page can scroll.
            button->setMinimumHeight(80);
            layout->addWidget(button);
            buttons << button;
        }
        area.setWidget(content);
        // Parented to the area, which deletes it along with the page.
        header = new PullToRefreshHeader(&area);
        area.show();
        GuiFixture::settle();
    }
    QScrollArea area;
    QList<QPushButton *> buttons;
    PullToRefreshHeader *header;
};

// A widget that takes touches itself (as the gesture grid does) and
// counts what reaches it; a touch begun here and ended here is a tap.
class TouchPad : public QWidget
{
public:
    TouchPad()
    {
        // Without this attribute Qt would send this widget mouse events made from the touches
        // instead.
        setAttribute(Qt::WA_AcceptTouchEvents);
        resize(300, 300);
    }
    int taps = 0;
    // Touch events that reached it outside a touch it saw begin.
    int strays = 0;

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
            m_touching = true;
            // Accepting TouchBegin is what brings the rest of that touch sequence to this widget.
            event->accept();
            return true;
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            if (!m_touching)
                ++strays;
            else if (event->type() == QEvent::TouchEnd)
                ++taps;
            // The touch stays open only across updates. An end or cancel closes it, so any later
            // event of it without a new begin counts as a stray.
            m_touching = m_touching && event->type() == QEvent::TouchUpdate;
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    bool m_touching = false;
};

// Inactive means the drag and any fling or bounce are over, so offsets read afterwards are final.
bool scrollerAtRest(QWidget *port)
{
    return QScroller::scroller(port)->state() == QScroller::Inactive;
}
} // namespace

class TestTouchScroll : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listFollowsTheDrag_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("touch");
        QTest::newRow("long mouse drag") << 200 << false;
        QTest::newRow("short mouse drag") << 60 << false;
        QTest::newRow("touch drag") << 200 << true;
    }

    void listFollowsTheDrag()
    {
        QFETCH(int, distance);
        QFETCH(bool, touch);
        List list;
        QVERIFY(PhoneScrolling::isEnabled(&list.view));
        QVERIFY(QTest::qWaitForWindowExposed(&list.view));
        // Static, so all rows share one touch device instead of registering one each.
        static QPointingDevice *screen = QTest::createTouchDevice();
        const QPoint from(150, 350);
        const QPoint to = from - QPoint(0, distance);
        if (touch)
            QTest::touchEvent(&list.view, screen).press(0, from, list.port());
        else
            QTest::mousePress(list.port(), Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 8; ++i) {
            // Eight equal steps: for 200 pixels each is 25 up, so step 3 is at (150, 275).
            const QPoint at = from + (to - from) * i / 8;
            if (touch)
                QTest::touchEvent(&list.view, screen).move(0, at, list.port());
            else
                QTest::mouseMove(list.port(), at);
            QTest::qWait(GuiFixture::kDragStepMs);
        }
        // The content moved with the pointer.
        QTRY_VERIFY2(qAbs(list.offset() - distance) <= 3, qPrintable(QString::number(list.offset())));
        // The pause before letting go gives the release no speed, so no fling carries the list
        // past the distance checked after rest.
        QTest::qWait(GuiFixture::kDragHoldMs);
        if (touch)
            QTest::touchEvent(&list.view, screen).release(0, to, list.port());
        else
            QTest::mouseRelease(list.port(), Qt::LeftButton, Qt::NoModifier, to);
        QTRY_VERIFY(scrollerAtRest(list.port()));
        // Checked again once at rest, so a fling after release would show as extra offset.
        QVERIFY2(qAbs(list.offset() - distance) <= 3, qPrintable(QString::number(list.offset())));

        // The wheel still turns it.
        const int before = list.offset();
        // A notch of -1 scrolls towards the end, so the offset grows.
        GuiFixture::wheel(list.port(), -1);
        QVERIFY(list.offset() > before);
    }

    void aDragTapsNothing_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::newRow("up") << QPoint(0, -120);
        QTest::newRow("down, past the top") << QPoint(0, 120);
        QTest::newRow("sideways") << QPoint(-150, 4);
        // Four pixels past kTapSlop: the smallest move in this table that must not click.
        QTest::newRow("a little past the slop") << QPoint(0, -(TapGuard::kTapSlop + 4));
    }

    void aDragTapsNothing()
    {
        QFETCH(QPoint, move);
        List list;
        QSignalSpy clicked(&list.view, &QAbstractItemView::clicked);
        const QPoint row = list.view.visualRect(list.model.index(3)).center();
        // The same move goes to a list row, then to a button of a Page, covering an item view and
        // a plain widget.
        GuiFixture::drag(list.port(), row, row + move);
        QTRY_VERIFY(scrollerAtRest(list.port()));
        QCOMPARE(clicked.count(), 0);

        Page page;
        QPushButton *button = page.buttons.at(2);
        QSignalSpy pressed(button, &QPushButton::clicked);
        const QPoint middle = button->rect().center();
        GuiFixture::drag(button, middle, middle + move);
        QTRY_VERIFY(scrollerAtRest(page.area.viewport()));
        QCOMPARE(pressed.count(), 0);
        // The button must not be left shown as pressed once the drag took over.
        QVERIFY(!button->isDown());

        // Taps still tap.
        GuiFixture::tap(list.port(), list.view.visualRect(list.model.index(4)).center());
        // One click from a tap on row 4 shows the drag left nothing behind that eats the next tap.
        QCOMPARE(clicked.count(), 1);
        GuiFixture::tap(button);
        QCOMPARE(pressed.count(), 1);
    }

    // A drag that starts on a field gives it no focus; a tap still does.
    void aDragFromAFieldLeavesFocus()
    {
        PhoneScrolling::install();
        QScrollArea area;
        area.resize(300, 400);
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        auto *first = new QLineEdit;
        auto *second = new QLineEdit;
        layout->addWidget(first);
        layout->addWidget(second);
        // The spacing makes the content far taller than the 400-high area, so the drag from the
        // second field can scroll.
        layout->addSpacing(1000);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Focus starts on the first field, so any focus change caused by the drag would show.
        GuiFixture::tap(first);
        QCOMPARE(QApplication::focusWidget(), first);

        const QPoint middle = second->rect().center();
        GuiFixture::drag(second, middle, middle + QPoint(0, -120));
        QTRY_VERIFY(scrollerAtRest(area.viewport()));
        // The content moved, so the drag was taken as a drag and not as a press on the field.
        QVERIFY(area.verticalScrollBar()->value() > 0);
        QCOMPARE(QApplication::focusWidget(), first);

        GuiFixture::tap(second);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    // A drag in a text box scrolls it when its text is longer than the box
    // and never selects text; a tap puts the caret where it lands.
    void textBoxesScrollAndNeverSelect_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("long text, drag up") << 40 << QPoint(0, -60) << true;
        // Mostly sideways, 120 left and only 4 down, so the vertical bar stays at 0.
        QTest::newRow("long text, drag sideways") << 40 << QPoint(-120, 4) << false;
        // Two lines fit in the 120-high box, so there is nothing to scroll either way.
        QTest::newRow("short text, drag up") << 2 << QPoint(0, -60) << false;
        QTest::newRow("short text, drag down") << 2 << QPoint(0, 60) << false;
    }

    void textBoxesScrollAndNeverSelect()
    {
        QFETCH(int, lines);
        QFETCH(QPoint, move);
        QFETCH(bool, scrolls);
        PhoneScrolling::install();
        QWidget window;
        window.resize(300, 400);
        // This field takes focus first, so the box gaining focus from a drag would show.
        auto *other = new QLineEdit(&window);
        other->setGeometry(10, 10, 280, 30);
        auto *box = new QTextEdit(&window);
        box->setGeometry(10, 60, 280, 120);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("第%1行 some words on the line").arg(i + 1);
        box->setPlainText(text.join(QLatin1Char('\n')));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        GuiFixture::tap(other);
        QCOMPARE(QApplication::focusWidget(), other);
        QWidget *port = box->viewport();
        QScrollBar *bar = box->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        // In viewport coordinates, inside the text of the box.
        const QPoint from(140, 80);
        GuiFixture::drag(port, from, from + move);
        QTRY_VERIFY(scrollerAtRest(port));
        GuiFixture::settle();
        QVERIFY(!box->textCursor().hasSelection());
        // The scroll may fall short of the drag by up to twice kTapSlop, the part taken before the
        // drag starts moving the content. For 60 up, the value must lie between 60 - 2·kTapSlop
        // and 60.
        if (scrolls)
            QVERIFY2(bar->value() >= -move.y() - 2 * TapGuard::kTapSlop && bar->value() <= -move.y(),
                     qPrintable(QString::number(bar->value())));
        else
            QCOMPARE(bar->value(), 0);
        // A drag is no tap: the field being edited keeps the keyboard.
        QCOMPARE(QApplication::focusWidget(), other);

        // A tap puts the caret under the finger and gives the box the keyboard.
        const QPoint at(60, 30);
        // Read before the tap, from the same viewport point. It is above 0, so a caret left at the
        // start of the text would not pass.
        const int expected = box->cursorForPosition(at).position();
        QVERIFY(expected > 0);
        GuiFixture::tap(port, at);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->textCursor().position(), expected);
        QVERIFY(!box->textCursor().hasSelection());
    }

    void aPullFromAButtonRefreshes()
    {
        Page page;
        QSignalSpy refresh(page.header, &PullToRefreshHeader::refreshRequested);
        QSignalSpy clicked(page.buttons.first(), &QPushButton::clicked);
        const QPoint from = page.buttons.first()->rect().center();
        // Dragging 120 down from the first button pulls the page past its top, which the header
        // turns into one refresh.
        GuiFixture::drag(page.buttons.first(), from, from + QPoint(0, 120), 8);
        QTRY_COMPARE(refresh.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(page.header->isRefreshing());
        // It bounces back to the top.
        QTRY_VERIFY(scrollerAtRest(page.area.viewport()));
        // The viewport is back at the contents' top left, so the pull's overshoot has bounced back
        // fully.
        QCOMPARE(page.area.viewport()->pos(), page.area.contentsRect().topLeft());
    }

    void transitionsSwallowPresses_data()
    {
        QTest::addColumn<bool>("finger");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger: a cancelled touch, then a tap") << true;
    }

    void transitionsSwallowPresses()
    {
        QFETCH(bool, finger);
        if (finger) {
            // The finger row builds its own window and touch pad instead of a Page.
            swallowedTouches();
            return;
        }
        Page page;
        QPushButton *button = page.buttons.first();
        QSignalSpy clicked(button, &QPushButton::clicked);

        TapGuard::absorbTransition();
        // Checked before the clicks, so the presses that follow fall inside the transition.
        QVERIFY(TapGuard::msUntilInputAccepted() > 0);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button->isDown());

        // Pressed before, released during one: no tap either.
        GuiFixture::waitForInput();
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->isDown());
        // A transition begun between press and release swallows the release too, and the button is
        // not left down.
        TapGuard::absorbTransition();
        QTest::mouseRelease(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button->isDown());

        GuiFixture::tap(button);
        QCOMPARE(clicked.count(), 1);
    }

private:
    // The finger row: a touch begun during a transition is swallowed whole,
    // however it ends, and takes nothing from the touches after it.
    static void swallowedTouches()
    {
        // This row installs TapGuard itself, since it builds a plain window instead of a fixture.
        TapGuard::install();
        QWidget window;
        window.resize(300, 400);
        auto *pad = new TouchPad;
        pad->setParent(&window);
        auto *button = new QPushButton(QStringLiteral("button"), &window);
        // The button lies below the 300-high pad, so clicks on it and touches at (150, 150) on the
        // pad never reach the same widget.
        button->setGeometry(0, 320, 300, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(button, &QPushButton::clicked);
        static QPointingDevice *screen = QTest::createTouchDevice();
        const QPoint at(150, 150);

        // Swallowed, and a mouse click while it goes on lets none of its rest through.
        TapGuard::absorbTransition();
        QTest::touchEvent(&window, screen).press(0, at, pad);
        GuiFixture::waitForInput();
        // A mouse click during the swallowed touch still counts one click, while that touch's
        // later move and release must still not reach the pad.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QTest::touchEvent(&window, screen).move(0, at + QPoint(0, 20), pad);
        QTest::touchEvent(&window, screen).release(0, at + QPoint(0, 20), pad);
        // The pad never saw a begin, so any later event of this touch reaching it would have
        // counted as a stray.
        QCOMPARE(pad->taps, 0);
        QCOMPARE(pad->strays, 0);

        // Swallowed, then cancelled (the system took it over): its end never comes.
        TapGuard::absorbTransition();
        // Each case uses a new touch id, so the sequences stay apart.
        QTest::touchEvent(&window, screen).press(1, at, pad);
        QTouchEvent cancel(QEvent::TouchCancel, screen);
        // Sent to the window handle, as a system cancel comes. The pad, whose begin was swallowed,
        // must see nothing of it.
        QCoreApplication::sendEvent(window.windowHandle(), &cancel);
        QCOMPARE(pad->taps, 0);
        QCOMPARE(pad->strays, 0);

        // Once the transition is over, a tap acts.
        GuiFixture::waitForInput();
        // After waitForInput, the same press and release count exactly one tap.
        QTest::touchEvent(&window, screen).press(2, at, pad);
        QTest::touchEvent(&window, screen).release(2, at, pad);
        QCOMPARE(pad->taps, 1);
        QCOMPARE(pad->strays, 0);
    }
};

QTEST_MAIN(TestTouchScroll)
#include "tst_touchscroll.moc"
