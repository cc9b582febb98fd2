/*
 * Runs the paged message list. A PagedListController fetches pages through sendPage, parses each
 * msgList item into a message row, and drives the empty view, the pull-to-refresh header and the
 * load-more footer. Rows are painted by the message cell, whose edit mode and display time are set
 * from here. In manage mode a tap toggles a row's selection; otherwise it marks an unread message
 * read and pushes the detail page. Marking selected messages read and deleting them both go
 * through a confirmation alert, then the service, and success updates only the affected rows.
 */
#include "content/messages/KVTMessageTableViewController.h"

#include "content/messages/KVTMessageDetailViewController.h"
#include "content/messages/KVTMessageTableViewCell.h"
#include "mall/facade/KVTModelView.h"
#include "platform/EmptyView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QTableView>
#include <QTimer>

namespace {
// Debug lines in this category are off unless it is enabled at debug level.
Q_LOGGING_CATEGORY(lcMessages, "kvt.messages", QtInfoMsg)

Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("MessageTable"),
                                      [] { return new KVTMessageTableViewController; });

// Read once when the file's statics are initialised, not on each failure.
const QString kNetworkError = KVTExtension::networkFailure();
} // namespace

// By default "now" is the current local time and display dates use the system zone.
KVTMessageTableViewController::KVTMessageTableViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
    , m_clock([] { return QDateTime::currentDateTime(); })
    , m_zone(QTimeZone::systemTimeZone())
{
}

// Closes any open confirmation along with the page.
KVTMessageTableViewController::~KVTMessageTableViewController()
{
    dismissAlert();
}

// A null clock falls back to the current time. The repaint makes visible display times use the new
// clock and zone at once.
void KVTMessageTableViewController::setClock(Clock clock, const QTimeZone &zone)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
    m_zone = zone;
    if (isViewLoaded())
        tableView()->viewport()->update();
}

// Null until viewDidLoad has created the paged list.
RowListModel *KVTMessageTableViewController::listArray() const
{
    return m_list ? m_list->model() : nullptr;
}

void KVTMessageTableViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    QTableView *table = tableView();
    // Selection lives in each message's isselect flag, not in the view's selection model.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(KVTMessageTableViewCell::kRowHeight);
    table->setStyleSheet(QStringLiteral("QTableView { background: white; }"));

    m_list = new PagedListController(nullptr, this);
    // Rows are read from data.msgList of each answer.
    m_list->setRowsPath({QStringLiteral("data"), QStringLiteral("msgList")});
    m_list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const QJsonValue &item : items) {
            // Non-object items are skipped rather than turned into empty messages.
            if (item.isObject())
                rows << QVariant::fromValue(KVTMyMessageModel::fromJson(item.toObject()));
        }
        return rows;
    });
    QPointer<KVTMessageTableViewController> self(this);
    // The sender forwards to sendPage only while the page exists; otherwise the completion is
    // never called.
    m_list->setSender([self](int pageIndex, const PagedListController::Completion &done) {
        if (self)
            self->sendPage(pageIndex, done.answered, done.failed);
    });
    table->setModel(m_list->model());
    m_cell = new KVTMessageTableViewCell(table);
    // Display times go through showTime, so they follow the clock and zone set with setClock.
    m_cell->setTimeText([self](const QString &sendtime) { return self ? self->showTime(sendtime) : QString(); });
    connect(m_cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectRow(index.row()); });

    m_emptyView = new EmptyView(view());
    m_emptyView->setObjectName(QStringLiteral("noMessageView"));
    // The picture is centred on the screen width. The 157-wide text starts 5 pixels further left,
    // so its centre also falls at x+73.5.
    const int x = (MainScreen::width() - 147) / 2;
    m_emptyView->setPicture(QStringLiteral("me@2_135"), QRect(x, 125, 147, 92));
    m_emptyView->setText(QStringLiteral("您还没有相关的信息哦~"), QRect(x - 5, 242, 157, 20));
    m_emptyView->overlay(table);
    m_list->setEmptyView(m_emptyView);

    m_header = new PullToRefreshHeader(table);
    m_footer = new LoadMoreFooter(table);
    m_list->setHeader(m_header);
    m_list->setFooter(m_footer);
    // The pulls end manage mode before they ask.
    disconnect(m_header, nullptr, m_list, nullptr);
    disconnect(m_footer, nullptr, m_list, nullptr);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTMessageTableViewController::headRefreshing);
    connect(m_footer, &LoadMoreFooter::loadMoreRequested, this, &KVTMessageTableViewController::footerMore);

    // Refusals show the service's message; transport failures are logged at debug level and show
    // the generic network tip.
    connect(m_list, &PagedListController::refused, this,
            [this](int, const QString &message) { tip(message); });
    connect(m_list, &PagedListController::failed, this, [this](int, const RequestError &error) {
        qCDebug(lcMessages) << "message list failed:" << error.description;
        tip(kNetworkError);
    });
}

