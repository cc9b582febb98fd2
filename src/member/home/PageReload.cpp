/*
 * Each run bumps a shared serial and hands the sender two callbacks that carry that serial. Either
 * callback first checks that the screen still exists and that no later run has moved the serial
 * on. It then ends the pull and hides the overlay, and finally shows a toast or applies the
 * answer's data object.
 */
#include "member/home/PageReload.h"

#include "platform/PullToRefreshHeader.h"
#include "service/KVTExtension.h"
#include "ui/KVTBaseViewController.h"

namespace {
const QString kNetworkFailure = KVTExtension::networkFailure();
} // namespace

PageReload::PageReload(KVTBaseViewController *screen)
    : m_screen(screen)
{
}

PullToRefreshHeader *PageReload::addHeader(QAbstractScrollArea *scroll, const std::function<void()> &pulled)
{
    auto *header = new PullToRefreshHeader(scroll);
    // The screen is the connection's context, so pulls stop calling pulled once the screen is
    // destroyed.
    QObject::connect(header, &PullToRefreshHeader::refreshRequested, m_screen.data(), pulled);
    m_header = header;
    return header;
}

void PageReload::run(const Sender &send, const Apply &apply)
{
    // The first run gets 1 and the next gets 2; an answer to run 1 that arrives after run 2 is
    // ignored.
    const quint64 serial = ++*m_latest;
    // Callbacks hold the counter only weakly, so a pending request does not keep it alive.
    const std::weak_ptr<quint64> latest = m_latest;
    const QPointer<KVTBaseViewController> screen = m_screen;
    const QPointer<PullToRefreshHeader> header = m_header;
    // The overlay flag is copied at send time, so a later setOverlay does not change a request
    // already out.
    const bool overlay = m_overlay;
    // Only the latest request of a screen still there counts.
    const auto current = [latest, screen, serial] {
        const std::shared_ptr<quint64> last = latest.lock();
        return screen && last && *last == serial;
    };
    // Every outcome ends what the request put up.
    const auto settle = [screen, header, overlay] {
        if (header)
            header->endRefreshing();
        if (overlay)
            screen->hideProgressOverlay();
    };
    if (overlay && m_screen)
        m_screen->showProgressOverlay();
    send(
        [current, settle, screen, apply](const QJsonObject &answer) {
            if (!current())
                return;
            settle();
            // Any nonzero errorCode counts as a refusal.
            if (KVTExtension::errorCode(answer) != 0) {
                screen->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            apply(answer.value(QStringLiteral("data")).toObject());
        },
        [current, settle, screen](const RequestError &) {
            if (!current())
                return;
            settle();
            screen->makeToastTip(kNetworkFailure);
        },
        m_screen);
}
