/*
 * Declares the favourites screen; its list view, empty view and list controller are null until
 * viewDidLoad builds them, and the accessors hand them out as they are.
 */
#pragma once

#include "ui/KVTBaseViewController.h"

class EmptyView;
class PagedListController;
class QListView;
class RowListModel;

// The member's favourite goods, fifty a page; every appearance starts again
// at page 1. A favourite opens its product.
class KVTCareGoodsController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit KVTCareGoodsController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTCareGoodsController"); }

    QListView *tableView() const { return m_tableView; }
    EmptyView *noCareGoodsView() const { return m_noCareGoodsView; }
    PagedListController *list() const { return m_list; }
    RowListModel *dataArray() const;

    // Starts the list again from page 1; it dereferences m_list, so call it only after
    // viewDidLoad.
    void getHeaderCareGoodsData();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QListView *m_tableView = nullptr;
    EmptyView *m_noCareGoodsView = nullptr;
    PagedListController *m_list = nullptr;
};
