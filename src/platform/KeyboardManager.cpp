/*
 * Keeps an application-wide event filter installed only while resign-on-touch is on and an
 * application object exists. Each mouse press on a widget that is neither a text field nor inside
 * one clears focus from the focused text field, ending its editing.
 */
#include "platform/KeyboardManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Walks up the parent chain, so a press on a text edit's inner viewport still counts as the text
// field.
bool isTextInput(QObject *o)
{
    for (; o; o = o->parent())
        if (qobject_cast<QLineEdit *>(o) || qobject_cast<QTextEdit *>(o) || qobject_cast<QPlainTextEdit *>(o))
            return true;
    return false;
}
} // namespace

KeyboardManager::KeyboardManager() = default;

KeyboardManager *KeyboardManager::shared()
{
    static auto *manager = new KeyboardManager; // lives with the process
    return manager;
}

void KeyboardManager::setEnabled(bool enabled)
{
    m_enabled = enabled;
    updateFilter();
}

void KeyboardManager::setShouldResignOnTouchOutside(bool resign)
{
    m_resignOnTouch = resign;
    updateFilter();
}

void KeyboardManager::updateFilter()
{
    // With no application yet, m_installed stays false, so a later call installs the filter.
    const bool want = m_resignOnTouch && qApp;
    if (want && !m_installed)
        qApp->installEventFilter(this);
    else if (!want && m_installed && qApp)
        qApp->removeEventFilter(this);
    m_installed = want;
}

void KeyboardManager::endEditing()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && isTextInput(focus))
        focus->clearFocus();
}

bool KeyboardManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !isTextInput(watched))
        endEditing();
    // Never consumes the press; its target still receives it.
    return false;
}
