/*
 * Shows one news type's list through a PagedListController, which owns the model and drives the
 * pull-to-refresh header, the load-more footer and the empty view; this controller supplies the
 * request, the row parser and the row key. viewDidLoad wires all of these and then asks for the
 * first page through NetWork, while footerNetWork asks for the next page. Refusals and failures
 * reach the user as toasts through showTipMessageWithStr, which depends on the ToastGate opened in
 * viewDidLoad. A tapped row opens its article's url.
 */
#include "content/news/KVTNewsTableViewController.h"

#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTNewsDetialXibCell.h"
#include "ui/LinkOpener.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QTableView>

namespace {
// Read once, when this file's statics are initialised.
const QString kNetworkFailure = KVTExtension::networkFailure();
const QString kNoType = QStringLiteral("暂时无法获取该类资讯");
} // namespace

KVTNewsTableViewController::KVTNewsTableViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
{
}

RowListModel *KVTNewsTableViewController::dataSource() const
{
    return m_list ? m_list->model() : nullptr;
}

void KVTNewsTableViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();

    QTableView *table = tableView();
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(KVTNewsDetialXibCell::kRowHeight);

    // Parented to this controller, which therefore owns the model the table shows.
    m_list = new PagedListController(nullptr, this);
    table->setModel(m_list->model());
    m_cell = new KVTNewsDetialXibCell(table);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) { didSelectRow(index.row()); });

    m_noNewsView = new EmptyView(view());
    m_noNewsView->setObjectName(QStringLiteral("noNewsView"));
    // The picture and the text share one 150-wide column centred on the screen, so on a 375-wide
    // screen x is 112; the text starts 110 below the picture's top, 10 under its 100-high box.
    const int x = (MainScreen::width() - 150) / 2;
    m_noNewsView->setPicture(QStringLiteral("me@2_135"), QRect(x, 150, 150, 100));
    m_noNewsView->setText(QStringLiteral("正在努力更新中..."), QRect(x, 150 + 110, 150, 14), QColor(173, 182, 186), 14);
    m_noNewsView->overlay(table);
    m_noNewsView->hide();

    m_list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const KVTNewsModel &news : JsonMapper::listFromJson<KVTNewsModel>(items))
            rows << QVariant::fromValue(news);
        return rows;
    });
    // The first page is 30 long and the next ones 20, so items 21 to 30
    // come again with page 2: an item already listed is dropped.
    m_list->setRowKey([](const QVariant &row) { return row.value<KVTNewsModel>().Id; });
    // Held as a QPointer, so a page request that comes after the controller is gone does nothing.
    QPointer<KVTNewsTableViewController> self(this);
    m_list->setSender([self](int pageIndex, const PagedListController::Completion &done) {
        if (!self)
            return;
        // A missing type is answered at once with error code -1 and kNoType, and no request goes
        // out.
        if (self->m_type.isNull()) {
            // Without its type the request would go out cut short.
            done.answered(QJsonObject{{QStringLiteral("errorCode"), -1},
                                      {QStringLiteral("errorMessage"), kNoType}});
            return;
        }
        FormParameters form;
        form.add(QStringLiteral("type"), self->m_type)
            .add(QStringLiteral("pageIndex"), QString::number(pageIndex))
            .add(QStringLiteral("pageSize"), QString::number(pageIndex == 1 ? kFirstPageSize : kPageSize));
        // The list's own answered and failed callbacks go straight to the session, with this
        // controller as their context.
        KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("newsList")), form,
                                               done.answered, done.failed, self);
    });
    m_header = new PullToRefreshHeader(table);
    m_footer = new LoadMoreFooter(table);
    m_list->setHeader(m_header);
    m_list->setFooter(m_footer);
    m_list->setEmptyView(m_noNewsView);
    connect(m_list, &PagedListController::refused, this,
            [this](int, const QString &message) { showTipMessageWithStr(message); });
    connect(m_list, &PagedListController::failed, this,
            [this](int, const RequestError &) { showTipMessageWithStr(kNetworkFailure); });

    // Opened before the first request, so errors from that first page can already show a toast.
    m_toastGate.setOpen(true);
    NetWork();
}

void KVTNewsTableViewController::NetWork()
{
    m_list->refresh();
}

void KVTNewsTableViewController::footerNetWork()
{
    m_list->loadMore();
}

void KVTNewsTableViewController::showTipMessageWithStr(const QString &text)
{
    if (!m_toastGate.isOpen())
        return;
    QWidget *where = AppWindow::keyWindow();
    // Falls back to this view's own window when there is no key window.
    if (!where)
        where = view()->window();
    m_toastGate.show(where, text);
}

void KVTNewsTableViewController::didSelectRow(int row)
{
    // Ignores a row that is no longer in the model.
    if (!m_list || row < 0 || row >= m_list->model()->rowCount())
        return;
    const KVTNewsModel news = m_list->model()->rowAs<KVTNewsModel>(row);
    LinkOpener::openWebPage(this, news.url, news.newsType);
}
