/*
 * Base for list delegates whose rows are painted by subclasses: it installs itself on the view,
 * sizes each row by the subclass's rowHeight plus the room a ListHeaderView leaves above it, and
 * clips painting to the row's rectangle. editorEvent tells taps from press and release: a release
 * within kTapSlop of a press on the same row is reported as regionTapped when both fall in one
 * region from hitRegions, otherwise as rowTapped. drawRemoteImage asks RemoteImageLoader for a
 * cached picture and, when a web picture is not there yet, records the row being painted
 * (m_painting, set only inside paint) or the whole viewport as waiting, so pictureArrived repaints
 * just those. Placeholders are drawn meanwhile, scaled once per size and kept.
 */
#include "platform/PaintedRowDelegate.h"

#include "platform/ListHeaderView.h"
#include "platform/NamedImage.h"
#include "platform/RemoteImageLoader.h"
#include "platform/WebAddress.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHash>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {
// Movement below this between press and release is still a tap.
constexpr int kTapSlop = 8;

QString waitKey(const QString &url, const QSize &size)
{
    // Size first, then the url, so one url drawn at two sizes waits twice: a 100 by 80 box gives
    // "100x80 " followed by the url.
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()) + QLatin1Char(' ') + url;
}
// A placeholder as drawn into a box of one size.
struct ShapedKey
{
    // The placeholder pixmap's cacheKey.
    qint64 source = 0;
    QSize size;
    int mode = 0;
    // Part of the key, so a screen with another device pixel ratio gets its own copy.
    qreal ratio = 1;
    bool operator==(const ShapedKey &) const = default;
};

size_t qHash(const ShapedKey &key, size_t seed = 0)
{
    // Hashes every field that operator== compares.
    return qHashMulti(seed, key.source, key.size.width(), key.size.height(), key.mode, key.ratio);
}

// Draws a placeholder into rect, shaped once per size: scaling it smoothly
// at every paint cost a row more than all of its texts. Rows paint on the
// main thread only.
void drawPlaceholder(QPainter *painter, const QRect &rect, const QPixmap &source, PictureFit::Mode mode)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A scaled or rotated painter would not match a copy made at device size, so it draws
    // directly; an empty rect has nothing to keep.
    if (painter->transform().type() > QTransform::TxTranslate || rect.isEmpty()) {
        PictureFit::draw(painter, rect, source, mode);
        return;
    }
    static QHash<ShapedKey, QPixmap> shaped;
    // Runs once and has the cache cleared by a Qt post routine at application teardown.
    static const bool dropAtExit = [] {
        // Pixmaps go with the application, not after it.
        qAddPostRoutine([] { shaped.clear(); });
        return true;
    }();
    Q_UNUSED(dropAtExit);
    const ShapedKey key{source.cacheKey(), rect.size(), int(mode), ratio};
    auto it = shaped.constFind(key);
    if (it == shaped.constEnd()) {
        // A few sizes are in use; anything beyond is a passing one.
        constexpr qsizetype kKept = 32;
        // Reaching 32 entries clears the whole cache, not just the oldest.
        if (shaped.size() >= kKept)
            shaped.clear();
        // Made in device pixels: 100 by 80 at ratio 2 is 200 by 160, drawn back at 100 by 80.
        QPixmap out((QSizeF(rect.size()) * ratio).toSize());
        out.setDevicePixelRatio(ratio);
        out.fill(Qt::transparent);
        QPainter p(&out);
        // The same hints as the target, so the scaling looks alike.
        p.setRenderHints(painter->renderHints());
        PictureFit::draw(&p, QRect(QPoint(0, 0), rect.size()), source, mode);
        p.end();
        it = shaped.insert(key, out);
    }
    // The transform only translates here, so the copy is drawn unscaled at the top left.
    painter->drawPixmap(rect.topLeft(), *it);
}
} // namespace

PaintedRowDelegate::PaintedRowDelegate(QAbstractItemView *view)
    : QAbstractItemDelegate(view)
    , m_view(view)
{
    // Without a view nothing is installed and m_view stays null.
    if (view)
        view->setItemDelegate(this);
}

void PaintedRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // Save and restore keep the hints and the clip to this row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect rect = rowRect(option.rect, index);
    painter->setClipRect(rect, Qt::IntersectClip);
    // drawRemoteImage reads this to know which row waits; reset afterwards, so drawing outside
    // paint counts as the viewport's.
    m_painting = index;
    paintRow(painter, rect, index);
    m_painting = QModelIndex();
    painter->restore();
}

QSize PaintedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    int width = option.rect.width();
    // Without a width in the option yet, the viewport's lets rowHeight wrap text.
    if (width <= 0 && m_view)
        width = m_view->viewport()->width();
    // No width of its own: a list view gives every row the viewport's
    // width, and a wider hint would only bring a horizontal scroll bar.
    return QSize(0, rowHeight(index, width) + ListHeaderView::roomAbove(m_view, index));
}

QRect PaintedRowDelegate::rowRect(const QRect &itemRect, const QModelIndex &index) const
{
    // The top moves down past the header room; the row keeps the rest.
    return itemRect.adjusted(0, ListHeaderView::roomAbove(m_view, index), 0, 0);
}

QList<PaintedRowDelegate::HitRegion> PaintedRowDelegate::hitRegions(const QRect &, const QModelIndex &) const
{
    return {};
}

