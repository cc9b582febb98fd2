#pragma once

#include "member/gifts/KVTGiftPacketCellDelegate.h"
#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QSet>

class EmptyView;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// The gift packs on offer; a logged-in member receives each once.
class KVTGiftPacketController : public KVTBaseViewController, public KVTGiftPacketCellDelegate
{
    Q_OBJECT
public:
    explicit KVTGiftPacketController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTGiftPacketController"); }

    // Loads the list (the pull-down header's action).
    void reGetData();
    void KVTGiftPacketCell(::KVTGiftPacketCell *cell, const QModelIndex &getBtn, const KVTGiftModel &gift) override;

    QListView *mainTableView() const { return m_mainTableView; }
    RowListModel *dataSource() const { return m_dataSource; }
    EmptyView *noGiftView() const { return m_noGiftView; }
    PullToRefreshHeader *header() const { return m_header; }
    bool isReceiving() const { return m_receiveGuard.isOut(); }

protected:
    void viewDidLoad() override;

private:
    void receive(const KVTGiftModel &gift);
    void showNoGiftViewByRows();

    QListView *m_mainTableView = nullptr;
    RowListModel *m_dataSource = nullptr;
    EmptyView *m_noGiftView = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    int m_listRequest = 0;
    // One receive at a time; the screen stays until it is answered.
    RequestGuard m_receiveGuard{this};
    // Received since the rows were last replaced by a list answer.
    QSet<QString> m_justReceived;
};
