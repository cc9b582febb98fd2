#pragma once

#include <QObject>

class QAbstractScrollArea;

// Lists and scroll areas scroll as on a phone: they follow a drag of the
// finger (or the mouse), flick on with momentum and bounce at their edges;
// the wheel still turns them; no desktop scroll bar takes room from the
// content. Every scroll area of the application gets this when it is
// polished, apart from those that page sideways or edit text.
class PhoneScrolling : public QObject
{
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();

    // Makes area follow drags now (idempotent); false for areas that keep
    // their own gestures.
    static bool enable(QAbstractScrollArea *area);
    static bool isEnabled(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
