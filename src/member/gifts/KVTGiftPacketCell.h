#pragma once

#include "member/gifts/KVTGiftModel.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/StyledText.h"

#include <QColor>
#include <QPointer>

class KVTGiftPacketCellDelegate;

// One gift pack, painted: name, points value, validity, rule and scope on
// the pack's background, and the receive button, whose look follows
// whether the pack has been received.
class KVTGiftPacketCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 150;

    struct Look
    {
        QString background;     // empty: the plain card
        QColor detailColor;     // invalid: the label's own colour
        bool buttonEnabled = false;
        QString buttonTitle;    // empty: no title
        QColor buttonTitleColor;
    };
    // "0" receivable, "1" received; anything else the plain look with a
    // disabled, untitled button.
    static Look lookFor(const QString &isExist);
    // "%@ 积分" with "积分" in the 20-point font.
    static StyledText detailText(const QString &giftValue);
    static QString limitTimeText(const KVTGiftModel &gift);
    static QString useLimitText(const KVTGiftModel &gift);
    static QString useRulesText(const KVTGiftModel &gift);

    // The delegate is not owned; delegateObject tells whether it is alive.
    KVTGiftPacketCell(QAbstractItemView *view, QObject *delegateObject, KVTGiftPacketCellDelegate *delegate);

    QRect getBtnRect(const QRect &rowRect) const;

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;

private:
    void getBtnClick(const QModelIndex &index);

    QPointer<QObject> m_delegateObject;
    KVTGiftPacketCellDelegate *m_delegate;
};
