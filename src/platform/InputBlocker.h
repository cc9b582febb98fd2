#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Makes a layer laid over part of the window (an alert, a progress
// overlay, a prompt, a presented screen) the only thing input reaches
// there while it is visible: what lies beneath it in its parent gets no
// keys, shortcuts, typing, wheel, mouse or focus. Tab moves only between
// the layer's own fields. Focus moves into the layer when it shows and back
// when it goes.
class InputBlocker : public QObject
{
    Q_OBJECT
public:
    // Where focus goes as the layer shows, or when something beneath asks for it.
    enum class Entry {
        // Its first field, or the layer itself when it has none (alerts, prompts).
        FirstField,
        // The layer itself: a screen brings up no keyboard of its own.
        Layer,
    };

    // Lasts as long as the layer; installing twice is harmless.
    static void install(QWidget *layer, Entry entry = Entry::FirstField);
    // Whether a visible layer stops input meant for widget.
    static bool isBlocked(const QWidget *widget);
    // Layers the gate checks input against: a layer leaves as it dies, so
    // they do not pile up with every alert shown.
    static qsizetype layerCount();
    ~InputBlocker() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputBlocker(QWidget *layer, Entry entry);
    void takeFocus();
    void giveFocusBack();

    QWidget *m_layer;
    QPointer<QWidget> m_focusBefore;
};
