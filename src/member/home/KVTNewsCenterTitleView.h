#pragma once

#include "member/home/KVTNewsCenterTitleViewDelegate.h"
#include "platform/WeakDelegate.h"

#include <QWidget>

class ImageButton;

// The header over the latest news: a title and the more button that opens
// the news centre (through the delegate).
class KVTNewsCenterTitleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 45;

    explicit KVTNewsCenterTitleView(QWidget *parent = nullptr);

    void setDelegate(KVTNewsCenterTitleViewDelegate *delegate) { m_delegate.set(delegate); }
    KVTNewsCenterTitleViewDelegate *delegate() const { return m_delegate.get(); }
    ImageButton *MoreBtn() const { return m_moreBtn; }

    void moreBtnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageButton *m_moreBtn;
    WeakDelegate<KVTNewsCenterTitleViewDelegate> m_delegate;
};
