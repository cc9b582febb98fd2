#include "ui/KVTContractController.h"

#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "ui/KVTContractTextView.h"

#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Login"), QStringLiteral("Contract"),
                                            [] { return new KVTContractController; });
}

KVTContractController::KVTContractController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

void KVTContractController::open(Screen *from, const KVTContractModel &document)
{
    NavigationContainer *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return;
    Screen *screen = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Contract"));
    screen->setTitle(document.pact_title);
    screen->setProperty("content", document.pact_cont);
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void KVTContractController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_textView = new KVTContractTextView(view());
    m_textView->setObjectName(QStringLiteral("textView"));
    // The side margins of the other text screens.
    m_textView->document()->setDocumentMargin(kSideMargin);
    layout->addWidget(m_textView);

    // Its http(s) pictures come through the image loader, as on the
    // product's description page; relative addresses have no page to
    // resolve against and stay blank.
    m_textView->setLoadsPictures(true);
    m_textView->setPage(m_content, QUrl());
    m_textView->verticalScrollBar()->setValue(0);
}
