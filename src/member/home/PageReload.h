#pragma once

#include "platform/RequestError.h"

#include <QJsonObject>
#include <QPointer>
#include <functional>
#include <memory>

class KVTBaseViewController;
class PullToRefreshHeader;
class QAbstractScrollArea;

// A screen's reload of its page (the home, invest and service tabs, the gift
// lists): one request for the whole page, of which only the latest answer
// counts. Every outcome ends the pull (with a pull header) or hides the
// progress overlay (with the overlay on); a refusal shows the service's
// message and a failure the network text, both keeping what the page shows;
// a good answer's "data" goes to the screen.
class PageReload
{
public:
    using Answered = std::function<void(const QJsonObject &answer)>;
    using Failed = std::function<void(const RequestError &error)>;
    // Sends the page's request with its context object (the screen).
    using Sender = std::function<void(const Answered &answered, const Failed &failed, QObject *context)>;
    using Apply = std::function<void(const QJsonObject &data)>;

    explicit PageReload(KVTBaseViewController *screen);

    // A pull header on scroll that calls pulled while the screen lives; the
    // requests end its pulls.
    PullToRefreshHeader *addHeader(QAbstractScrollArea *scroll, const std::function<void()> &pulled);
    // The screen's progress overlay is up while a request is out.
    void setOverlay(bool overlay) { m_overlay = overlay; }
    // Sends a request; an answer to an earlier one is dropped from now on.
    void run(const Sender &send, const Apply &apply);

private:
    QPointer<KVTBaseViewController> m_screen;
    QPointer<PullToRefreshHeader> m_header;
    bool m_overlay = false;
    // Shared with the requests on their way, which may outlive the screen.
    std::shared_ptr<quint64> m_latest = std::make_shared<quint64>(0);
};
