#pragma once

#include "content/messages/KVTMyMessageModel.h"
#include "platform/RequestError.h"
#include "ui/KVTBaseTableViewController.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTimeZone>
#include <functional>

class EmptyView;
class KVTMessageTableViewCell;
class LoadMoreFooter;
class PagedListController;
class PullToRefreshHeader;
class RowListModel;
#include "ui/STAlertView.h"

// One list of the member's messages, of one message type, paged ten at a
// time. Tapping a message reads it; in manage mode taps select messages to
// mark read or delete. Loads nothing until the page first shows it.
class KVTMessageTableViewController : public KVTBaseTableViewController
{
    Q_OBJECT
public:
    // (a selected message is unread, any message is selected)
    using ChangeBlock = std::function<void(bool unreadSelected, bool anySelected)>;
    using ManageBlock = std::function<void()>;
    using Clock = std::function<QDateTime()>;

    explicit KVTMessageTableViewController(QObject *parent = nullptr);
    ~KVTMessageTableViewController() override;

    QString mesType() const { return m_mesType; }
    void setMesType(const QString &mesType) { m_mesType = mesType; }
    void setChangeBlock(ChangeBlock block) { m_changeBlock = std::move(block); }
    void setManageBlock(ManageBlock block) { m_manageBlock = std::move(block); }

    // The first page, unless the list holds messages or one is on its way.
    void refreshData();
    // Pull-down: page 1, replacing the rows once it arrives.
    void headRefreshing();
    // Pull-up: the next page, appended.
    void footerMore();

    void editing(bool editing);
    bool isEdit() const { return m_isEdit; }
    void allSelect();
    void cancelAllSelect();
    // Reports the selection through the change block.
    void changeButtonStatus();
    // Mark the selected messages read / delete them, each after a
    // confirmation; the handler runs after a successful delete.
    void cancelMark(std::function<void()> handler);
    void deleteMessage(std::function<void()> handler);
    // Closes a confirmation that is up as if "取消" had been pressed.
    void dismissAlert();
    STAlertView *alertView() const { return m_alertView; }

    // A tap on a row: selects in manage mode, else reads the message.
    void didSelectRow(int row);

    RowListModel *listArray() const;
    PagedListController *list() const { return m_list; }
    EmptyView *emptyView() const { return m_emptyView; }
    QList<KVTMyMessageModel> selectedMessages() const;

    // The list's time as the row shows it: "HH:mm" today, "昨天" the day
    // before within the same month, otherwise "MM/dd"; empty when the send
    // time cannot be read.
    static QString getShowTime(const QString &sendtime, const QDateTime &now, const QTimeZone &zone);
    // The ids of the messages, comma-separated; messages without an id
    // are left out, so an empty text means there is nothing to send.
    static QString mesIdsOf(const QList<KVTMyMessageModel> &messages);

    // Where the list's toasts show: over the whole message page when the
    // list is one of its pages, else over the list.
    QWidget *toastHost();

    // The clock and zone the rows' times are read against (the device's).
    void setClock(Clock clock, const QTimeZone &zone);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void sendPage(int pageIndex, const std::function<void(const QJsonObject &)> &answered,
                  const std::function<void(const RequestError &)> &failed);
    // fromBar: the confirmed mark of the manage bar, one at a time.
    void markMessages(const QList<KVTMyMessageModel> &messages, bool fromBar);
    void deleteSelected();
    void holdAlert(STAlertView *alert);
    void tip(const QString &text);
    static QString userIdText();
    QString showTime(const QString &sendtime) const;

    QString m_mesType;
    ChangeBlock m_changeBlock;
    ManageBlock m_manageBlock;
    std::function<void()> m_block;
    bool m_isEdit = false;
    bool m_actionBusy = false;
    bool m_markBusy = false;
    PagedListController *m_list = nullptr;
    PullToRefreshHeader *m_header = nullptr;
    LoadMoreFooter *m_footer = nullptr;
    EmptyView *m_emptyView = nullptr;
    KVTMessageTableViewCell *m_cell = nullptr;
    QPointer<STAlertView> m_alertView;
    Clock m_clock;
    QTimeZone m_zone;
};
