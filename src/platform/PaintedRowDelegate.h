#pragma once

#include "platform/PictureFit.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QAbstractItemView>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QVariant>

class QAbstractItemView;

// The base of list rows drawn by painting instead of one widget per row.
// A row may have tappable parts (hit regions), each carrying a value such
// as the record or an action name, so buttons inside a painted row work:
// a tap on one reports regionTapped, a tap elsewhere on the row rowTapped.
// A press that moved away is no tap.
class PaintedRowDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    struct HitRegion
    {
        QRect rect;
        QVariant value;
    };

    // Becomes the view's delegate and a child of it.
    explicit PaintedRowDelegate(QAbstractItemView *view);

    QAbstractItemView *view() const { return m_view; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The region of the row at rect that holds point, if any.
    HitRegion regionAt(const QRect &rect, const QModelIndex &index, const QPoint &point) const;

    // Draws a remote picture, or the named placeholder until it has arrived,
    // in its own proportions: as art (banners, thumbnails) or whole inside
    // rect (goods); the row is painted again when it arrives (that row alone,
    // and every other row that waits for the same picture).
    void drawRemoteImage(QPainter *painter, const QRect &rect, const QString &url,
                         const QString &placeholderName = QString(), PictureFit::Mode mode = PictureFit::Art) const;

    // The system font at a pixel size, as rows (and the row structs painted
    // by their screens) draw their texts.
    static QFont font(int pixelSize, bool bold = false);

Q_SIGNALS:
    void regionTapped(const QModelIndex &index, const QVariant &value);
    void rowTapped(const QModelIndex &index);

protected:
    // Height of the text wrapped at width (one line's height when empty).
    static int wrappedHeight(const QString &text, const QFont &font, int width);

    // rect is the row's rectangle in the view; hit regions use the same one.
    virtual void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const = 0;
    virtual int rowHeight(const QModelIndex &index, int width) const = 0;
    virtual QList<HitRegion> hitRegions(const QRect &rect, const QModelIndex &index) const;

private:
    // The row's own part of the item's rectangle: the first row leaves
    // the list's header view (ListHeaderView) above it.
    QRect rowRect(const QRect &itemRect, const QModelIndex &index) const;
    void pictureArrived(const QString &key);
    void forgetRowsOutOfSight() const;

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_pressedIndex;
    QPoint m_pressPos;
    // The row being painted, while paintRow runs.
    mutable QModelIndex m_painting;
    // Rows that drew a placeholder, by the picture (address and size) they
    // wait for. A failed picture never arrives, so rows out of sight are
    // dropped now and then: they are painted afresh when scrolled back.
    mutable QHash<QString, QList<QPersistentModelIndex>> m_waitingRows;
    mutable qsizetype m_pruneAt = 64;
    // Pictures drawn outside paintRow: their arrival repaints the viewport.
    mutable QSet<QString> m_waitingViewport;
};
