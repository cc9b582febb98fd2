#pragma once

#include <QtGlobal>

class KVTBannerCell;

// Receives the taps of a KVTBannerCell's carousel. Held by the cell without
// ownership (see WeakDelegate): implement it on a QObject (normally the
// screen that shows the cell), or taps are never delivered.
class KVTBannerCellDelegate
{
public:
    virtual ~KVTBannerCellDelegate() = default;

    // The picture at index (from 0) of the list last handed to the cell
    // with setBannerImageWithImgArray() was tapped. Resolve it against the
    // records kept in the same order. The default does nothing, as for a
    // receiver that does not answer taps.
    virtual void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index)
    {
        Q_UNUSED(cell);
        Q_UNUSED(index);
    }
};
