/*
 * Shows the points activities as a list of pictures that is fetched again in full each time the
 * page is about to appear. An empty view offers a way back to the mall. A PagedListController
 * drives the list: it calls the sender to post the request, takes rows from data.rollImageList as
 * KVTBanner values, and reports busy changes and refusals, which this page turns into hiding the
 * progress overlay and a toast. A tapped row opens the activity's web page.
 */
#include "member/points/KVTActivityListController.h"

#include "mall/facade/KVTModelView.h"
#include "member/points/KVTActivityListCell.h"
#include "platform/EmptyView.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBanner.h"
#include "ui/LinkOpener.h"
#include "ui/ListViews.h"
#include "ui/ShellHooks.h"

#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Registers the factory under "Mine" and "activityList" for Storyboard lookups.
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("activityList"),
                                             [] { return new KVTActivityListController; });
} // namespace

KVTActivityListController::KVTActivityListController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("积分活动"));
}

RowListModel *KVTActivityListController::dataArray() const
{
    // Null until viewDidLoad has created the list controller.
    return m_list ? m_list->model() : nullptr;
}

void KVTActivityListController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = ListViews::plainList(view(), QColor(241, 242, 246));
    layout->addWidget(m_tableView);
    auto *cell = new KVTActivityListCell(m_tableView);
    // Taps come from the painting delegate's rowTapped rather than from the view's own signals.
    connect(cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectActivity(index.row()); });

    m_noActivityView = new EmptyView(view());
    m_noActivityView->setObjectName(QStringLiteral("noActivityView"));
    m_noActivityView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noActivityView->setText(QStringLiteral("暂无积分活动"));
    // The empty view overlays the list, and the list controller shows it when there are no rows.
    m_noActivityView->overlay(m_tableView);
    auto *toMall = new QPushButton(QStringLiteral("去逛逛"), m_noActivityView);
    toMall->setObjectName(QStringLiteral("noActivityBtn"));
    toMall->setStyleSheet(QStringLiteral("QPushButton { background: #ff782f; color: white; border: none;"
                                         " border-radius: 16px; font-size: 15px; padding: 6px 24px; }"));
    toMall->adjustSize();
    m_noActivityView->setAccessory(toMall);
    connect(toMall, &QPushButton::clicked, this, &KVTActivityListController::noActivityBtnClick);

    // One page, the whole list: refreshed only.
    m_list = new PagedListController(nullptr, this);
    m_tableView->setModel(m_list->model());
    // The rows are read from the answer's data.rollImageList array.
    m_list->setRowsPath({QStringLiteral("data"), QStringLiteral("rollImageList")});
    m_list->setRowParser(
        [](const QJsonArray &items) { return RowListModel::wrap(JsonMapper::listFromJson<KVTBanner>(items)); });
    QPointer<KVTActivityListController> self(this);
    // The page number is ignored because the whole list comes in one page. The overlay shown here
    // is hidden when busyChanged reports false.
    m_list->setSender([self](int, const PagedListController::Completion &done) {
        // The request is skipped when the page no longer exists.
        if (!self)
            return;
        self->showProgressOverlay();
        FormParameters form;
        form.add(QStringLiteral("phoneModel"), KVTModelView::phoneModel());
        KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("pointActivityPage")),
                                               form, done.answered, done.failed, self);
    });
    m_list->setHeader(new PullToRefreshHeader(m_tableView));
    m_list->setEmptyView(m_noActivityView);
    connect(m_list, &PagedListController::busyChanged, this, [this](bool busy) {
        if (!busy)
            hideProgressOverlay();
    });
    // A refusal's message becomes a toast; its code is ignored.
    connect(m_list, &PagedListController::refused, this,
            [this](int, const QString &message) { makeToastTip(message); });
}

void KVTActivityListController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Refreshed on each appearance, so the list is refetched every time the page returns.
    getActiivityListData();
}

void KVTActivityListController::getActiivityListData()
{
    m_list->refresh();
}

void KVTActivityListController::noActivityBtnClick()
{
    // Leaves this page for the mall, in the window that holds it.
    ShellHooks::backToMall(window());
}

void KVTActivityListController::didSelectActivity(int row)
{
    // Out-of-range rows open nothing.
    if (row < 0 || row >= m_list->model()->rowCount())
        return;
    // The picture's product plays no part here: its page opens.
    const auto activity = m_list->model()->rowAs<KVTBanner>(row);
    LinkOpener::openWebPage(this, activity.linkUrl, activity.title);
}
