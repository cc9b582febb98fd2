#pragma once

#include <QObject>

class QWidget;

// Phone controls: only text fields take keyboard focus. Buttons, switches,
// links, lists and pickers lose their focus policy as they are polished,
// so neither a tap nor Tab gives them focus: a tap never moves the caret
// away from the field being edited, and no key presses a button. Focus
// given to a button or segment bar from code goes back where it was (or
// nowhere). Fields never come back with their whole text selected. Fields
// take taps as a phone's do: a tap places the caret, while a drag or double
// tap selects nothing (a drag is the page's to scroll), and nothing
// anywhere opens a desktop context menu.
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
    void focusChanged(QWidget *old, QWidget *now);

    bool m_refusing = false;
};
