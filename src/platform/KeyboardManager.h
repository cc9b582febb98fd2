#pragma once

#include <QObject>

// Process-wide keyboard handling: ends text editing when the member taps
// outside a text field.
class KeyboardManager : public QObject
{
    Q_OBJECT
public:
    static KeyboardManager *shared();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool shouldResignOnTouchOutside() const { return m_resignOnTouch; }
    void setShouldResignOnTouchOutside(bool resign);

    // The text field being edited gives up the keyboard.
    static void endEditing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardManager();
    void updateFilter();
    bool m_enabled = false;
    bool m_resignOnTouch = false;
    bool m_installed = false;
};
