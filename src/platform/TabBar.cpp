/*
 * Paints every tab item into one widget: a light background, a hairline at the top, then per item
 * a 25-pixel icon and a title in equal-width slots. A release inside a slot emits tapped with its
 * index. Images given by name load lazily in resolveImages, which swaps each name for its pixmap
 * so that each loads once. The current item draws its selected image, or its normal one when it
 * has none.
 */
#include "platform/TabBar.h"

#include "platform/NamedImage.h"

#include <QMouseEvent>
#include <QPainter>

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setObjectName(QStringLiteral("tabBar"));
}

void TabBar::addItem(const TabBarItem &item)
{
    m_items << item;
    update();
}

void TabBar::resolveImages(int index, bool normal, bool selected) const
{
    // Out-of-range indexes are ignored; item() and paintEvent() are const, so m_items is mutable.
    if (index < 0 || index >= m_items.size())
        return;
    TabBarItem &it = m_items[index];
    if (normal && !it.imageName.isEmpty()) {
        it.image = NamedImage::pixmap(it.imageName);
        // Clearing the name stops a second load; a non-empty name means the pixmap is still
        // unloaded.
        it.imageName.clear();
    }
    if (selected && !it.selectedImageName.isEmpty()) {
        it.selectedImage = NamedImage::pixmap(it.selectedImageName);
        it.selectedImageName.clear();
    }
}

void TabBar::setCurrentIndex(int index)
{
    // Not range-checked: -1 or an index past the items leaves every item in its normal look.
    m_current = index;
    update();
}

QRect TabBar::itemRect(int index) const
{
    if (m_items.isEmpty())
        return {};
    // Integer division: 375 pixels over 4 items gives 93 each, leaving 3 pixels at the right in no
    // slot, where taps emit nothing.
    const int w = width() / int(m_items.size());
    return QRect(index * w, 0, w, height());
}

QColor TabBar::titleColorOf(int index) const
{
    const TabBarItem &it = m_items.at(index);
    return index == m_current ? it.selectedTitleColor : it.normalTitleColor;
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(250, 250, 250));
    p.fillRect(0, 0, width(), 1, QColor(0, 0, 0, 40));
    for (int i = 0; i < m_items.size(); ++i) {
        // Only the form each item's state shows is loaded.
        resolveImages(i, i != m_current, i == m_current);
        if (i == m_current && m_items.at(i).selectedImage.isNull())
            resolveImages(i, true, false);
        const TabBarItem &it = m_items.at(i);
        const QRect r = itemRect(i);
        const QPixmap &img = (i == m_current && !it.selectedImage.isNull()) ? it.selectedImage : it.image;
        if (!img.isNull()) {
            // Icon top at 5, title band from 30 to 49, the bar's full height.
            const QSize s(25, 25);
            p.drawPixmap(QRect(QPoint(r.center().x() - s.width() / 2, 5), s), img);
        }
        p.setFont(it.titleFont);
        p.setPen(titleColorOf(i));
        p.drawText(QRect(r.x(), 30, r.width(), 19), Qt::AlignCenter, it.title);
    }
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    // The first slot holding the release point is reported; a release outside every slot emits
    // nothing.
    for (int i = 0; i < m_items.size(); ++i)
        if (itemRect(i).contains(event->position().toPoint())) {
            Q_EMIT tapped(i);
            return;
        }
}
