#pragma once

#include <QList>
#include <QString>

// Usage analytics: page views. The default client keeps what it is told
// and writes it to the "kvt.analytics" logging category; nothing is sent.
class AnalyticsClient
{
public:
    struct Event
    {
        enum Kind { PageBegin, PageEnd } kind;
        QString page;
        bool operator==(const Event &) const = default;
    };

    virtual ~AnalyticsClient() = default;
    static AnalyticsClient *shared();
    // Replaces the shared client (not owned); nullptr restores the default.
    static void setShared(AnalyticsClient *client);

    virtual void beginLogPageView(const QString &page);
    virtual void endLogPageView(const QString &page);

    QList<Event> events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

protected:
    void record(Event event);

private:
    QList<Event> m_events;
};
