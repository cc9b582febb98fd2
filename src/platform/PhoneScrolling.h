#pragma once

#include <QObject>

// Lists and scroll areas scroll as on a phone: by wheel and drag, without
// a desktop scroll bar that would take room from the content. Every scroll
// area of the application gets its bars switched off when it is polished.
class PhoneScrolling : public QObject
{
    Q_OBJECT
public:
    // Once per application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
