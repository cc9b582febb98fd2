#pragma once

#include "platform/WeakDelegate.h"
#include "mall/address/KVTAddressModel.h"
#include "mall/address/KVTManageAddressCellDelagate.h"
#include "platform/PaintedRowDelegate.h"

#include <QPointer>

// A row of the address book, painted: recipient and mobile, the whole
// address, the postcode, and a bar with the default mark and the delete
// button. The two buttons go to the delegate with the row's address; a tap
// anywhere else is a row tap.
class KVTManageAddressCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kSectionGap = 10;

    explicit KVTManageAddressCell(QAbstractItemView *view);

    KVTManageAddressCellDelagate *delegate() const;
    void setDelegate(KVTManageAddressCellDelagate *delegate);

    // Where the two buttons of a row lie (for the row's rectangle).
    static QRect isDefaultBtnRect(const QRect &row);
    static QRect deleteBtnRect(const QRect &row);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;

private:
    void buttonTapped(const QModelIndex &index, const QVariant &value);

    WeakDelegate<KVTManageAddressCellDelagate> m_delegate;
};
