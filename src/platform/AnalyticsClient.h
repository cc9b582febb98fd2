#pragma once

#include <QList>
#include <QString>

// Usage analytics: the start at launch and page views. The default client
// keeps what it is told and writes it to the "kvt.analytics" logging
// category; nothing is sent.
class AnalyticsClient
{
public:
    struct StartOptions
    {
        QString appKey;
        int reportPolicy = 0;
        QString channel;
        QString version;
        bool operator==(const StartOptions &) const = default;
    };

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

    // The application key never reaches the log.
    virtual void start(const QString &appKey, int reportPolicy, const QString &channel, const QString &version);
    bool isStarted() const { return m_started; }
    StartOptions startOptions() const { return m_startOptions; }

    virtual void beginLogPageView(const QString &page);
    virtual void endLogPageView(const QString &page);

    QList<Event> events() const { return m_events; }
    void clearEvents() { m_events.clear(); }

protected:
    void record(Event event);

private:
    QList<Event> m_events;
    StartOptions m_startOptions;
    bool m_started = false;
};
