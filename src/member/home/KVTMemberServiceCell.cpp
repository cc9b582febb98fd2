/*
 * Shows the member-service picture addresses as one sideways row in a frameless list with no
 * scroll bars, painted by KVTMemberCell. An event filter on the list's viewport turns sideways
 * wheel turns and left-button drags into horizontal scrolling. Vertical wheel turns are left for
 * the page around the row. Taps come back from the painter as rows, and didSelectItemAtIndex
 * bounds-checks each one and hands it to the delegate.
 */
#include "member/home/KVTMemberServiceCell.h"

#include "member/home/KVTMemberCell.h"
#include "platform/RowListModel.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QVBoxLayout>

KVTMemberServiceCell::KVTMemberServiceCell(QWidget *parent)
    : QWidget(parent)
    , m_collectionV(new QListView(this))
    , m_items(new RowListModel(this))
{
    setObjectName(QStringLiteral("memberServiceCell"));
    setFixedHeight(kHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_collectionV->setObjectName(QStringLiteral("collectionV"));
    m_collectionV->setFlow(QListView::LeftToRight);
    m_collectionV->setWrapping(false);
    m_collectionV->setFrameShape(QFrame::NoFrame);
    m_collectionV->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_collectionV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionV->setSelectionMode(QAbstractItemView::NoSelection);
    m_collectionV->setFocusPolicy(Qt::NoFocus);
    QPalette white = m_collectionV->palette();
    white.setColor(QPalette::Base, Qt::white);
    m_collectionV->setPalette(white);
    m_collectionV->setModel(m_items);
    layout->addWidget(m_collectionV);
    // The painter reports taps as rowTapped, which the connect below routes to
    // didSelectItemAtIndex.
    m_cell = new KVTMemberCell(m_collectionV);
    // Filtering the viewport catches its mouse and wheel events before the viewport handles them
    // itself.
    m_collectionV->viewport()->installEventFilter(this);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectItemAtIndex(index.row()); });
}

bool KVTMemberServiceCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_collectionV->viewport())
        return false;
    QScrollBar *bar = m_collectionV->horizontalScrollBar();
    switch (event->type()) {
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        const QPoint d = e->angleDelta();
        // Only a mostly sideways turn scrolls the row, by half its delta: an x delta of 120 moves
        // the bar back by 60.
        if (qAbs(d.x()) > qAbs(d.y())) {
            bar->setValue(bar->value() - d.x() / 2);
            return true;
        }
        // Up and down belongs to the page around the row.
        e->ignore();
        return true;
    }
    case QEvent::MouseButtonPress:
        // Remembers where the press began and the scroll at that moment. Returning false lets the
        // press still reach the list, where taps are handled.
        m_dragX = int(static_cast<QMouseEvent *>(event)->position().x());
        m_dragValue = bar->value();
        return false;
    case QEvent::MouseMove:
        // The row follows a drag sideways, as on the phone.
        if (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)
            bar->setValue(m_dragValue - (int(static_cast<QMouseEvent *>(event)->position().x()) - m_dragX));
        return false;
    default:
        return false;
    }
}

void KVTMemberServiceCell::setImgArray(const QStringList &imgArray)
{
    // The addresses are also kept here so didSelectItemAtIndex can bound the index by them; each
    // one becomes one model row.
    m_imgArray = imgArray;
    QVariantList rows;
    for (const QString &url : imgArray)
        rows << url;
    m_items->setRows(rows);
}

void KVTMemberServiceCell::didSelectItemAtIndex(int index)
{
    // An index outside the list last handed in is dropped, as is a tap while no delegate is set.
    if (index < 0 || index >= m_imgArray.size())
        return;
    if (KVTMemberServiceCellDelegate *delegate = m_delegate.get())
        delegate->MemberServiceCellDidSelectItemAtIndex(this, index);
}
