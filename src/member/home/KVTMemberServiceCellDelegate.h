#pragma once

class KVTMemberServiceCell;

// Told which member-service picture was tapped. Held by the cell without
// ownership (see WeakDelegate): implement it on a QObject.
class KVTMemberServiceCellDelegate
{
public:
    virtual ~KVTMemberServiceCellDelegate() = default;
    // index: the picture's position in the list last handed to the cell.
    virtual void MemberServiceCellDidSelectItemAtIndex(KVTMemberServiceCell *cell, int index)
    {
        (void)cell;
        (void)index;
    }
};
