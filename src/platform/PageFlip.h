#pragma once

#include "platform/OverscrollTracker.h"

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>
#include <QString>

class QVariantAnimation;
class QWidget;

// Two pages one above the other in a container, one shown at a time:
// pulling the first page's list on past its end slides the second page in,
// pulling the second page down past its top (and letting go) slides back.
class PageFlip : public QObject
{
    Q_OBJECT
public:
    // Points of pull that turn the page, both ways.
    static constexpr int kThreshold = 60;
    static constexpr int kDurationMs = 500;

    // The list's offset lies more than the threshold beyond its end.
    static bool isPastEnd(qreal offset, qreal contentHeight, qreal listHeight);
    // The back hint while the second page is pulled down by distance.
    static qreal backHintOpacity(qreal distance);
    static QString backHintText(qreal distance);
    // Letting the second page go after pulling it down this far turns back.
    static bool releaseTurnsBack(qreal distance);

    // Both pages become children of container (which has no layout) and
    // take its size.
    PageFlip(QWidget *container, QWidget *first, QWidget *second);

    // 0 or 1; while turning, the page it turns to.
    int currentPage() const { return m_page; }
    bool isAnimating() const;
    // Turning to the page already shown (or being turned to) does nothing.
    void flipTo(int page, bool animated = true);

    // The list of the first page (scrolling per pixel), pulled past its end, turns to the second page.
    void watchFirstPageList(QAbstractScrollArea *list);
    // The second page's scroll area, pulled down, gives the hint and turns back.
    void watchSecondPage(QAbstractScrollArea *area);

Q_SIGNALS:
    // When the turn has ended.
    void flipped(int page);
    void backHintChanged(qreal opacity, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(qreal offset);
    void listPulled(OverscrollTracker::Edge edge, qreal distance);
    void secondPagePulled(OverscrollTracker::Edge edge, qreal distance);
    void secondPageReleased(OverscrollTracker::Edge edge, qreal distance);

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    QPointer<QAbstractScrollArea> m_list;
    QVariantAnimation *m_animation;
    int m_page = 0;
    qreal m_offset = 0;
};
