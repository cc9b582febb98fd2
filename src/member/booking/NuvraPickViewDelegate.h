#pragma once

#include <QObject>
#include <QString>

// What the booking picker tells its owner. Only the chosen minute is ever
// reported; the other two calls are part of the protocol but never made.
class NuvraPickViewDelegate
{
public:
    virtual ~NuvraPickViewDelegate() = default;
    virtual void didFinishPickView(const QString &date) = 0;
    virtual void pickerviewbuttonclick(QObject *sender) { Q_UNUSED(sender); }
    virtual void hiddenPickerView() {}
};
