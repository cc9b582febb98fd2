#pragma once

#include "platform/PictureFit.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QTimer;
class QVariantAnimation;

// A row of remote pictures shown one at a time: turns by itself every few
// seconds (never with a single picture), can be dragged, wraps around at
// both ends, shows page dots and reports a tap with the picture's index.
// While on show it asks only for the picture shown and its two neighbours,
// decoded at the carousel's size. The dots stay within its width: with more
// pages than fit, the dots around the current one show.
class PictureCarousel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultIntervalMs = 3000;

    explicit PictureCarousel(QWidget *parent = nullptr);

    // Starts over at the first picture.
    void setImageUrls(const QStringList &urls);
    QStringList imageUrls() const { return m_urls; }
    int count() const { return int(m_urls.size()); }

    // Shown for every picture until it has arrived (and for one that fails).
    void setPlaceholder(const QString &imageName);
    // How a picture meets its page: as art (the default) or whole (goods).
    void setPictureMode(PictureFit::Mode mode);

    void setAutoScroll(bool on);
    bool autoScroll() const { return m_autoScroll; }
    void setAutoScrollInterval(int milliseconds);
    // Whether the pictures are turning by themselves right now.
    bool isAutoScrolling() const;

    void setDotColor(const QColor &color);
    void setCurrentDotColor(const QColor &color);

    int currentIndex() const;
    void setCurrentIndex(int index, bool animated = false);
    // One picture on, after the last comes the first again.
    void showNext();
    void showPrevious();

Q_SIGNALS:
    void tapped(int index);
    void currentIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void animateTo(qreal target);
    void settleAt(qreal position);
    void updateTimer();
    QPixmap pictureAt(int index) const;
    void loadNearbyPages();
    bool isNearby(int index) const;
    void paintDots(QPainter *painter);

    QStringList m_urls;
    // Pictures of the pages around the current one, by index, and those
    // asked for and still on their way: deleting one's context gives it up.
    QHash<int, QPixmap> m_pixmaps;
    QHash<int, QObject *> m_asked;
    void giveUpAsks(bool all);
    QPixmap m_placeholder;
    PictureFit::Mode m_pictureMode = PictureFit::Art;
    // The picture shown, continuous while turning: 1.5 is half of the
    // second and half of the third.
    qreal m_position = 0;
    int m_index = 0;
    bool m_autoScroll = true;
    QColor m_dotColor = QColor(255, 255, 255, 110);
    QColor m_currentDotColor = Qt::white;
    QTimer *m_timer;
    QVariantAnimation *m_animation;
    bool m_pressed = false;
    QPointF m_pressPos;
    qreal m_pressPosition = 0;
    bool m_dragging = false;
};