QString KVTMessageTableViewController::userIdText()
{
    // Without a member the request still goes out, with an empty user id.
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    // A null id becomes an explicit empty string.
    return uid.isNull() ? QStringLiteral("") : uid;
}

void KVTMessageTableViewController::sendPage(int pageIndex, const std::function<void(const QJsonObject &)> &answered,
                                             const std::function<void(const RequestError &)> &failed)
{
    // Shown once the page has its size: the first page is asked for while
    // the page is still being built.
    if (KVTUserModel::sharedUserModel()->uid().isEmpty())
        QTimer::singleShot(0, this, [this] { tip(QStringLiteral("您没有登陆，请先登录")); });
    // The page number is sent as text. The answer goes unchanged to the paged list's completion,
    // and failures go straight to its failed handler.
    KVTModelView::getReadAllMessageWithUserId(
        userIdText(), m_mesType, QString::number(pageIndex),
        [answered](const QJsonObject &answer) {
            qCDebug(lcMessages) << "message list answered";
            answered(answer);
        },
        failed, this);
}

// view() is called for its effect before m_list is used. A refresh starts only when the list has
// no rows and no request is running, so repeated calls while loading or after data has arrived do
// nothing.
void KVTMessageTableViewController::refreshData()
{
    view();
    if (listArray()->isEmpty() && !m_list->isBusy())
        headRefreshing();
}

// Reached from the pull header and from refreshData; the optional manage block runs first.
void KVTMessageTableViewController::headRefreshing()
{
    view();
    if (m_manageBlock)
        m_manageBlock();
    m_list->refresh();
}

void KVTMessageTableViewController::footerMore()
{
    view();
    if (m_manageBlock)
        m_manageBlock();
    m_list->loadMore();
}

// Switches only the flag and the painted ticks; selections made earlier stay in the rows.
void KVTMessageTableViewController::editing(bool editing)
{
    view();
    m_isEdit = editing;
    m_cell->setEditing(editing);
}

// Each row is rewritten with isselect set, and the change block is told once at the end.
void KVTMessageTableViewController::allSelect()
{
    view();
    RowListModel *rows = listArray();
    for (int i = 0; i < rows->rowCount(); ++i) {
        auto m = rows->rowAs<KVTMyMessageModel>(i);
        m.isselect = true;
        rows->replaceRow(i, QVariant::fromValue(m));
    }
    changeButtonStatus();
}

void KVTMessageTableViewController::cancelAllSelect()
{
    view();
    RowListModel *rows = listArray();
    for (int i = 0; i < rows->rowCount(); ++i) {
        auto m = rows->rowAs<KVTMyMessageModel>(i);
        m.isselect = false;
        rows->replaceRow(i, QVariant::fromValue(m));
    }
    changeButtonStatus();
}

// Returns an empty list before the paged list exists, otherwise the selected messages in row
// order.
QList<KVTMyMessageModel> KVTMessageTableViewController::selectedMessages() const
{
    QList<KVTMyMessageModel> selected;
    if (!listArray())
        return selected;
    for (const QVariant &row : listArray()->rows()) {
        const auto m = row.value<KVTMyMessageModel>();
        if (m.isselect)
            selected << m;
    }
    return selected;
}

// With two selected messages of which one is unread, the block gets (true, true); with nothing
// selected it gets (false, false).
void KVTMessageTableViewController::changeButtonStatus()
{
    const QList<KVTMyMessageModel> selected = selectedMessages();
    bool unread = false;
    for (const KVTMyMessageModel &m : selected)
        unread = unread || m.isUnread();
    if (m_changeBlock)
        m_changeBlock(unread, !selected.isEmpty());
}

