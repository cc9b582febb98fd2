#pragma once

#include "mall/product/KVTIndexPathButton.h"
#include "mall/product/KVTProductOption.h"
#include "platform/StyledText.h"

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>
#include <optional>

// Paints the rows under the product header: one row of option buttons per
// option dimension, and the points total. The buttons are hit regions that
// carry the row title and the option they stand for.
class KVTGoodsDetailsTableViewCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1, // Kind
        OptionsRole,                 // QList<KVTProductOption>
        SelectedRole,                // the dimension's selected "bizvalue"
        TotalRole,                   // qint64: quantity x points
    };
    enum Kind { OptionRow = 0, TotalRow = 1 };

    static constexpr int kTitleHeight = 40;
    static constexpr int kLineHeight = 33;
    static constexpr int kButtonHeight = 23;
    static constexpr int kMargin = 15;
    static constexpr int kTotalRowHeight = 45;

    explicit KVTGoodsDetailsTableViewCell(QObject *parent = nullptr);

    // Sizes get two a line, standards three, colours and patterns four.
    static int buttonsPerRow(const QString &category);
    static int rowHeight(int optionCount, int perRow);
    // The option buttons of a row rowWidth wide, in option order.
    static QList<QRect> buttonRects(int optionCount, int perRow, int rowWidth);
    static StyledText totalText(qint64 total);

    // The option button under pos (view coordinates) of the row at index.
    static std::optional<KVTIndexPathButton> hitTest(const QModelIndex &index, const QRect &rowRect,
                                                     const QPoint &pos);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
