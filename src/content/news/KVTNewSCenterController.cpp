/*
 * Builds the news centre from typeArray. TabbedPages lays out a title bar over a paging area, and
 * one news list plus one tab button are made per type, in the same order, so a tab, a list and a
 * page share one index. Lists are placed into their pages lazily by switchChildVc, which runs when
 * a tab is selected or a page is revealed by a drag, and placing a list's view loads it. The
 * lookup handed to TabbedPages returns null for lists not yet loaded, so relayout moves only pages
 * already placed.
 */
#include "content/news/KVTNewSCenterController.h"

#include "content/news/KVTNewsButton.h"
#include "content/news/KVTNewsTableViewController.h"
#include "content/news/TabbedPages.h"
#include "platform/PagingScrollArea.h"
#include "platform/Storyboard.h"
#include "platform/SyncedTitleBar.h"

#include <QTableView>

namespace {
// Lets the storyboard build the centre by the name "NewsCenter" and the identifier "NewSCenter".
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

    m_tabbedPages = new TabbedPages(view(), QStringLiteral("labelsScrollView"), QStringLiteral("contentsScrollView"),
                                    QStringLiteral("newsPages"), kTitleBarHeight);
    m_labelsScrollView = m_tabbedPages->titleBar();
    m_contentsScrollView = m_tabbedPages->area();

    // One list per type, in order; built now, shown later.
    QList<SyncedTitleButton *> buttons;
    // typeArray must be set before the view loads; types set afterwards get no list or tab.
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
    // A neighbouring list slides in with the finger, not blank.
    connect(m_contentsScrollView, &PagingScrollArea::pageRevealed, this, &KVTNewSCenterController::switchChildVc);
    // Returns a view only once its list has loaded, so layoutPages never forces a list to load
    // just to position it.
    m_tabbedPages->setPages(int(m_lists.size()), [this](int index) -> QWidget * {
        KVTNewsTableViewController *list = m_lists.at(index);
        return list->isViewLoaded() ? list->view() : nullptr;
    });

    // Selecting the first tab is how the first list comes into view at once; with no types,
    // nothing is selected.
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
    // Ignores indices from either signal that fall outside the lists.
    if (index < 0 || index >= m_lists.size())
        return;
    KVTNewsTableViewController *list = m_lists.at(index);
    // A list already among the pages is left alone, so its viewport is added as a gesture source
    // only once.
    if (list->isViewLoaded() && list->view()->parentWidget() == m_tabbedPages->pages())
        return;
    // Placing the view loads the list, which asks for its first page.
    m_tabbedPages->place(index, list->view());
    // Sideways drags and wheel turns over the list turn the pages.
    m_contentsScrollView->addGestureSource(list->tableView()->viewport());
}
