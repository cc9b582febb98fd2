/*
 * Keeps one shared client, which is a registered override when set and otherwise a static default
 * made on first use. The client records page-view events in a bounded in-memory list;
 * beginLogPageView and endLogPageView both go through record(). start() only stores its options
 * and logs them with the key left out.
 */
#include "platform/AnalyticsClient.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAnalytics, "kvt.analytics")

namespace {
AnalyticsClient *&current()
{
    static AnalyticsClient *client = nullptr;
    return client;
}
} // namespace

AnalyticsClient *AnalyticsClient::shared()
{
    static AnalyticsClient fallback;
    return current() ? current() : &fallback;
}

void AnalyticsClient::setShared(AnalyticsClient *client)
{
    current() = client;
}

namespace {
// Only recent events are kept; a long session must not grow without bound.
constexpr int kKeptEvents = 500;
} // namespace

void AnalyticsClient::record(Event event)
{
    // At the cap of 500 the oldest event is dropped before the append, so the 501st event removes
    // the first one and the list never grows past 500.
    if (m_events.size() >= kKeptEvents)
        m_events.removeFirst();
    m_events.append(std::move(event));
}

void AnalyticsClient::start(const QString &appKey, int reportPolicy, const QString &channel, const QString &version)
{
    m_startOptions = {appKey, reportPolicy, channel, version};
    m_started = true;
    qCDebug(lcAnalytics).noquote() << "started: report policy" << reportPolicy << "channel" << channel
                                   << "version" << version << (appKey.isEmpty() ? "without a key" : "with a key");
}

void AnalyticsClient::beginLogPageView(const QString &page)
{
    record({Event::PageBegin, page});
    qCDebug(lcAnalytics).noquote() << "page begin" << page;
}

void AnalyticsClient::endLogPageView(const QString &page)
{
    record({Event::PageEnd, page});
    qCDebug(lcAnalytics).noquote() << "page end" << page;
}
