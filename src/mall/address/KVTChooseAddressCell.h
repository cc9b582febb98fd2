#pragma once

#include "mall/address/KVTAddressModel.h"
#include "platform/PaintedRowDelegate.h"

#include <optional>

// A row of the address chooser, painted: the mark of the chosen address,
// name and mobile, the whole address. The mark is a button of its own that
// chooses nothing; the row is what chooses.
class KVTChooseAddressCell : public PaintedRowDelegate
{
    Q_OBJECT
public:
    static constexpr int kSectionGap = 10;

    explicit KVTChooseAddressCell(QAbstractItemView *view);

    // The identifier of the chosen address; rows with it carry the mark.
    void setChosenAddrId(const std::optional<QString> &addrId) { m_chosenAddrId = addrId; }
    bool isMarked(const KVTAddressModel &model) const { return m_chosenAddrId && *m_chosenAddrId == model.addrId; }

    static QRect isDefalutRect(const QRect &row);
    static QString nameText(const KVTAddressModel &model);

protected:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    int rowHeight(const QModelIndex &index, int width) const override;
    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override;

private:
    std::optional<QString> m_chosenAddrId;
};
