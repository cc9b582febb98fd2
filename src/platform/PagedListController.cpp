/*
 * Loads pages of rows into a RowListModel through a configured sender function. refresh asks for
 * page 1 and replaces every row; loadMore asks for the page after the last loaded one and appends.
 * Each request gets a new serial, and an answer is used only if its serial is the current one.
 * Rows are read from m_rowsPath, parsed, and filtered against the keys already listed. Every
 * outcome ends the header and footer indicators. The empty view and emptyChanged follow the row
 * count only after the first outcome.
 */
#include "platform/PagedListController.h"

#include "platform/LoadMoreFooter.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"

#include <QSet>
#include <QWidget>

// Without a model the controller makes its own. Listed keys follow inserts and removals one by
// one; a reset or data change only marks them stale, because keys may have changed, and
// withoutListed rebuilds them before the next append.
PagedListController::PagedListController(RowListModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model ? model : new RowListModel(this))
{
    connect(m_model, &QAbstractItemModel::modelReset, this, &PagedListController::updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &PagedListController::updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &PagedListController::updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsListed(first, last); });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { rowsUnlisted(first, last); });
    const auto stale = [this] { m_listedStale = true; };
    connect(m_model, &QAbstractItemModel::modelReset, this, stale);
    connect(m_model, &QAbstractItemModel::dataChanged, this, stale);
}

void PagedListController::rowsListed(int first, int last)
{
    // Keys are counted, so a key stays listed until its last row is removed; rows with an empty
    // key are never counted.
    if (m_listedStale || !m_rowKey)
        return;
    const QVariantList &rows = m_model->rows();
    for (int i = first; i <= last; ++i) {
        const QString key = m_rowKey(rows.at(i));
        if (!key.isEmpty())
            ++m_listed[key];
    }
}

// This runs on rowsAboutToBeRemoved, while the rows can still be read.
void PagedListController::rowsUnlisted(int first, int last)
{
    if (m_listedStale || !m_rowKey)
        return;
    const QVariantList &rows = m_model->rows();
    for (int i = first; i <= last; ++i) {
        const auto it = m_listed.find(m_rowKey(rows.at(i)));
        if (it != m_listed.end() && --*it == 0)
            m_listed.erase(it);
    }
}

void PagedListController::setHeader(PullToRefreshHeader *header)
{
    // Every connection of the old header to this controller is dropped, not just the refresh one.
    if (m_header)
        disconnect(m_header, nullptr, this, nullptr);
    m_header = header;
    if (header)
        connect(header, &PullToRefreshHeader::refreshRequested, this, &PagedListController::refresh);
}

void PagedListController::setFooter(LoadMoreFooter *footer)
{
    if (m_footer)
        disconnect(m_footer, nullptr, this, nullptr);
    m_footer = footer;
    if (footer)
        connect(footer, &LoadMoreFooter::loadMoreRequested, this, &PagedListController::loadMore);
}

void PagedListController::setEmptyView(QWidget *view)
{
    // The view takes the current empty state at once.
    m_emptyView = view;
    if (view)
        view->setVisible(m_emptyShown);
}

void PagedListController::refresh()
{
    // A refresh replaces any request in flight, even while busy.
    send(1, true);
}

void PagedListController::loadMore()
{
    // A request already in flight, refresh or load-more, is left running.
    if (isBusy()) {
        // The pull that asked is over at once.
        if (m_footer)
            m_footer->endLoading();
        return;
    }
    // After page 3 has loaded, this asks for page 4.
    send(m_loadedPage + 1, false);
}

void PagedListController::reset()
{
    const bool wasBusy = isBusy();
    // Clearing the current request makes any answer still in flight arrive with an old serial and
    // be dropped.
    m_current = Request{};
    m_arrived = false;
    m_loadedPage = 0;
    endIndicators();
    if (m_model)
        m_model->clear();
    if (m_emptyView)
        m_emptyView->setVisible(false);
    if (m_emptyShown) {
        m_emptyShown = false;
        Q_EMIT emptyChanged(false);
    }
    // busyChanged fires only when a request was actually dropped.
    if (wasBusy)
        Q_EMIT busyChanged(false);
}

void PagedListController::cancel()
{
    // Rows and the loaded page are kept; only the request in flight is dropped.
    if (!isBusy())
        return;
    m_current = Request{};
    endIndicators();
    Q_EMIT busyChanged(false);
}

void PagedListController::send(int page, bool refresh)
{
    const bool wasBusy = isBusy();
    // A load-more still on its way is superseded: its footer ends now.
    if (wasBusy && !m_current.refresh && m_footer)
        m_footer->endLoading();

    m_current = Request{++m_lastSerial, page, refresh};
    // busyChanged(true) fires only on the change from idle, not when one request replaces another.
    if (!wasBusy)
        Q_EMIT busyChanged(true);
    if (!m_sender) {
        qWarning("PagedListController: no sender configured");
        return;
    }

    // The callbacks hold a guarded pointer and the serial, so they do nothing after the controller
    // is gone and are ignored once another request is current.
    const quint64 serial = m_current.serial;
    QPointer<PagedListController> self(this);
    Completion completion;
    completion.answered = [self, serial](const QJsonObject &answer) {
        if (self)
            self->answered(serial, answer);
    };
    completion.failed = [self, serial](const RequestError &error) {
        if (self)
            self->failedWith(serial, error);
    };
    m_sender(page, completion);
}

