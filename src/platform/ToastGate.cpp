/*
 * Lets one toast through and drops the rest until that toast's `gone` reopens the gate.
 */
#include "platform/ToastGate.h"

ToastGate::ToastGate(bool open)
    : m_open(std::make_shared<bool>(open))
{
}

void ToastGate::show(QWidget *view, const QString &text, Toast::Position position)
{
    if (!*m_open)
        return;
    *m_open = false;
    // Weak, so a gate destroyed before its toast ends is left untouched.
    std::weak_ptr<bool> open = m_open;
    Toast::show(view, text, position, Toast::kDefaultDuration, [open] {
        if (const auto flag = open.lock())
            *flag = true;
    });
}
