#pragma once

#include "ui/KVTBaseViewController.h"

class EmptyView;
class PagedListController;
class QListView;
class RowListModel;

// The points activities as pictures; one opens its page. Asked anew on every
// appearance and on pull-down; a transport failure is silent.
class KVTActivityListController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTActivityListController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTActivityListController"); }

    QListView *tableView() const { return m_tableView; }
    EmptyView *noActivityView() const { return m_noActivityView; }
    RowListModel *dataArray() const;

    void getActiivityListData();
    void noActivityBtnClick();
    void didSelectActivity(int row);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QListView *m_tableView = nullptr;
    EmptyView *m_noActivityView = nullptr;
    PagedListController *m_list = nullptr;
};
