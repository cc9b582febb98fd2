#include "platform/PagingScrollArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

PagingScrollArea::PagingScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

int PagingScrollArea::pageCount() const
{
    const int w = viewport()->width();
    return w > 0 && widget() ? qMax(1, (widget()->width() + w / 2) / w) : 0;
}

int PagingScrollArea::currentPage() const
{
    const int w = viewport()->width();
    return w > 0 ? (horizontalScrollBar()->value() + w / 2) / w : 0;
}

void PagingScrollArea::setCurrentPage(int page)
{
    page = qBound(0, page, qMax(0, pageCount() - 1));
    const int before = currentPage();
    horizontalScrollBar()->setValue(page * viewport()->width());
    if (page != before)
        Q_EMIT pageChanged(page);
}

bool PagingScrollArea::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_dragStartX = int(e->position().x());
        m_dragStartValue = horizontalScrollBar()->value();
        break;
    }
    case QEvent::MouseMove:
        if (m_dragStartX >= 0) {
            auto *e = static_cast<QMouseEvent *>(event);
            horizontalScrollBar()->setValue(m_dragStartValue - (int(e->position().x()) - m_dragStartX));
        }
        break;
    case QEvent::MouseButtonRelease: {
        if (m_dragStartX < 0)
            break;
        auto *e = static_cast<QMouseEvent *>(event);
        const int moved = int(e->position().x()) - m_dragStartX;
        const int startPage = m_dragStartValue / qMax(1, viewport()->width());
        m_dragStartX = -1;
        // A short flick is enough to turn the page.
        if (moved < -40)
            setCurrentPage(startPage + 1);
        else if (moved > 40)
            setCurrentPage(startPage - 1);
        else
            setCurrentPage(startPage);
        break;
    }
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        const QPoint d = e->angleDelta();
        const int delta = qAbs(d.x()) > qAbs(d.y()) ? d.x() : d.y();
        if (delta != 0)
            setCurrentPage(currentPage() + (delta < 0 ? 1 : -1));
        return true;
    }
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

void PagingScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Right)
        setCurrentPage(currentPage() + 1);
    else if (event->key() == Qt::Key_Left)
        setCurrentPage(currentPage() - 1);
    else
        QScrollArea::keyPressEvent(event);
}
