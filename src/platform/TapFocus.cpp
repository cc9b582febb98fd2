#include "platform/TapFocus.h"

#include "platform/ObjectKind.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>

namespace {
using ObjectKind::asWidget;

bool isField(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    if (auto *edit = qobject_cast<const QTextEdit *>(w))
        return !edit->isReadOnly();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(w))
        return !edit->isReadOnly();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return false;
}

// A web page handles its own focus (its forms need it).
bool inWebPage(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (w->inherits("QWebEngineView"))
            return true;
    return false;
}

const char *const kFieldTouch = "kvtFieldTouch";

// A one-line field: a drag across it selects nothing and a double click
// selects no word; the press still places the caret. The drag's moves still
// reach the field (the page's scroller follows them there), so a selection
// they make is taken back at once, the caret staying where the finger came
// down.
class FieldTouch : public QObject
{
public:
    static void attach(QLineEdit *edit)
    {
        if (edit->property(kFieldTouch).toBool())
            return;
        edit->setProperty(kFieldTouch, true);
        auto *touch = new FieldTouch(edit);
        edit->installEventFilter(touch);
        connect(edit, &QLineEdit::selectionChanged, touch, [touch, edit] { touch->undoDragSelection(edit); });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_held = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
            return false;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::FocusOut:
            m_held = false;
            return false;
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    void undoDragSelection(QLineEdit *edit)
    {
        if (!edit->hasSelectedText())
            return;
        // A drag whose release never came here (a scroll took it) still
        // holds the button.
        if (!m_held && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
            return;
        const int start = edit->selectionStart();
        const int anchor = edit->cursorPosition() == start ? start + int(edit->selectedText().size()) : start;
        edit->setCursorPosition(anchor);
    }

    bool m_held = false;
};

// Pressed by keys while it holds focus: a button, a segment bar.
bool refusesFocus(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w);
}

// Neither a tap nor Tab gives focus to anything but a field; code still can
// (an alert takes it so that Escape reaches it).
void dropFocus(QWidget *w)
{
    if (w->focusPolicy() == Qt::NoFocus || TapFocus::takesFocusFromTap(w))
        return;
    w->setFocusPolicy(Qt::NoFocus);
}
} // namespace

void TapFocus::install()
{
    static QPointer<TapFocus> installed;
    if (installed || !qApp)
        return;
    installed = new TapFocus(qApp);
    qApp->installEventFilter(installed);
    connect(qApp, &QApplication::focusChanged, installed, &TapFocus::focusChanged);
}

void TapFocus::focusChanged(QWidget *old, QWidget *now)
{
    if (m_refusing || !now || !refusesFocus(now))
        return;
    // A button holding focus would be pressed by Space, whatever lies over it.
    m_refusing = true;
    if (old && old != now && !refusesFocus(old) && old->isVisible() && old->isEnabled()
        && old->window() == now->window())
        old->setFocus(Qt::OtherFocusReason);
    else
        now->clearFocus();
    m_refusing = false;
}

bool TapFocus::takesFocusFromTap(const QWidget *widget)
{
    if (!widget)
        return false;
    // A field's focus proxy (a spin box's line edit) counts as the field.
    const QWidget *w = widget;
    while (w->focusProxy())
        w = w->focusProxy();
    return isField(widget) || isField(w) || inWebPage(widget);
}

bool TapFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        // Show too: some widgets set their policy again after polishing.
        if (QWidget *w = asWidget(watched)) {
            dropFocus(w);
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                FieldTouch::attach(edit);
        }
        break;
    case QEvent::ContextMenu:
        // The desktop's menus (a field's Undo/Cut/Paste and the like) have
        // no place on a phone: a right click is no long press.
        event->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        // A tap ends keyboard navigation: focus given from now on (a sheet's
        // first row, a field passed on) draws no keyboard focus look.
        if (QWidget *w = asWidget(watched))
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        break;
    case QEvent::FocusIn: {
        // A field given focus by Tab, or by Qt passing on the focus of a
        // widget that went away, would select its whole text; on a phone a
        // field gets the caret and keeps its text as it was.
        auto *edit = qobject_cast<QLineEdit *>(asWidget(watched));
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (edit && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                     || reason == Qt::ShortcutFocusReason)) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(edit, &plain);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
