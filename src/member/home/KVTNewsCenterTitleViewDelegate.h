#pragma once

class KVTNewsCenterTitleView;
class QAbstractButton;

// Told when the more button of a news header is tapped. Held by the header
// without ownership (see WeakDelegate): implement it on a QObject.
class KVTNewsCenterTitleViewDelegate
{
public:
    virtual ~KVTNewsCenterTitleViewDelegate() = default;
    virtual void KVTNewsCenterTitleViewDidClickMoreBtn(KVTNewsCenterTitleView *view, QAbstractButton *button)
    {
        (void)view;
        (void)button;
    }
};
