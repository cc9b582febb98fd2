#include "member/home/KVTNewsCell.h"

KVTNewsCell::KVTNewsCell(QAbstractItemView *view)
    : KVTNewsDetialXibCell(view, kRowHeight)
{
}

KVTNewsDetialXibCell::Look KVTNewsCell::lookFor(int row)
{
    if (row >= 0 && row < kMarkedRows)
        return {true, kMarkedTitleLeft};
    return {false, kMarginLeft};
}
