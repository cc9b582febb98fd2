#include "member/home/KVTMemberServiceCell.h"

#include "member/home/KVTMemberCell.h"
#include "platform/RowListModel.h"

#include <QListView>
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
    m_collectionV->setStyleSheet(QStringLiteral("QListView { background: white; }"));
    m_collectionV->setModel(m_items);
    layout->addWidget(m_collectionV);
    m_cell = new KVTMemberCell(m_collectionV);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectItemAtIndex(index.row()); });
}

void KVTMemberServiceCell::setImgArray(const QStringList &imgArray)
{
    m_imgArray = imgArray;
    QVariantList rows;
    for (const QString &url : imgArray)
        rows << url;
    m_items->setRows(rows);
}

void KVTMemberServiceCell::didSelectItemAtIndex(int index)
{
    if (index < 0 || index >= m_imgArray.size())
        return;
    if (KVTMemberServiceCellDelegate *delegate = m_delegate.get())
        delegate->MemberServiceCellDidSelectItemAtIndex(this, index);
}
