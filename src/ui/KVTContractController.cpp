#include "ui/KVTContractController.h"

#include "platform/NavigationContainer.h"
#include "platform/Storyboard.h"
#include "ui/KVTContractTextView.h"

#include <QScrollBar>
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

    m_textView->setHtml(m_content);
    m_textView->moveCursor(QTextCursor::Start);
    m_textView->verticalScrollBar()->setValue(0);
}
