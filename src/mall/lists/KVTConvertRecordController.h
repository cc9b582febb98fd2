/*
 * A screen on KVTBaseViewController that holds a list view, an empty-state view, a top strip and a
 * PagedListController. The accessors hand these out, and dataArray gives the list's row model. All
 * four widget pointers start as null, and the accessors return null until viewDidLoad sets them.
 */
#pragma once

#include "ui/KVTBaseViewController.h"

class EmptyView;
class PagedListController;
class QListView;
class RowListModel;

// What the member has exchanged, fifty a page; every appearance starts again
// at page 1. A record opens nothing.
class KVTConvertRecordController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    explicit KVTConvertRecordController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTConvertRecordController"); }

    QListView *tableView() const { return m_tableView; }
    EmptyView *noRecordView() const { return m_noRecordView; }
    QWidget *topView() const { return m_topView; }
    PagedListController *list() const { return m_list; }
    RowListModel *dataArray() const;

    void getHeaderConvertRecordData();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QListView *m_tableView = nullptr;
    EmptyView *m_noRecordView = nullptr;
    QWidget *m_topView = nullptr;
    PagedListController *m_list = nullptr;
};
