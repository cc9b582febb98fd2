#pragma once

#include "platform/EmptyView.h"

class QAbstractScrollArea;
class QPushButton;

// The empty address book, laid over an address list: "您还没有收货地址"
// and the button that adds an address. Hidden until shown.
class KVTNoAddressView : public EmptyView
{
    Q_OBJECT
public:
    // The button is named buttonName, as the screen's style sheet knows it.
    KVTNoAddressView(QAbstractScrollArea *list, const QString &buttonName, QWidget *parent);

    QPushButton *addButton() const { return m_addButton; }

private:
    QPushButton *m_addButton;
};