void KVTMessageTableViewController::didSelectRow(int row)
{
    RowListModel *rows = listArray();
    // Rows outside the list are ignored.
    if (row < 0 || row >= rows->rowCount())
        return;
    auto m = rows->rowAs<KVTMyMessageModel>(row);
    if (m_isEdit) {
        m.isselect = !m.isselect;
        rows->replaceRow(row, QVariant::fromValue(m));
    } else {
        // Opening an unread message marks it read with fromBar false, so the bar's busy guard does
        // not apply, and the detail opens without waiting for the answer.
        if (m.isUnread())
            markMessages({m}, false);
        // If instantiation fails or there is no navigation container, nothing is pushed and any
        // instantiated page is deleted.
        auto *detail = qobject_cast<KVTMessageDetailViewController *>(
            Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("messageDetail")));
        NavigationContainer *nav = navigationController();
        if (detail && nav) {
            detail->setMessageModel(m);
            detail->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(detail, true);
        } else {
            delete detail;
        }
    }
    changeButtonStatus();
}

// Messages without an id are skipped, so ids 7, empty and 9 give "7,9". With no ids the result is
// empty, which callers treat as nothing selected.
QString KVTMessageTableViewController::mesIdsOf(const QList<KVTMyMessageModel> &messages)
{
    QStringList ids;
    for (const KVTMyMessageModel &m : messages) {
        if (!m.message_id.isEmpty())
            ids << m.message_id;
    }
    return ids.join(QLatin1Char(','));
}

void KVTMessageTableViewController::holdAlert(STAlertView *alert)
{
    // The next confirmation replaces the last; later, as its handler may be running.
    if (m_alertView && m_alertView != alert)
        m_alertView->deleteLater();
    m_alertView = alert;
    // Parenting to the page deletes the alert with the page if it is still open.
    if (alert)
        alert->setParent(this);
}

void KVTMessageTableViewController::dismissAlert()
{
    if (m_alertView)
        delete m_alertView.data(); // closes it unanswered
}

// Leaving the page closes any open confirmation unanswered.
void KVTMessageTableViewController::viewWillDisappear(bool animated)
{
    KVTBaseTableViewController::viewWillDisappear(animated);
    dismissAlert();
}

// The handler is stored before the check, so it is replaced even when nothing is selected. The
// confirmation's OK reads the selection again at that moment rather than using the one seen here.
void KVTMessageTableViewController::cancelMark(std::function<void()> handler)
{
    m_block = std::move(handler);
    if (selectedMessages().isEmpty()) {
        tip(QStringLiteral("请选择要标为已读的消息"));
        return;
    }
    QPointer<KVTMessageTableViewController> self(this);
    holdAlert(new STAlertView(QStringLiteral("确定要标记为已读吗？"), QString(), QStringLiteral("取消"),
                              QStringLiteral("确定"), [] {},
                              [self] {
                                  if (self)
                                      self->markMessages(self->selectedMessages(), true);
                              }));
}

// fromBar marks a request from the manage bar. Only one such request runs at a time, and another
// is dropped while one is pending.
void KVTMessageTableViewController::markMessages(const QList<KVTMyMessageModel> &messages, bool fromBar)
{
    if (fromBar && m_markBusy)
        return;
    const QString mesIds = mesIdsOf(messages);
    // Empty when none of the messages has an id.
    if (mesIds.isEmpty()) {
        tip(QStringLiteral("请选择要标记为已读的消息"));
        return;
    }
    // Ids are kept so the answer updates those rows by id, wherever they sit if the list changed
    // in the meantime.
    QSet<QString> marked;
    for (const KVTMyMessageModel &m : messages)
        marked.insert(m.message_id);
    if (fromBar)
        m_markBusy = true;
    QPointer<KVTMessageTableViewController> self(this);
    KVTModelView::getmarkMoreRead(
        userIdText(), mesIds, m_mesType,
        [self, marked, fromBar](const QJsonObject &answer) {
            if (!self)
                return;
            if (fromBar)
                self->m_markBusy = false;
            if (KVTExtension::errorCode(answer) != 0) {
                self->tip(KVTExtension::errorMessage(answer));
                return;
            }
            RowListModel *rows = self->listArray();
            for (int i = 0; i < rows->rowCount(); ++i) {
                auto m = rows->rowAs<KVTMyMessageModel>(i);
                // Rows already at status 1 are left alone, so only real changes are written back.
                if (marked.contains(m.message_id) && m.status != QLatin1String("1")) {
                    m.status = QStringLiteral("1");
                    rows->replaceRow(i, QVariant::fromValue(m));
                }
            }
            self->changeButtonStatus();
        },
        [self, fromBar](const RequestError &) {
            if (!self)
                return;
            if (fromBar)
                self->m_markBusy = false;
            self->tip(kNetworkError);
        },
        this);
}