bool PagedListController::takeCurrent(quint64 serial, Request *out)
{
    // Serial 0 is refused outright; any other serial is taken only if it belongs to the current
    // request, so answers to superseded, cancelled or reset requests are dropped.
    if (serial == 0 || serial != m_current.serial)
        return false;
    *out = m_current;
    m_current = Request{};
    Q_EMIT busyChanged(false);
    return true;
}

namespace {
// One reader is shared by every controller, set through setRefusalReader.
PagedListController::RefusalReader &refusalReader()
{
    static PagedListController::RefusalReader reader;
    return reader;
}
} // namespace

void PagedListController::setRefusalReader(RefusalReader reader)
{
    refusalReader() = std::move(reader);
}

void PagedListController::answered(quint64 serial, const QJsonObject &answer)
{
    Request request;
    if (!takeCurrent(serial, &request))
        return;
    endIndicators();

    // A reader that returns a text refuses the page: the rows stay untouched and the list may show
    // as empty.
    if (const std::optional<QString> refusal = refusalReader() ? refusalReader()(answer) : std::nullopt) {
        settleEmpty();
        Q_EMIT refused(request.page, *refusal);
        return;
    }

    // A missing or mistyped path yields an empty array, handled like an empty page.
    const QJsonArray items = arrayAt(answer, m_rowsPath);
    QVariantList rows;
    if (m_parser) {
        rows = m_parser(items);
    } else {
        // Without a parser, each item becomes its QJsonObject wrapped in a QVariant.
        rows.reserve(items.size());
        for (const QJsonValue &item : items)
            rows.append(item.toObject());
    }

    m_arrived = true;
    // Measured before deduplication, so a page of only known rows still counts as loaded and the
    // next pull moves on to the following page.
    const bool pageHadRows = !rows.isEmpty();
    if (m_rowKey)
        rows = withoutListed(rows, request.refresh);
    if (m_model) {
        if (request.refresh) {
            m_model->setRows(rows);
        } else {
            m_model->appendRows(rows);
        }
    }
    // An empty later page is nothing to build on: the next pull asks for it again.
    if (request.refresh)
        m_loadedPage = 1;
    else if (pageHadRows)
        m_loadedPage = request.page;
    updateEmpty();
    Q_EMIT pageArrived(request.page, answer);
}

QVariantList PagedListController::withoutListed(const QVariantList &rows, bool refresh)
{
    // Stale counts matter only when appending, so they are rebuilt from the model here.
    if (!refresh && m_model && m_listedStale) {
        m_listed.clear();
        m_listedStale = false;
        rowsListed(0, int(m_model->rows().size()) - 1);
    }
    // A refresh replaces every row: only the page's own rows count.
    const bool againstListed = !refresh && m_model;
    // With listed keys {a, b}, an appended page [b, c, c, ""] keeps [c, ""]; as a refresh it keeps
    // [b, c, ""]. Rows with an empty key are always kept.
    QSet<QString> inPage;
    QVariantList kept;
    kept.reserve(rows.size());
    for (const QVariant &row : rows) {
        const QString key = m_rowKey(row);
        if (!key.isEmpty()) {
            if ((againstListed && m_listed.contains(key)) || inPage.contains(key))
                continue;
            inPage.insert(key);
        }
        kept.append(row);
    }
    return kept;
}

void PagedListController::failedWith(quint64 serial, const RequestError &error)
{
    Request request;
    if (!takeCurrent(serial, &request))
        return;
    // Indicators end and the empty state settles before failed is emitted.
    endIndicators();
    settleEmpty();
    Q_EMIT failed(request.page, error);
}

void PagedListController::endIndicators()
{
    if (m_header)
        m_header->endRefreshing();
    if (m_footer)
        m_footer->endLoading();
}

void PagedListController::settleEmpty()
{
    // Any outcome settles the question: a list still without rows says so,
    // whether its page was refused, failed or came empty.
    m_arrived = true;
    updateEmpty();
}

void PagedListController::updateEmpty()
{
    // Before any outcome, an empty model does not show the empty view.
    if (!m_arrived)
        return;
    const bool empty = !m_model || m_model->rowCount() == 0;
    // Visibility is set on every call, while the signal fires only on a change.
    if (m_emptyView)
        m_emptyView->setVisible(empty);
    if (empty == m_emptyShown)
        return;
    m_emptyShown = empty;
    Q_EMIT emptyChanged(empty);
}

QJsonArray PagedListController::arrayAt(const QJsonObject &answer, const QStringList &path)
{
    if (path.isEmpty())
        return {};
    // Each name goes one level deeper: ["data", "list"] reads answer.data.list. A non-object on
    // the way or a non-array at the end gives an empty array, as does an empty path.
    QJsonValue value = answer.value(path.first());
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (!value.isObject())
            return {};
        value = value.toObject().value(path.at(i));
    }
    return value.isArray() ? value.toArray() : QJsonArray();
}
