#pragma once

#include "mall/orders/KVTMineOrderCell.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

class EmptyView;
class LoadMoreFooter;
class PagedListController;
class PullToRefreshHeader;
class QListView;
class RowListModel;

// The member's exchange orders, fifty a page, newest pages appended; every
// appearance starts again at page 1.
class KVTMineOrdersController : public KVTBaseViewController, public KVTMineOrderCellDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit KVTMineOrdersController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTMineOrdersController"); }

    QListView *tableView() const { return m_tableView; }
    EmptyView *noOrderView() const { return m_noOrderView; }
    PagedListController *list() const { return m_list; }
    RowListModel *dataArray() const;

    void getHeaderOrderListData();
    void getFooterOrderListData();
    // Back to the mall: a new tab shell on the points-mall tab.
    void toAddOrder();

    void btnClickCheckLogisticsDetail(const KVTMyOderModel &model) override;
    void btnProductDetailClick(const KVTMyOderModel &model) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QListView *m_tableView = nullptr;
    EmptyView *m_noOrderView = nullptr;
    PagedListController *m_list = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    LoadMoreFooter *m_footer = nullptr;
};
