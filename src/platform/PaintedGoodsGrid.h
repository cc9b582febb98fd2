#pragma once

#include "platform/StyledText.h"

#include <QListView>
#include <QPointer>
#include <QVariantList>
#include <functional>

class RowListModel;

// Goods in two columns, painted (no widget per item), optionally under a
// header widget that scrolls with them. Item k of setItems() is drawn at
// row k / 2, column k % 2, where the layout puts it (by default (W - 50) / 2
// wide and 169 high, 10 apart, with insets 10 (top), 15 (left) and 16
// (right)). A tap on an item reports it.
class PaintedGoodsGrid : public QListView
{
    Q_OBJECT
public:
    struct Item
    {
        QString pictureUrl;
        // Named image shown until the picture has arrived.
        QString placeholder;
        QString title;
        StyledText points;
    };
    // What one record shows.
    using ItemMaker = std::function<Item(const QVariant &record)>;

    // Where items sit: width from the grid's width, the item's height, the
    // gaps above and below each row and at the sides, and the height of the
    // picture at the top of an item. The defaults are the catalogue's.
    struct Layout
    {
        std::function<int(int gridWidth)> itemWidth = [](int gridWidth) { return (gridWidth - 50) / 2; };
        int itemHeight = 169;
        int topInset = 10;
        int bottomInset = 0;
        int leftInset = 15;
        int rightInset = 16;
        int pictureHeight = 112;
    };

    explicit PaintedGoodsGrid(QWidget *parent = nullptr);

    void setItemMaker(ItemMaker maker) { m_maker = std::move(maker); }
    void setLayout(Layout layout);
    const Layout &itemLayout() const { return m_layout; }
    // Shown above the goods at the given height and scrolled with them; the
    // grid takes it. Null: none.
    void setHeaderWidget(QWidget *header, int height);
    QWidget *headerWidget() const { return m_header; }

    void setItems(const QVariantList &records);
    const QVariantList &items() const { return m_items; }
    Item itemAt(int index) const;

    // Where item index is drawn in the viewport's coordinates.
    QRect itemRect(int index) const;
    // The catalogue's item width.
    static int itemWidth(int gridWidth);

Q_SIGNALS:
    void itemTapped(int index, const QVariant &record);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Also runs when a scroll bar comes or goes and the viewport narrows.
    void updateGeometries() override;

private:
    friend class PaintedGoodsGridRows;
    void placeHeader();
    void rebuildRows();
    int firstGoodsRow() const { return m_header ? 1 : 0; }

    RowListModel *m_rows;
    QVariantList m_items;
    ItemMaker m_maker;
    Layout m_layout;
    QPointer<QWidget> m_header;
    int m_headerHeight = 0;
};
