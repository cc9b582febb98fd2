/*
 * Builds the exchange-record screen: a 36-pixel column-title bar, a plain list painted by
 * KVTConvertRecordCell, and an empty view over the list. A PagedListController that
 * PagedListBinding ties to getExchangeRecord loads the rows page by page, with pull-to-refresh and
 * load-more, and every appearance refreshes it. The title bar follows the model's row count, so it
 * shows only while there are records.
 */
#include "mall/lists/KVTConvertRecordController.h"

#include "mall/lists/KVTConvertRecordCell.h"
#include "mall/lists/KVTConvertRecordModel.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "ui/ListViews.h"
#include "ui/PagedListBinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace {
// Registers this screen with the "Mine" storyboard under the id "convertRecord".
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("convertRecord"),
                                      [] { return new KVTConvertRecordController; });
} // namespace

KVTConvertRecordController::KVTConvertRecordController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("兑换记录"));
}

RowListModel *KVTConvertRecordController::dataArray() const
{
    return m_list ? m_list->model() : nullptr;
}

void KVTConvertRecordController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_topView = new QWidget(view());
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setFixedHeight(36);
    m_topView->setStyleSheet(QStringLiteral("background: #f1f2f6; color: #999999; font-size: 13px;"));
    auto *top = new QHBoxLayout(m_topView);
    top->setContentsMargins(15, 0, 15, 0);
    top->addWidget(new QLabel(QStringLiteral("商品"), m_topView));
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("消耗积分"), m_topView));
    // Hidden until rows arrive, so an empty list shows only the empty view.
    m_topView->hide();
    layout->addWidget(m_topView);

    m_tableView = ListViews::plainList(view(), Qt::white);
    layout->addWidget(m_tableView);
    // The cell is created on the list view and not kept; nothing here refers to it again.
    new KVTConvertRecordCell(m_tableView);

    m_noRecordView = new EmptyView(view());
    m_noRecordView->setObjectName(QStringLiteral("noRecordView"));
    m_noRecordView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noRecordView->setText(QStringLiteral("您还没有兑换记录哦~"));
    m_noRecordView->overlay(m_tableView);

    m_list = new PagedListController(nullptr, this);
    m_tableView->setModel(m_list->model());
    m_list->setRowParser([](const QJsonArray &items) {
        return RowListModel::wrap(JsonMapper::listFromJson<KVTConvertRecordModel>(items));
    });
    PagedListBinding::bind(this, m_list, QStringLiteral("getExchangeRecord"), kPageSize);
    m_list->setHeader(new PullToRefreshHeader(m_tableView));
    m_list->setFooter(new LoadMoreFooter(m_tableView));
    m_list->setEmptyView(m_noRecordView);
    // The column titles go with the rows.
    RowListModel *rows = m_list->model();
    // Run on reset, insert and removal alike, so any change in the row count updates the bar; the
    // connections are scoped to m_topView's lifetime.
    const auto syncTop = [this, rows] { m_topView->setVisible(rows->rowCount() > 0); };
    connect(rows, &QAbstractItemModel::modelReset, m_topView, syncTop);
    connect(rows, &QAbstractItemModel::rowsInserted, m_topView, syncTop);
    connect(rows, &QAbstractItemModel::rowsRemoved, m_topView, syncTop);
}

void KVTConvertRecordController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    getHeaderConvertRecordData();
}

void KVTConvertRecordController::getHeaderConvertRecordData()
{
    // Refreshes the list; needs viewDidLoad to have created m_list.
    m_list->refresh();
}
