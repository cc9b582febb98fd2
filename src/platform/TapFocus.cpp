#include "platform/TapFocus.h"

#include "platform/ObjectKind.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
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

void dropClickFocus(QWidget *w)
{
    const Qt::FocusPolicy policy = w->focusPolicy();
    if (!(policy & Qt::ClickFocus) || TapFocus::takesFocusFromTap(w))
        return;
    w->setFocusPolicy((policy & Qt::TabFocus) ? Qt::TabFocus : Qt::NoFocus);
}
} // namespace

void TapFocus::install()
{
    static QPointer<TapFocus> installed;
    if (installed || !qApp)
        return;
    installed = new TapFocus(qApp);
    qApp->installEventFilter(installed);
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
        if (QWidget *w = asWidget(watched))
            dropClickFocus(w);
        break;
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
