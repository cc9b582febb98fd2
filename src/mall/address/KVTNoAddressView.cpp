/*
 * Builds the empty-book view: a message and a centred add button at fixed positions across the
 * screen width, laid over the given list and hidden until the owner shows it.
 */
#include "mall/address/KVTNoAddressView.h"

#include "platform/MainScreen.h"

#include <QPushButton>

namespace {
constexpr int kButtonWidth = 185;
} // namespace

KVTNoAddressView::KVTNoAddressView(QAbstractScrollArea *list, const QString &buttonName, QWidget *parent)
    : EmptyView(parent)
    , m_addButton(new QPushButton(QStringLiteral("添加新地址"), this))
{
    setObjectName(QStringLiteral("noAddressView"));
    const int width = MainScreen::width();
    setText(QStringLiteral("您还没有收货地址"), QRect(0, 150, width, 24));
    overlay(list);
    m_addButton->setObjectName(buttonName);
    m_addButton->setGeometry((width - kButtonWidth) / 2, 200, kButtonWidth, 44);
    hide();
}
