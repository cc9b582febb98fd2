#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QVariantAnimation;

// A horizontal scroll area that rests on whole pages, each the width of
// the viewport. Dragging, the wheel and the arrow keys turn pages; a page
// let go part-way, or turned by a member, slides the rest of the way.
class PagingScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // How long the rest of a turn slides, eased out.
    static constexpr int kSlideMs = 250;

    explicit PagingScrollArea(QWidget *parent = nullptr);

    int pageCount() const;
    // The page the area rests on, or slides to.
    int currentPage() const;
    // At once (for code placing the pages).
    void setCurrentPage(int page);
    // Slides there from where the area stands (for a member's turn).
    void slideToPage(int page);
    bool isSliding() const;

    // Lets a widget inside a page (a list's viewport, say) turn the pages:
    // drags that go sideways and sideways wheel turns over it turn pages;
    // up-and-down ones stay the widget's own.
    void addGestureSource(QWidget *source);

Q_SIGNALS:
    void pageChanged(int page);
    // A member's drag, wheel turn or arrow key came to rest on page (also
    // when it is the page it started on). Turns made from code stay silent.
    void pageSettled(int page);
    // A member's drag has brought page into view, wholly or in part: its
    // content should be in place to slide in with it. Once per page and drag.
    void pageRevealed(int page);

protected:
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginDrag(int globalX);
    void dragTo(int globalX);
    void endDrag(int globalX);
    // Turns by one page for a wheel turn; false when it was no sideways one
    // and sidewaysOnly is set.
    bool turnByWheel(QEvent *event, bool sidewaysOnly);
    void settleOn(int page);
    void stopSlide();

    int m_dragStartX = -1;
    int m_dragStartValue = 0;
    // Pages this drag has brought into view.
    QList<int> m_revealed;
    // A press on a gesture source that has not yet shown its direction.
    QPointer<QWidget> m_sourcePressed;
    QPoint m_sourcePressPos;
    bool m_sourceSideways = false;
    QVariantAnimation *m_slide = nullptr;
    int m_slideTarget = 0;
};
