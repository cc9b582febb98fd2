#pragma once

#include "platform/Toast.h"

#include <memory>

class QWidget;

// One toast at a time: while the toast shown through the gate is up,
// further texts are dropped; the gate opens again when it has left.
class ToastGate
{
public:
    explicit ToastGate(bool open = true);

    bool isOpen() const { return *m_open; }
    void setOpen(bool open) { *m_open = open; }
    // Shows text on view when the gate is open, and closes it until that
    // toast has left the screen.
    void show(QWidget *view, const QString &text, Toast::Position position = Toast::Position::Center);

private:
    // Shared with the toast's end, which must not outlive the gate.
    std::shared_ptr<bool> m_open;
};
