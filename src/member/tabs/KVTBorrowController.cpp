/*
 * Shows the borrow tab as a web page whose address the service supplies. On each appearance the
 * web view is made once if needed, then the type "7" picture links are requested and the first
 * link's URL is loaded. A serial number taken per request lets only the newest answer or failure
 * act, so a slower, older answer is dropped. The web view is a child screen from Storyboard
 * "Borrow"/"webV" added to the layout viewDidLoad creates.
 */
#include "member/tabs/KVTBorrowController.h"

#include "mall/facade/KVTModelView.h"
#include "member/home/TabNavigation.h"
#include "platform/Storyboard.h"
#include "platform/WebViewScreen.h"
#include "service/KVTExtension.h"
#include "ui/KVTBanner.h"

#include <QJsonArray>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Borrow"), QString(),
                                            [] { return new KVTBorrowController; });

const QString kNetworkFailure = KVTExtension::networkFailure();
// The borrow tab's kind of picture links.
const QString kBorrowType = QStringLiteral("7");
} // namespace

KVTBorrowController::KVTBorrowController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

void KVTBorrowController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    setNavTitle();
}

void KVTBorrowController::setNavTitle()
{
    TabNavigation::setBarItems(this);
}

void KVTBorrowController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    makeWebView();
    netWork();
}

void KVTBorrowController::makeWebView()
{
    // The flag, not m_webV, guards this, so a screen that turns out not to be a WebViewScreen is
    // still made only once.
    if (m_webViewMade)
        return;
    m_webViewMade = true;
    Screen *screen = Storyboard::instantiate(QStringLiteral("Borrow"), QStringLiteral("webV"));
    addChildScreen(screen);
    // Uses the layout created in viewDidLoad.
    view()->layout()->addWidget(screen->view());
    m_webV = qobject_cast<WebViewScreen *>(screen);
}

void KVTBorrowController::netWork()
{
    showProgressOverlay();
    // For example, the first request takes 1 and a second takes 2; an answer to request 1 arriving
    // after that is ignored.
    const quint64 serial = ++m_lastRequest;
    QPointer<KVTBorrowController> self(this);
    KVTModelView::getBackgroundWithType(
        kBorrowType,
        [self, serial](const QJsonObject &answer) {
            // Also drops answers that arrive after the controller has been destroyed.
            if (!self || serial != self->m_lastRequest)
                return;
            self->hideProgressOverlay();
            self->answered(answer);
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_lastRequest)
                return;
            self->hideProgressOverlay();
            self->makeToastTip(kNetworkFailure);
        },
        this);
}

void KVTBorrowController::answered(const QJsonObject &answer)
{
    // A nonzero error code shows the service's message and leaves the page unchanged.
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
        return;
    }
    const QList<KVTBanner> links =
        KVTBanner::listFromJson(answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("singleImage")));
    // No page named: the one shown stays; so does it for an address that is
    // not http or https (the web view refuses and logs it).
    if (links.isEmpty() || !m_webV)
        return;
    // Only the first link is used.
    m_webV->loadUrl(QUrl(links.first().linkUrl));
}

void KVTBorrowController::NavMeClick()
{
    TabNavigation::openMine(this);
}

void KVTBorrowController::NavMoreClick()
{
    TabNavigation::openMore(this);
}
