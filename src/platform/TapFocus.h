#pragma once

#include <QObject>

class QWidget;

// Phone controls: a tap gives keyboard focus to text fields only. Buttons,
// switches, links, lists and pickers lose their click focus as they are
// polished (they stay reachable by Tab), so a tap never moves the caret
// away from the field being edited and never leaves a focus ring behind.
// Fields never come back with their whole text selected. Fields take taps
// as a phone's do: a tap places the caret, while a drag or double tap
// selects nothing (a drag is the page's to scroll), and nothing anywhere
// opens a desktop context menu.
class TapFocus : public QObject
{
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();
    // Whether a tap may give widget focus (text fields and web pages).
    static bool takesFocusFromTap(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
