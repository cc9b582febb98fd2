#include "content/news/KVTNewSCenterController.h"

#include "content/news/KVTNewsButton.h"
#include "content/news/KVTNewsTableViewController.h"
#include "platform/MainScreen.h"
#include "platform/PagingScrollArea.h"
#include "platform/Storyboard.h"
#include "platform/SyncedTitleBar.h"

#include <QEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("NewsCenter"), QStringLiteral("NewSCenter"),
                                            [] { return new KVTNewSCenterController; });
} // namespace

KVTNewSCenterController::KVTNewSCenterController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("资讯中心"));
}

KVTNewsButton *KVTNewSCenterController::selectedButton() const
{
    return m_labelsScrollView ? qobject_cast<KVTNewsButton *>(m_labelsScrollView->selectedButton()) : nullptr;
}

void KVTNewSCenterController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_labelsScrollView = new SyncedTitleBar(view());
    m_labelsScrollView->setObjectName(QStringLiteral("labelsScrollView"));
    m_labelsScrollView->setFixedHeight(kTitleBarHeight);
    m_labelsScrollView->setStyleSheet(QStringLiteral("#labelsScrollView, #syncedTitleBarContent { background: white; }"));
    layout->addWidget(m_labelsScrollView);
    auto *rule = new QWidget(view());
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgb(230, 230, 230);"));
    layout->addWidget(rule);
    m_contentsScrollView = new PagingScrollArea(view());
    m_contentsScrollView->setObjectName(QStringLiteral("contentsScrollView"));
    m_contentsScrollView->setWidgetResizable(false);
    m_pages = new QWidget;
    m_pages->setObjectName(QStringLiteral("newsPages"));
    m_contentsScrollView->setWidget(m_pages);
    m_contentsScrollView->viewport()->installEventFilter(this);
    layout->addWidget(m_contentsScrollView, 1);

    // One list per type, in order; built now, shown later.
    QList<SyncedTitleButton *> buttons;
    for (const KVTNewsTypeModel &type : std::as_const(m_typeArray)) {
        auto *list = new KVTNewsTableViewController;
        list->setTitle(type.newsType);
        list->setType(type.typeValue);
        addChildScreen(list);
        m_lists << list;
        auto *button = new KVTNewsButton;
        button->setText(type.newsType);
        buttons << button;
    }
    m_labelsScrollView->setButtons(buttons);
    m_labelsScrollView->setPages(m_contentsScrollView);
    connect(m_labelsScrollView, &SyncedTitleBar::pageSelected, this, &KVTNewSCenterController::switchChildVc);
    layoutPages();

    if (!buttons.isEmpty())
        labelClick(0);
}

void KVTNewSCenterController::labelClick(int index)
{
    if (m_labelsScrollView)
        m_labelsScrollView->select(index);
}

void KVTNewSCenterController::switchChildVc(int index)
{
    if (index < 0 || index >= m_lists.size())
        return;
    KVTNewsTableViewController *list = m_lists.at(index);
    if (list->isViewLoaded() && list->view()->parentWidget() == m_pages)
        return;
    // Placing the view loads the list, which asks for its first page.
    QWidget *page = list->view();
    const QSize size = m_contentsScrollView->viewport()->size();
    page->setParent(m_pages);
    page->setGeometry(index * size.width(), 0, size.width(), size.height());
    page->show();
    // Sideways drags and wheel turns over the list turn the pages.
    m_contentsScrollView->addGestureSource(list->tableView()->viewport());
}

void KVTNewSCenterController::layoutPages()
{
    if (!m_pages || !m_contentsScrollView)
        return;
    const QSize size = m_contentsScrollView->viewport()->size();
    const int pageWidth = size.width() > 0 ? size.width() : MainScreen::width();
    m_pages->resize(pageWidth * int(m_lists.size()), size.height());
    for (int i = 0; i < m_lists.size(); ++i) {
        KVTNewsTableViewController *list = m_lists.at(i);
        if (list->isViewLoaded() && list->view()->parentWidget() == m_pages)
            list->view()->setGeometry(i * pageWidth, 0, pageWidth, size.height());
    }
    if (m_labelsScrollView && m_labelsScrollView->selectedIndex() >= 0)
        m_contentsScrollView->setCurrentPage(m_labelsScrollView->selectedIndex());
}

bool KVTNewSCenterController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the viewport also sends events while the area is
    // being destroyed, and the area must not be touched then.
    if (event->type() == QEvent::Resize && m_contentsScrollView && watched == m_contentsScrollView->viewport())
        layoutPages();
    return KVTBaseViewController::eventFilter(watched, event);
}
