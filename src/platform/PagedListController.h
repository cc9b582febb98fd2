#pragma once

#include "platform/RequestError.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class LoadMoreFooter;
class PullToRefreshHeader;
class RowListModel;
class QWidget;

// Pages of a list from the service, without any widget of its own. Pages
// count from 1; a refresh asks for page 1 and replaces the rows, a
// load-more asks for the page after the last one that arrived and appends.
//
// - The page number moves on only with a page that arrived with rows, so a
//   failed load-more asks for the same page again.
// - Rows are replaced only by a good answer; refusals and failures leave
//   them as they were.
// - A refresh supersedes whatever is on its way: late answers to earlier
//   requests are dropped. A load-more while anything is on its way is
//   ignored.
// - Rows are read from "data" (or the configured path); a missing, null or
//   non-array value counts as no rows.
// - Once a request has had its outcome (rows, none, a refusal or a
//   failure), the empty view shows exactly while the model holds no rows
//   (also after rows are removed by the screen).
// - Every outcome ends the header's refreshing and the footer's loading.
class PagedListController : public QObject
{
    Q_OBJECT
public:
    // Hand answered the envelope, or failed the transport error. Only the
    // first call of either counts.
    struct Completion
    {
        std::function<void(const QJsonObject &answer)> answered;
        std::function<void(const RequestError &error)> failed;
    };
    // Sends the request for one page (from 1).
    using Sender = std::function<void(int pageIndex, const Completion &completion)>;
    // Makes the rows of one page from its array.
    using RowParser = std::function<QVariantList(const QJsonArray &items)>;

    // Fills the model given, or one of its own.
    explicit PagedListController(RowListModel *model = nullptr, QObject *parent = nullptr);

    RowListModel *model() const { return m_model; }
    void setSender(Sender sender) { m_sender = std::move(sender); }
    // Default: every element as its QJsonObject.
    void setRowParser(RowParser parser) { m_parser = std::move(parser); }
    // The identity of a row; rows whose non-empty key is already listed
    // (or came earlier in the same page) are dropped. The page still counts
    // as arrived with rows, so the next load-more moves on. Default: none.
    using RowKey = std::function<QString(const QVariant &row)>;
    void setRowKey(RowKey key)
    {
        m_rowKey = std::move(key);
        m_listedStale = true;
    }
    // Keys from the envelope to the rows' array; default {"data"}.
    void setRowsPath(const QStringList &keys) { m_rowsPath = keys; }

    // The header's pull refreshes, the footer's loads more; both are ended
    // by every outcome.
    void setHeader(PullToRefreshHeader *header);
    void setFooter(LoadMoreFooter *footer);
    void setEmptyView(QWidget *view);

    void refresh();
    void loadMore();
    // Back to the state before the first page: whatever is on its way is
    // dropped (its answer changes nothing), the rows are cleared, the page
    // is 0 and the empty view is off until a page arrives again. Ends the
    // header's refreshing and the footer's loading.
    void reset();
    // Drops the request on its way (its answer changes nothing) and ends the
    // indicators; the rows stay.
    void cancel();

    // The last page that arrived with rows (1 after any good refresh); 0 before.
    int loadedPage() const { return m_loadedPage; }
    // A request of this list is on its way.
    bool isBusy() const { return m_current.serial != 0; }
    bool isRefreshing() const { return isBusy() && m_current.refresh; }
    // The empty state as the rule has it (false before any outcome).
    bool isEmptyShown() const { return m_emptyShown; }

    // Tells a refusal from a good answer: the message to show for a
    // refusal, nothing for a good answer. The request layer, which knows
    // the answer envelope, sets it at start-up; unset, every answer is good.
    using RefusalReader = std::function<std::optional<QString>(const QJsonObject &answer)>;
    static void setRefusalReader(RefusalReader reader);

    // The array at path inside answer; empty when any step is missing,
    // null or of another kind.
    static QJsonArray arrayAt(const QJsonObject &answer, const QStringList &path);

Q_SIGNALS:
    void busyChanged(bool busy);
    // After the rows of a good answer are in the model.
    void pageArrived(int pageIndex, const QJsonObject &answer);
    // The service said no ("errorCode" other than 0); message to show.
    void refused(int pageIndex, const QString &message);
    void failed(int pageIndex, const RequestError &error);
    void emptyChanged(bool empty);

private:
    struct Request
    {
        quint64 serial = 0;
        int page = 0;
        bool refresh = false;
    };

    void send(int page, bool refresh);
    void answered(quint64 serial, const QJsonObject &answer);
    void failedWith(quint64 serial, const RequestError &error);
    // The request with this serial, if it is still the current one.
    bool takeCurrent(quint64 serial, Request *out);
    void endIndicators();
    void updateEmpty();
    void settleEmpty();
    QVariantList withoutListed(const QVariantList &rows, bool refresh);
    // The listed keys follow the model's rows as they come and go.
    void rowsListed(int first, int last);
    void rowsUnlisted(int first, int last);

    QPointer<RowListModel> m_model;
    QPointer<PullToRefreshHeader> m_header;
    QPointer<LoadMoreFooter> m_footer;
    QPointer<QWidget> m_emptyView;
    Sender m_sender;
    RowParser m_parser;
    RowKey m_rowKey;
    QStringList m_rowsPath{QStringLiteral("data")};
    Request m_current;
    quint64 m_lastSerial = 0;
    int m_loadedPage = 0;
    bool m_arrived = false;
    bool m_emptyShown = false;
    // How many listed rows carry each non-empty key. Kept from page to page
    // as rows come and go; built anew from the model after a reset, a
    // changed row or a new key.
    QHash<QString, int> m_listed;
    bool m_listedStale = true;
};
