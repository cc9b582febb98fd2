/*
 * Lays goods out two to a row in a QListView by giving the model one row per pair, each row's
 * value being the index of its first item, plus an invalid-value row on top when a header widget
 * is set. PaintedGoodsGridRows, a friend of the grid, paints both cells of a row straight from the
 * grid's m_items and m_layout, and sizes rows from m_layout and m_headerHeight. The header is a
 * real child widget of the viewport that placeHeader moves with the vertical scroll value, so it
 * sits over the blank first row. Taps arrive from the delegate as a region whose value is the item
 * index and leave as itemTapped with the record.
 */
#include "platform/PaintedGoodsGrid.h"

#include "platform/PaintedRowDelegate.h"
#include "platform/RowListModel.h"

#include <QPainter>
#include <QScrollBar>

// The rows of the grid: a blank row under the header, then one row per
// pair of items (the row's value is the index of its first item).
class PaintedGoodsGridRows : public PaintedRowDelegate
{
public:
    explicit PaintedGoodsGridRows(PaintedGoodsGrid *grid)
        : PaintedRowDelegate(grid)
        , m_grid(grid)
    {
    }

    // Column 0 starts at the left inset; column 1 ends at the right inset. With a row at x 0 and
    // 400 wide, the default width is (400 - 50) / 2 = 175, so column 0 sits at x 15 and column 1
    // at 400 - 16 - 175 = 209.
    static QRect itemIn(const PaintedGoodsGrid::Layout &layout, const QRect &row, int column)
    {
        const int width = layout.itemWidth(row.width());
        const int x = column == 0 ? row.x() + layout.leftInset : row.right() + 1 - layout.rightInset - width;
        return QRect(x, row.y() + layout.topInset, width, layout.itemHeight);
    }

protected:
    int rowHeight(const QModelIndex &index, int) const override
    {
        // A row without a value is the header row.
        if (!index.data(RowListModel::RowRole).isValid())
            return m_grid->m_headerHeight;
        const PaintedGoodsGrid::Layout &layout = m_grid->m_layout;
        // By default 10 + 169 + 0 = 179 px.
        return layout.topInset + layout.itemHeight + layout.bottomInset;
    }

    QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const override
    {
        const QVariant first = index.data(RowListModel::RowRole);
        if (!first.isValid())
            return {};
        QList<HitRegion> regions;
        for (int column = 0; column < 2; ++column) {
            const int item = first.toInt() + column;
            // The last row of an odd count has one item: with 5 items the rows hold 0, 2 and 4,
            // and row 4's second cell would be item 5, so it gets no region.
            if (item < m_grid->m_items.size())
                regions.append({itemIn(m_grid->m_layout, rect, column), item});
        }
        return regions;
    }

    void paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const override
    {
        // The header row is filled too; the header widget lies over it.
        p->fillRect(rect, Qt::white);
        const QVariant first = index.data(RowListModel::RowRole);
        if (!first.isValid())
            return;
        for (int column = 0; column < 2; ++column) {
            const int item = first.toInt() + column;
            if (item >= m_grid->m_items.size())
                break;
            paintItem(p, itemIn(m_grid->m_layout, rect, column), m_grid->itemAt(item));
        }
    }

private:
    void paintItem(QPainter *p, const QRect &cell, const PaintedGoodsGrid::Item &item) const
    {
        p->setPen(QColor(234, 234, 234));
        p->setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1 px border inside the cell on the pixel grid.
        p->drawRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5));
        // The picture sits 1 px inside the border; its height comes from the layout, apart from
        // itemHeight.
        const QRect picture(cell.x() + 1, cell.y() + 1, cell.width() - 2, m_grid->m_layout.pictureHeight);
        drawRemoteImage(p, picture, item.pictureUrl, item.placeholder, PictureFit::Fit);
        const QRect title(cell.x() + 8, picture.bottom() + 6, cell.width() - 16, 20);
        p->setFont(font(14));
        p->setPen(QColor(53, 53, 53));
        p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(item.title, Qt::ElideRight, title.width()));
        item.points.paint(p, QRect(title.x(), title.bottom() + 2, title.width(), 22), font(15),
                          QColor(255, 138, 15));
    }

    PaintedGoodsGrid *m_grid;
};

PaintedGoodsGrid::PaintedGoodsGrid(QWidget *parent)
    : QListView(parent)
    , m_rows(new RowListModel(this))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformItemSizes(false);
    setModel(m_rows);
    // The PaintedRowDelegate constructor installs the delegate on the view.
    auto *rows = new PaintedGoodsGridRows(this);
    connect(rows, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &, const QVariant &value) {
        const int item = value.toInt();
        // The value is checked against the current items before the record is read.
        if (item >= 0 && item < m_items.size())
            Q_EMIT itemTapped(item, m_items.at(item));
    });
    // The header follows each scroll step.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PaintedGoodsGrid::placeHeader);
}

int PaintedGoodsGrid::itemWidth(int gridWidth)
{
    // The same formula as the Layout default: a width of 400 gives 175.
    return (gridWidth - 50) / 2;
}

void PaintedGoodsGrid::setLayout(Layout layout)
{
    m_layout = std::move(layout);
    // Row heights are read from m_layout, so the view asks for them again.
    doItemsLayout();
}

void PaintedGoodsGrid::setHeaderWidget(QWidget *header, int height)
{
    // A replaced header is deleted later; passing the same widget again keeps it.
    if (m_header && m_header != header)
        m_header->deleteLater();
    m_header = header;
    // Without a header the height is 0 and rebuildRows leaves out the blank row.
    m_headerHeight = header ? height : 0;
    if (header) {
        // Inside the viewport it is clipped to it and moved by placeHeader, not by the view.
        header->setParent(viewport());
        header->show();
    }
    rebuildRows();
}

void PaintedGoodsGrid::setItems(const QVariantList &records)
{
    m_items = records;
    rebuildRows();
}

PaintedGoodsGrid::Item PaintedGoodsGrid::itemAt(int index) const
{
    // Without a maker or for an index out of range the Item is empty.
    if (!m_maker || index < 0 || index >= m_items.size())
        return {};
    return m_maker(m_items.at(index));
}

QRect PaintedGoodsGrid::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    // Rows of goods follow the header row: item 3 with a header is in model row 1 + 3 / 2 = 2,
    // column 1.
    const QRect row = visualRect(m_rows->index(firstGoodsRow() + index / 2));
    return PaintedGoodsGridRows::itemIn(m_layout, row, index % 2);
}

void PaintedGoodsGrid::rebuildRows()
{
    QVariantList rows;
    // The invalid value marks the header row for the delegate.
    if (m_header)
        rows.append(QVariant());
    // With 5 items the rows hold 0, 2 and 4.
    for (int i = 0; i < m_items.size(); i += 2)
        rows.append(i);
    m_rows->setRows(rows);
    placeHeader();
}

void PaintedGoodsGrid::placeHeader()
{
    if (!m_header)
        return;
    // y is minus the scroll value (pixels, with ScrollPerPixel), so the header rises as the goods
    // scroll.
    m_header->setGeometry(0, -verticalScrollBar()->value(), viewport()->width(), m_headerHeight);
}

void PaintedGoodsGrid::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    placeHeader();
    // Row heights follow the width.
    doItemsLayout();
}

void PaintedGoodsGrid::updateGeometries()
{
    QListView::updateGeometries();
    // The header is placed again because its width follows the viewport.
    placeHeader();
}
