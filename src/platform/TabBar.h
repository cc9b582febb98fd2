#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QWidget>

// One tab's item: title, images and the title look per state.
struct TabBarItem
{
    QString title;
    QPixmap image;
    QPixmap selectedImage;
    // Named images stand for the two above and are drawn when first needed:
    // tabs not selected at start draw no selected form.
    QString imageName;
    QString selectedImageName;
    QColor normalTitleColor{101, 101, 101};
    QColor selectedTitleColor{255, 183, 28};
    QFont titleFont;
};

// The row of tab items at the bottom of a tab shell; painted, not one
// widget per item.
class TabBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    int count() const { return int(m_items.size()); }
    void addItem(const TabBarItem &item);
    TabBarItem &item(int index) { resolveImages(index, true, true); return m_items[index]; }
    const TabBarItem &item(int index) const { resolveImages(index, true, true); return m_items[index]; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // The rectangle of one item, for taps in tests and hit testing.
    QRect itemRect(int index) const;

    // The title colour an item is drawn with right now.
    QColor titleColorOf(int index) const;

Q_SIGNALS:
    void tapped(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void resolveImages(int index, bool normal, bool selected) const;

    mutable QList<TabBarItem> m_items;
    int m_current = -1;
};