// Unlike cancelMark, this checks ids rather than selection alone, so selected rows without ids
// count as nothing selected.
void KVTMessageTableViewController::deleteMessage(std::function<void()> handler)
{
    m_block = std::move(handler);
    if (mesIdsOf(selectedMessages()).isEmpty()) {
        tip(QStringLiteral("请选择要删除的消息"));
        return;
    }
    QPointer<KVTMessageTableViewController> self(this);
    holdAlert(new STAlertView(QStringLiteral("确定要删除吗？"), QString(), QStringLiteral("取消"),
                              QStringLiteral("确定"), [] {},
                              [self] {
                                  if (self)
                                      self->deleteSelected();
                              }));
}

// Runs from the confirmation; m_actionBusy drops a second delete while one is pending.
void KVTMessageTableViewController::deleteSelected()
{
    if (m_actionBusy)
        return;
    const QList<KVTMyMessageModel> selected = selectedMessages();
    const QString mesIds = mesIdsOf(selected);
    if (mesIds.isEmpty()) {
        tip(QStringLiteral("请选择要删除的消息"));
        return;
    }
    QSet<QString> deleted;
    for (const KVTMyMessageModel &m : selected) {
        if (!m.message_id.isEmpty())
            deleted.insert(m.message_id);
    }
    m_actionBusy = true;
    QPointer<KVTMessageTableViewController> self(this);
    KVTModelView::getDeleteMes(
        userIdText(), mesIds, m_mesType,
        [self, deleted](const QJsonObject &answer) {
            if (!self)
                return;
            self->m_actionBusy = false;
            if (KVTExtension::errorCode(answer) != 0) {
                self->tip(KVTExtension::errorMessage(answer));
                return;
            }
            self->tip(QStringLiteral("删除成功"));
            RowListModel *rows = self->listArray();
            // Rows are removed from the end, so lower indexes stay valid as rows go.
            for (int i = rows->rowCount() - 1; i >= 0; --i) {
                if (deleted.contains(rows->rowAs<KVTMyMessageModel>(i).message_id))
                    rows->removeRowAt(i);
            }
            // The handler from deleteMessage runs after the rows are gone, and self is checked
            // again afterwards because the handler may end the page.
            if (self->m_block)
                self->m_block();
            if (self)
                self->changeButtonStatus();
        },
        [self](const RequestError &) {
            if (!self)
                return;
            self->m_actionBusy = false;
            self->tip(kNetworkError);
        },
        this);
}

// Toasts go on the parent screen's view when the list is embedded in another page. They go on the
// list's own view when the parent is a navigation container or there is none.
QWidget *KVTMessageTableViewController::toastHost()
{
    Screen *page = parentScreen();
    if (page && !qobject_cast<NavigationContainer *>(page))
        return page->view();
    return view();
}

void KVTMessageTableViewController::tip(const QString &text)
{
    Toast::show(toastHost(), text, Toast::Position::Center);
}

QString KVTMessageTableViewController::showTime(const QString &sendtime) const
{
    return getShowTime(sendtime, m_clock(), m_zone);
}

// Today's messages show HH:mm. The day before, within the same year and month, shows 昨天, and
// anything else shows MM/dd. A message from the 14th read on the 15th gives 昨天, one from the 13th
// gives its MM/dd, and an unreadable send time gives an empty string.
QString KVTMessageTableViewController::getShowTime(const QString &sendtime, const QDateTime &now,
                                                   const QTimeZone &zone)
{
    QDate date;
    QTime time;
    if (!KVTMyMessageModel::readSendtime(sendtime, &date, &time))
        return QString();
    // Today is taken in the given zone, while the send date is compared as read, with no zone
    // conversion.
    const QDate today = now.toTimeZone(zone).date();
    if (date == today)
        return time.toString(QStringLiteral("HH:mm"));
    // "Yesterday" only within the same month: on the 1st the last day of
    // the month before shows its date.
    if (date.year() == today.year() && date.month() == today.month() && today.day() - date.day() == 1)
        return QStringLiteral("昨天");
    return date.toString(QStringLiteral("MM/dd"));
}
