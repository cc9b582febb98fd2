#pragma once

#include "member/home/KVTMemberServiceCellDelegate.h"
#include "platform/WeakDelegate.h"

#include <QStringList>
#include <QWidget>

class QListView;
class RowListModel;
class KVTMemberCell;

// The row of member-service pictures, scrolled sideways, one item per
// address; a tap reports the item's position to the delegate.
class KVTMemberServiceCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 160;

    explicit KVTMemberServiceCell(QWidget *parent = nullptr);

    void setImgArray(const QStringList &imgArray);
    QStringList imgArray() const { return m_imgArray; }
    void setDelegate(KVTMemberServiceCellDelegate *delegate) { m_delegate.set(delegate); }
    KVTMemberServiceCellDelegate *delegate() const { return m_delegate.get(); }
    QListView *collectionV() const { return m_collectionV; }

    // What a tap on item index does.
    void didSelectItemAtIndex(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_imgArray;
    int m_dragX = 0;
    int m_dragValue = 0;
    QListView *m_collectionV;
    RowListModel *m_items;
    KVTMemberCell *m_cell;
    WeakDelegate<KVTMemberServiceCellDelegate> m_delegate;
};
