#pragma once

#include "member/card/KVTVipHeaderFooterView.h"
#include "member/card/KVTVipTicketsModel.h"
#include "member/home/PageReload.h"
#include "ui/KVTBaseViewController.h"

class QListView;
class RowListModel;

// Every service ticket of the member, usable, used and expired, one section
// each in answer order; a usable one opens the booking form.
class KVTVipTicketsController : public KVTBaseViewController, public KVTVipHeaderFooterView::Delegate
{
    Q_OBJECT
public:
    static constexpr int kDetailHeight = 92;

    explicit KVTVipTicketsController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTVipTicketsController"); }

    void setMemberNum(const QString &memberNum) { m_memberNum = memberNum; }
    QString memberNum() const { return m_memberNum; }
    const QList<KVTVipTicketsModel> &allType1Gifts() const { return m_allType1Gifts; }

    void btnClickLoadDetail(const KVTVipHeaderFooterView &header) override;
    void btnClickLoadAllTickets(const KVTVipHeaderFooterView &header) override;

    QListView *tableView() const { return m_tableView; }
    RowListModel *rows() const { return m_rows; }

    // The member's gift records (the tickets and the member page's gifts).
    static void sendGiftList(const PageReload::Answered &answered, const PageReload::Failed &failed, QObject *context);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestGiftList();
    void reloadTable();

    QString m_memberNum;
    QList<KVTVipTicketsModel> m_allType1Gifts;
    PageReload m_giftList;
    QListView *m_tableView = nullptr;
    RowListModel *m_rows = nullptr;
};
