#pragma once

#include "platform/ToastGate.h"
#include "ui/KVTBaseTableViewController.h"
#include "ui/KVTNewsModel.h"

#include <QPointer>

class EmptyView;
class KVTNewsDetialXibCell;
class LoadMoreFooter;
class PagedListController;
class PullToRefreshHeader;
class RowListModel;

// The news of one type, thirty on the first page and twenty on each page
// after it; an item already listed is not listed again. A row opens its
// article. The first page is asked for when the view loads.
class KVTNewsTableViewController : public KVTBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kFirstPageSize = 30;
    static constexpr int kPageSize = 20;

    explicit KVTNewsTableViewController(QObject *parent = nullptr);

    QString type() const { return m_type; }
    // Before the view loads; a null text is no type: nothing is asked for.
    void setType(const QString &type) { m_type = type; }

    PagedListController *list() const { return m_list; }
    RowListModel *dataSource() const;
    EmptyView *noNewsView() const { return m_noNewsView; }
    PullToRefreshHeader *refreshHeader() const { return m_header; }
    LoadMoreFooter *loadMoreFooter() const { return m_footer; }
    bool isShowToast() const { return m_toastGate.isOpen(); }

    void NetWork();
    void footerNetWork();
    // A two-second toast in the middle of the window; a text asked for
    // while this list's toast is up is dropped.
    void showTipMessageWithStr(const QString &text);
    // The article of row in the web page.
    void didSelectRow(int row);

protected:
    void viewDidLoad() override;

private:
    QString m_type;
    PagedListController *m_list = nullptr;
    KVTNewsDetialXibCell *m_cell = nullptr;
    EmptyView *m_noNewsView = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    LoadMoreFooter *m_footer = nullptr;
    ToastGate m_toastGate;
};
