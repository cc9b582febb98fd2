#pragma once

#include "mall/orders/KVTMyOderModel.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

#include <QPointer>

// What the order list does for a row's two buttons.
class KVTMineOrderCellDelegate
{
public:
    virtual ~KVTMineOrderCellDelegate() = default;
    virtual void btnClickCheckLogisticsDetail(const KVTMyOderModel &model) = 0;
    virtual void btnProductDetailClick(const KVTMyOderModel &model) = 0;
};

// One order row, painted: number and time, the product with its options
// and points, the total, and the state (a logistics button once shipped).
class KVTMineOrderCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 190;
    static constexpr int kHeadHeight = 46;
    static constexpr int kSectionGap = 10;

    struct State
    {
        bool showsLogisticsButton = false;
        QString label; // empty: no state text
    };
    // "1" shipped shows the logistics button; the other known states a text;
    // an unknown state shows neither.
    static State stateFor(const QString &isDelivered);
    static StyledText goodsNumText(const QString &num);
    static StyledText totalGradesText(const QString &totalScore);
    static StyledText gradesText(const QString &score);

    // The delegate is not owned; it must be a QObject to be checked alive.
    KVTMineOrderCell(QAbstractItemView *view, QObject *delegateObject, KVTMineOrderCellDelegate *delegate);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;

private:
    QRect cardRect(const QRect &rect, const QModelIndex &index) const;
    QRect logisticsButtonRect(const QRect &card) const;
    QRect productRect(const QRect &card) const;

    QPointer<QObject> m_delegateObject;
    KVTMineOrderCellDelegate *m_delegate;
};
