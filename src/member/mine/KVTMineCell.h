#pragma once

#include <QStyledItemDelegate>

// The member page's rows: never shown selected or highlighted.
class KVTMineCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
