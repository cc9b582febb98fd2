#pragma once

#include "member/gifts/KVTGiftModel.h"

#include <QModelIndex>

class KVTGiftPacketCell;

// What the gift-pack list does when a pack's receive button is tapped.
class KVTGiftPacketCellDelegate
{
public:
    virtual ~KVTGiftPacketCellDelegate() = default;
    // The cell, the row whose button was tapped, and its pack.
    virtual void KVTGiftPacketCell(::KVTGiftPacketCell *cell, const QModelIndex &getBtn, const KVTGiftModel &gift) = 0;
};
