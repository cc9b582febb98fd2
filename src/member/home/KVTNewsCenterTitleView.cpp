/*
 * Draws the 45-high news header by hand: a white ground, a 20-point icon, a 14-pixel title and a
 * one-pixel grey rule at the bottom. It keeps the 60-wide more button at the right edge. A tap on
 * the button goes through moreBtnClick to the delegate, if one is set, along with the button
 * itself.
 */
#include "member/home/KVTNewsCenterTitleView.h"

#include "platform/ImageButton.h"
#include "platform/NamedImage.h"

#include <QPainter>

KVTNewsCenterTitleView::KVTNewsCenterTitleView(QWidget *parent)
    : QWidget(parent)
    , m_moreBtn(new ImageButton(this))
{
    setObjectName(QStringLiteral("newsCenterTitleView"));
    setFixedHeight(kHeight);
    m_moreBtn->setObjectName(QStringLiteral("MoreBtn"));
    m_moreBtn->setFocusPolicy(Qt::NoFocus);
    m_moreBtn->setImageNames(QStringLiteral("newsMore"), QStringLiteral("home@2_21"));
    // The button is as tall as the header, so resizeEvent only has to place it sideways.
    m_moreBtn->setFixedSize(60, kHeight);
    connect(m_moreBtn, &QAbstractButton::clicked, this, &KVTNewsCenterTitleView::moreBtnClick);
}

void KVTNewsCenterTitleView::moreBtnClick()
{
    if (KVTNewsCenterTitleViewDelegate *delegate = m_delegate.get())
        delegate->KVTNewsCenterTitleViewDidClickMoreBtn(this, m_moreBtn);
}

void KVTNewsCenterTitleView::resizeEvent(QResizeEvent *)
{
    // The button sits 4 pixels in from the right edge: on a 375-wide header it spans x 311 to 371.
    m_moreBtn->move(width() - m_moreBtn->width() - 4, 0);
}

void KVTNewsCenterTitleView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The icon is centred vertically: (45 - 20) / 2 = 12, so it runs from y 12 to 32.
    p.drawPixmap(QRect(10, (kHeight - 20) / 2, 20, 20), NamedImage::pixmap(QStringLiteral("newsHeaderIcon")));
    QFont f = font();
    f.setPixelSize(14);
    // Regular weight: the bold face is a second large font file to open
    // before the home's first frame, for this one header.
    p.setFont(f);
    p.setPen(QColor(51, 51, 51));
    // The title starts at 38, past the icon, and is 110 narrower than the header, which leaves
    // room for the button.
    p.drawText(QRect(38, 0, width() - 110, kHeight), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("最新资讯"));
    p.fillRect(0, height() - 1, width(), 1, QColor(230, 230, 230));
}
