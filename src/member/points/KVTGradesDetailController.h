#pragma once

#include "ui/KVTBaseViewController.h"

#include <QFrame>
#include <QPointer>
#include <QPropertyAnimation>

class EmptyView;
class PagedListController;
class QFrame;
class QListView;
class QPushButton;
class QSortFilterProxyModel;
class RowListModel;

// The member's points ledger, fifty entries a page, seen through four
// filters (all, income, spending, deduction) over the entries loaded so far:
// a filter asks the service nothing. Every appearance returns to "all" and
// page 1.
class KVTGradesDetailController : public KVTBaseViewController
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    // Tags of the filter buttons, from "all".
    static constexpr int kFirstTag = 2000;

    explicit KVTGradesDetailController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTGradesDetailController"); }

    // The kind a filter shows: 0 all, 1 "收入", 2 "支出", 3 "扣减".
    static QString kindOfMark(int mark);

    int mark() const { return m_mark; }
    QListView *tableView() const { return m_tableView; }
    PagedListController *list() const { return m_list; }
    // Every entry loaded, in answer order.
    RowListModel *totalDataArray() const;
    // What the chosen filter shows.
    QSortFilterProxyModel *shownRows() const { return m_filter; }
    QPushButton *filterButton(int mark) const { return m_buttons.value(mark); }
    QFrame *pinkLine() const { return m_pinkLine; }

    void gradesBtnClick(int tag);
    void getHeaderGradesDetaiData();
    void getFooterGradesDetailData();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void placePinkLine(bool animated);

    QListView *m_tableView = nullptr;
    PagedListController *m_list = nullptr;
    QSortFilterProxyModel *m_filter = nullptr;
    QList<QPushButton *> m_buttons;
    // Guarded: the bar still gets events while its children go.
    QPointer<QFrame> m_pinkLine;
    QPointer<QPropertyAnimation> m_pinkMove;
    int m_mark = 0;
};
