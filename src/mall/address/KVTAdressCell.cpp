/*
 * Draws the one-line rows of the province and city pickers and builds the list those pickers show.
 * makeList sets up the list, its model and this delegate together and turns the delegate's row
 * taps into plain row numbers for the caller; paintRow asks textL for each row's text.
 */
#include "mall/address/KVTAdressCell.h"

#include "mall/address/KVTCityModel.h"
#include "mall/address/KVTProvinceModel.h"
#include "platform/RowListModel.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

KVTAdressCell::KVTAdressCell(QAbstractItemView *view)
    : PaintedRowDelegate(view)
{
}

QListView *KVTAdressCell::makeList(QWidget *parent, RowListModel *model, const std::function<void(int row)> &tapped)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = ListViews::plainList(parent, QColor(0xf0f0f0));
    list->setObjectName(QStringLiteral("mainTableView"));
    layout->addWidget(list);
    list->setModel(model);
    auto *cell = new KVTAdressCell(list);
    // The connection's context is parent, so the callback stops being called once parent is
    // destroyed.
    QObject::connect(cell, &PaintedRowDelegate::rowTapped, parent,
                     [tapped](const QModelIndex &index) { tapped(index.row()); });
    return list;
}

QString KVTAdressCell::textL(const QModelIndex &index)
{
    const QVariant row = index.data(RowListModel::RowRole);
    if (row.metaType() == QMetaType::fromType<KVTProvinceModel>())
        return row.value<KVTProvinceModel>().name;
    if (row.metaType() == QMetaType::fromType<KVTCityModel>())
        return row.value<KVTCityModel>().name;
    // Any other row, such as a plain string, shows its QVariant's string form, which is empty for
    // a type with no string conversion.
    return row.toString();
}

void KVTAdressCell::paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    painter->fillRect(rect, Qt::white);
    QFont f;
    f.setPixelSize(15);
    painter->setFont(f);
    painter->setPen(QColor(35, 35, 35));
    painter->drawText(rect.adjusted(15, 0, -15, 0), Qt::AlignLeft | Qt::AlignVCenter, textL(index));
    // A one-pixel divider on the row's bottom edge, inset 15 pixels on the left to line up with
    // the text.
    painter->fillRect(QRect(rect.left() + 15, rect.bottom(), rect.width() - 15, 1), QColor(229, 229, 229));
}