PaintedRowDelegate::HitRegion PaintedRowDelegate::regionAt(const QRect &rect, const QModelIndex &index,
                                                           const QPoint &point) const
{
    const QList<HitRegion> regions = hitRegions(rect, index);
    // Later regions are drawn on top, so they win.
    for (auto it = regions.crbegin(); it != regions.crend(); ++it) {
        if (it->rect.contains(point))
            return *it;
    }
    return {};
}

bool PaintedRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // A press only records the row and point; false leaves the view its own handling.
    if (event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            // A press on the list's header view is none of the row's.
            const bool onRow = rowRect(option.rect, index).contains(e->position().toPoint());
            // A press outside the row rectangle clears the row, so its release is no tap.
            m_pressedIndex = onRow ? QPersistentModelIndex(index) : QPersistentModelIndex();
            m_pressPos = e->position().toPoint();
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    const QPoint at = e->position().toPoint();
    // A left release on the pressed row, moved less than 8 px in Manhattan length: 5 right and 2
    // down (7) is a tap, 5 and 3 (8) is not.
    const bool tap = e->button() == Qt::LeftButton && m_pressedIndex.isValid() && m_pressedIndex == index
        && (at - m_pressPos).manhattanLength() < kTapSlop;
    const QPoint pressPos = m_pressPos;
    // Every release clears the pressed row, so a release without a new press is no tap.
    m_pressedIndex = QPersistentModelIndex();
    if (!tap)
        return false;

    const QRect rect = rowRect(option.rect, index);
    const HitRegion pressed = regionAt(rect, index, pressPos);
    const HitRegion released = regionAt(rect, index, at);
    // A region counts only when press and release land in the same region's rect; returning true
    // keeps the view from handling it further, while a row tap returns false.
    if (pressed.rect.isValid() && pressed.rect == released.rect) {
        Q_EMIT regionTapped(index, released.value);
        return true;
    }
    Q_EMIT rowTapped(index);
    return false;
}

void PaintedRowDelegate::drawRemoteImage(QPainter *painter, const QRect &rect, const QString &url,
                                         const QString &placeholderName, PictureFit::Mode mode) const
{
    // paint is const, but the waiting lists are mutable and the callback reaches pictureArrived
    // through self.
    auto *self = const_cast<PaintedRowDelegate *>(this);
    const QSize size = rect.size();
    QPixmap pixmap = RemoteImageLoader::shared()->pixmapIfCached(
        url, size, self, [self, url, size] { self->pictureArrived(waitKey(url, size)); }, mode);
    // Only web addresses are waited for.
    if (pixmap.isNull() && WebAddress::isWeb(QUrl(url))) {
        if (!m_painting.isValid()) {
            // Drawn outside a row of the view: where it went is not known.
            m_waitingViewport.insert(waitKey(url, size));
        } else {
            QList<QPersistentModelIndex> &rows = m_waitingRows[waitKey(url, size)];
            // A row is listed once per key, however often it is painted.
            if (std::none_of(rows.cbegin(), rows.cend(),
                             [&](const QPersistentModelIndex &row) { return row == m_painting; }))
                rows.append(QPersistentModelIndex(m_painting));
            // Pruning runs once the number of waiting keys passes m_pruneAt.
            if (m_waitingRows.size() > m_pruneAt)
                forgetRowsOutOfSight();
        }
    }
    // With a placeholder name, a missing picture draws the named image if it exists, and returns
    // either way.
    if (pixmap.isNull() && !placeholderName.isEmpty()) {
        const QPixmap placeholder = NamedImage::pixmap(placeholderName);
        if (!placeholder.isNull())
            drawPlaceholder(painter, rect, placeholder, mode);
        return;
    }
    PictureFit::draw(painter, rect, pixmap, mode);
}

void PaintedRowDelegate::pictureArrived(const QString &key)
{
    // Only the rows that wait for it are painted again, not the viewport.
    const QList<QPersistentModelIndex> rows = m_waitingRows.take(key);
    if (!m_view)
        return;
    // A viewport waiter repaints the whole viewport instead of single rows.
    if (m_waitingViewport.remove(key)) {
        m_view->viewport()->update();
        return;
    }
    for (const QPersistentModelIndex &row : rows) {
        // A persistent index turns invalid once its row is removed.
        if (row.isValid())
            m_view->update(row);
    }
}

void PaintedRowDelegate::forgetRowsOutOfSight() const
{
    // Without a view the sight is empty, so every row is dropped.
    const QRect sight = m_view ? m_view->viewport()->rect() : QRect();
    for (auto it = m_waitingRows.begin(); it != m_waitingRows.end();) {
        // Rows are dropped when removed or scrolled out of the viewport.
        it->removeIf([&](const QPersistentModelIndex &row) {
            return !row.isValid() || !m_view || !m_view->visualRect(row).intersects(sight);
        });
        it = it->isEmpty() ? m_waitingRows.erase(it) : std::next(it);
    }
    // The next prune waits for twice the keys left, at least 64: 50 left gives 100, 10 left gives
    // 64.
    m_pruneAt = qMax<qsizetype>(64, 2 * m_waitingRows.size());
}

QFont PaintedRowDelegate::font(int pixelSize, bool bold)
{
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

int PaintedRowDelegate::wrappedHeight(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    // Empty text still takes one line's height.
    if (text.isEmpty())
        return metrics.height();
    // The box is 100000 high, so height is not bounded; a width of at least 1 gives wrapping room.
    return metrics.boundingRect(QRect(0, 0, qMax(width, 1), 100000), Qt::TextWordWrap, text).height();
}
