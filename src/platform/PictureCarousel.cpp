/*
 * Shows pictures one page at a time, turned by sideways drags, by a timer or by code, with dots
 * marking the current page. A real-valued position drives all of it: whole numbers are settled
 * pages, fractions are mid-turn, and paintEvent draws the two pages that straddle it. Turns
 * animate that position, and settleAt wraps the end value into 0..count-1, stores the index and
 * emits currentIndexChanged. Only the current page and its two neighbours are loaded or kept, each
 * load tied to a context object of its own held in m_asked.
 */
#include "platform/PictureCarousel.h"

#include "platform/NamedImage.h"
#include "platform/PictureFit.h"
#include "platform/RemoteImageLoader.h"
#include "platform/TapGuard.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <utility>

namespace {
constexpr int kTurnMs = 300;
// Movement below this is still a tap.
constexpr int kTapSlop = 8;
// A drag this far turns the picture.
constexpr int kTurnDistance = 40;
constexpr int kDotSize = 7;
constexpr int kDotSpacing = 6;
constexpr int kDotsBottom = 10;
} // namespace

PictureCarousel::PictureCarousel(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_animation(new QVariantAnimation(this))
{
    // Not opaque, so what lies behind shows where a picture fitted whole leaves part of the page
    // bare.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Sideways drags turn the pictures here; up and down ones move the page.
    TapGuard::setOwnsDrag(this, Qt::Horizontal);
    m_timer->setInterval(kDefaultIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &PictureCarousel::showNext);

    m_animation->setDuration(kTurnMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
    // Settling on the end value wraps a position that ran past either end back into range, such as
    // 3 with three pictures.
    connect(m_animation, &QVariantAnimation::finished, this,
            [this] { settleAt(m_animation->endValue().toReal()); });
}

void PictureCarousel::setImageUrls(const QStringList &urls)
{
    m_animation->stop();
    m_urls = urls;
    m_pixmaps.clear();
    giveUpAsks(true);
    m_position = 0;
    const int before = m_index;
    m_index = 0;
    loadNearbyPages();
    updateTimer();
    update();
    if (before != 0)
        Q_EMIT currentIndexChanged(0);
}

void PictureCarousel::setPlaceholder(const QString &imageName)
{
    m_placeholder = imageName.isEmpty() ? QPixmap() : NamedImage::pixmap(imageName);
    update();
}

void PictureCarousel::setPictureMode(PictureFit::Mode mode)
{
    m_pictureMode = mode;
    update();
}

void PictureCarousel::setAutoScroll(bool on)
{
    m_autoScroll = on;
    updateTimer();
}

void PictureCarousel::setAutoScrollInterval(int milliseconds)
{
    m_timer->setInterval(qMax(1, milliseconds));
    updateTimer();
}

bool PictureCarousel::isAutoScrolling() const
{
    return m_timer->isActive();
}

void PictureCarousel::setDotColor(const QColor &color)
{
    m_dotColor = color;
    update();
}

void PictureCarousel::setCurrentDotColor(const QColor &color)
{
    m_currentDotColor = color;
    update();
}

int PictureCarousel::currentIndex() const
{
    return m_index;
}

void PictureCarousel::setCurrentIndex(int index, bool animated)
{
    if (count() == 0)
        return;
    // Wraps any integer into range: with three pictures, -1 becomes 2 and 4 becomes 1.
    index = ((index % count()) + count()) % count();
    if (animated)
        animateTo(index);
    else {
        m_animation->stop();
        settleAt(index);
    }
}

void PictureCarousel::showNext()
{
    if (count() < 2)
        return;
    // Turning on from the last picture goes one further right, to the first.
    const qreal from = m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toReal()
                                                                          : qreal(m_index);
    animateTo(std::round(from) + 1);
}

void PictureCarousel::showPrevious()
{
    if (count() < 2)
        return;
    const qreal from = m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toReal()
                                                                          : qreal(m_index);
    animateTo(std::round(from) - 1);
}

void PictureCarousel::animateTo(qreal target)
{
    m_animation->stop();
    // A hidden carousel paints nothing, so it jumps straight to the target.
    if (!isVisible()) {
        settleAt(target);
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->start();
}

void PictureCarousel::settleAt(qreal position)
{
    const int n = count();
    if (n == 0)
        return;
    // Rounds, then wraps: position 2.6 with three pictures gives 0. m_position is reset to the
    // wrapped index so later turns start from within range.
    const int index = ((int(std::round(position)) % n) + n) % n;
    m_position = index;
    const bool changed = index != m_index;
    m_index = index;
    loadNearbyPages();
    update();
    if (changed)
        Q_EMIT currentIndexChanged(index);
}

void PictureCarousel::updateTimer()
{
    // The timer runs only while switched on, with at least two pictures, and while visible;
    // showEvent and hideEvent keep that true.
    if (m_autoScroll && count() > 1 && isVisible())
        m_timer->start();
    else
        m_timer->stop();
}

bool PictureCarousel::isNearby(int index) const
{
    const int n = count();
    // Distance ahead of the current page, counted around the ring: with five pictures and current
    // 0, index 4 is 4 ahead, which equals n - 1, so it is the previous page.
    const int ahead = ((index - m_index) % n + n) % n;
    return ahead <= 1 || ahead == n - 1;
}

void PictureCarousel::giveUpAsks(bool all)
{
    for (auto it = m_asked.begin(); it != m_asked.end();) {
        // Dropping an entry deletes its context object, and loadNearbyPages will ask for that page
        // again if it comes near.
        if (all || !isNearby(it.key())) {
            delete it.value();
            it = m_asked.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureCarousel::loadNearbyPages()
{
    const int n = count();
    if (n == 0)
        return;
    // Pages turned away from are given up, also while on their way.
    m_pixmaps.removeIf([this](const auto &page) { return !isNearby(page.key()); });
    giveUpAsks(false);
    // Nothing is asked for while hidden or zero-sized; showEvent and resizeEvent run this again.
    if (!isVisible() || size().isEmpty())
        return;
    const QSize drawn = size();
    for (const int index : {m_index, (m_index + 1) % n, (m_index + n - 1) % n}) {
        if (m_asked.contains(index) || m_pixmaps.contains(index))
            continue;
        // A context of its own per page: a list or size since replaced, or
        // a page turned away from, drops its picture.
        auto *ask = new QObject(this);
        m_asked.insert(index, ask);
        RemoteImageLoader::shared()->load(
            m_urls.at(index), drawn, ask,
            [this, index, ask](const QPixmap &pixmap) {
                // Only an entry still holding this ask is cleared, because a newer ask for the
                // same index may have replaced it.
                if (m_asked.value(index) == ask) {
                    m_asked.remove(index);
                    ask->deleteLater();
                }
                // A failed load stores nothing: the placeholder stays, and the page is asked for
                // again the next time pages are loaded.
                if (pixmap.isNull())
                    return;
                m_pixmaps.insert(index, pixmap);
                update();
            },
            m_pictureMode);
    }
}

QPixmap PictureCarousel::pictureAt(int index) const
{
    const QPixmap &pixmap = m_pixmaps.value(index);
    return pixmap.isNull() ? m_placeholder : pixmap;
}

void PictureCarousel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = count();
    const int w = width();
    if (n == 0) {
        if (!m_placeholder.isNull())
            PictureFit::draw(&p, rect(), m_placeholder, m_pictureMode);
        return;
    }

    // Only the page at floor(position) and the one after it can be in view. With position 1.25 and
    // width 400 they sit at x -100 and 300; on a whole position the second lands at x = width and
    // is skipped.
    const qreal first = std::floor(m_position);
    for (int k = 0; k < 2; ++k) {
        const qreal page = first + k;
        const int x = int(std::round((page - m_position) * w));
        if (x >= w || x <= -w)
            continue;
        const int index = ((int(page) % n) + n) % n;
        const QPixmap pixmap = pictureAt(index);
        if (!pixmap.isNull())
            // Pictures keep their proportions: art covers the page where
            // that cuts off little, otherwise (and goods always) shows whole.
            PictureFit::draw(&p, QRect(x, 0, w, height()), pixmap, m_pictureMode);
    }

    if (n < 2)
        return;
    paintDots(&p);
}

void PictureCarousel::paintDots(QPainter *painter)
{
    const int n = count();
    const int pitch = kDotSize + kDotSpacing;
    // As many dots as fit with a dot's spacing clear of either edge.
    const int fit = qMax(1, (width() - kDotSpacing) / pitch);
    const int dots = qMin(n, fit);
    const int shown = ((int(std::round(m_position)) % n) + n) % n;
    const int first = qBound(0, shown - dots / 2, n - dots);
    const int dotsWidth = dots * kDotSize + (dots - 1) * kDotSpacing;
    int x = (width() - dotsWidth) / 2;
    const int y = height() - kDotsBottom - kDotSize;
    painter->setPen(Qt::NoPen);
    for (int i = first; i < first + dots; ++i) {
        painter->setBrush(i == shown ? m_currentDotColor : m_dotColor);
        painter->drawEllipse(QRect(x, y, kDotSize, kDotSize));
        x += pitch;
    }
}

void PictureCarousel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_animation->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    // Stopping the animation leaves the position mid-turn; the drag and the release both measure
    // from it.
    m_pressPosition = m_position;
    m_timer->stop();
}

void PictureCarousel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const qreal dx = event->position().x() - m_pressPos.x();
    if (!m_dragging && std::abs(dx) < kTapSlop)
        return;
    m_dragging = true;
    if (count() > 1 && width() > 0) {
        // The position moves against the finger: dragging 200 points left on a 400-wide carousel
        // adds 0.5, bringing the next page in from the right.
        m_position = m_pressPosition - dx / width();
        update();
    }
}

void PictureCarousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (TapGuard::isCancelling()) {
        // The page took the drag up or down: back to where the press found it.
        m_dragging = false;
        animateTo(std::round(m_pressPosition));
        updateTimer();
        return;
    }
    const qreal dx = event->position().x() - m_pressPos.x();
    // A tap settles on the page nearest the press position before reporting it, so a tap that
    // stopped a turn mid-way reports the page it landed on.
    const bool tap = !m_dragging && std::abs(dx) < kTapSlop && rect().contains(event->position().toPoint());
    if (tap) {
        settleAt(std::round(m_pressPosition));
        updateTimer();
        if (count() > 0)
            Q_EMIT tapped(m_index);
        return;
    }
    // Turns count from the page nearest the press, so a release moves at most one page; a drag
    // shorter than kTurnDistance snaps back.
    const qreal start = std::round(m_pressPosition);
    if (count() > 1 && dx <= -kTurnDistance)
        animateTo(start + 1);
    else if (count() > 1 && dx >= kTurnDistance)
        animateTo(start - 1);
    else
        animateTo(start);
    m_dragging = false;
    updateTimer();
}

void PictureCarousel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads that were skipped while hidden start now, and the timer, which needs visibility, can
    // restart.
    loadNearbyPages();
    updateTimer();
}

void PictureCarousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Asked again at the new size; the pictures held show until they come.
    giveUpAsks(true);
    const QHash<int, QPixmap> held = std::exchange(m_pixmaps, {});
    loadNearbyPages();
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        // A page already stored by the new loads keeps its new picture over the older one.
        if (!m_pixmaps.contains(it.key()))
            m_pixmaps.insert(it.key(), it.value());
    }
}

void PictureCarousel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
    // A turn cut short by hiding is finished at once, so the index settles and its signal still
    // fires.
    if (m_animation->state() == QAbstractAnimation::Running) {
        m_animation->stop();
        settleAt(m_animation->endValue().toReal());
    }
}
