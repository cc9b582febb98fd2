/*
 * Builds the service tab: a carousel over a list of service pictures that never scrolls on its
 * own, so the outer scroll area carries both. Data comes from the background request of type "1"
 * each time the tab is about to show and on pull-down; answered replaces both lists and reloadData
 * redraws them and resizes the list to fit its rows. A tap on picture row r is handled as section
 * r + 1: section 1 switches to the points market tab, and every other section opens its entry's
 * link.
 */
#include "member/tabs/KVTServiceController.h"

#include "mall/facade/KVTModelView.h"
#include "member/home/TabNavigation.h"
#include "member/home/TabPageParts.h"
#include "member/tabs/KVTServersCell.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/TabShell.h"
#include "ui/KVTBannerCell.h"

#include "ui/LinkOpener.h"
#include "ui/ScrollPage.h"
#include "ui/ShellHooks.h"

#include <QFrame>
#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A file-scope object built during static initialisation; its factory makes a new controller under
// the name Service.
const Storyboard::Registration registration(QStringLiteral("Service"), QString(),
                                            [] { return new KVTServiceController; });

// The service tab's kind of picture links.
const QString kServiceType = QStringLiteral("1");
const QColor kBackground(241, 242, 246);
} // namespace

KVTServiceController::KVTServiceController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_reload(this)
{
}

QWidget *KVTServiceController::loadView()
{
    const ScrollPage::Page page = ScrollPage::make(QStringLiteral("tableView"), kBackground);
    QWidget *root = page.root;
    QScrollArea *scroll = page.scroll;
    QWidget *content = page.content;
    QVBoxLayout *layout = page.layout;
    const QPalette &palette = page.palette;

    m_bannerCell = TabPageParts::addCarousel(page, QStringLiteral("bannerCell"));

    auto *pictures = new QListView(content);
    pictures->setObjectName(QStringLiteral("pictureList"));
    pictures->setFrameShape(QFrame::NoFrame);
    // Scrollbars are off and the height is fixed, so the list never scrolls within itself.
    pictures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pictures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pictures->setSelectionMode(QAbstractItemView::NoSelection);
    pictures->setFocusPolicy(Qt::NoFocus);
    pictures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Zero until the first answer, so an empty list takes no room below the carousel.
    pictures->setFixedHeight(0);
    pictures->setPalette(palette);
    layout->addWidget(pictures);
    layout->addStretch(1);
    scroll->setWidget(content);

    m_tableView = scroll;
    m_pictureList = pictures;
    return root;
}

void KVTServiceController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    m_bannerImg.reserve(5);
    m_banner.reserve(5);
    m_singleImgArray.reserve(5);

    m_pictureRows = new RowListModel(this);
    m_pictureList->setModel(m_pictureRows);
    m_serversCell = new KVTServersCell(m_pictureList);
    // Example: row 0 becomes section 1, the points market.
    connect(m_serversCell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectSection(index.row() + 1); });

    m_refreshHeader = m_reload.addHeader(m_tableView, [this] { reGetData(); });
    setNavTitle();
    // Fills the widgets from the still-empty lists; the first request is left to viewWillAppear.
    reloadData();
}

void KVTServiceController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Asked for each time the tab is about to show, on top of pull-downs.
    reGetData();
}

void KVTServiceController::setNavTitle()
{
    TabNavigation::setBarItems(this);
}

void KVTServiceController::reGetData()
{
    m_reload.run(
        [](const PageReload::Answered &answered, const PageReload::Failed &failed, QObject *context) {
            KVTModelView::getBackgroundWithType(kServiceType, answered, failed, context);
        },
        [this](const QJsonObject &data) { answered(data); });
}

void KVTServiceController::answered(const QJsonObject &data)
{
    m_banner = KVTBanner::listFromJson(data.value(QStringLiteral("rollImage")));
    m_bannerImg = KVTBanner::imageUrlsOf(m_banner);
    // The pictures below the carousel, one row each.
    m_singleImgArray = KVTBanner::listFromJson(data.value(QStringLiteral("singleImage")));
    reloadData();
}

void KVTServiceController::reloadData()
{
    m_bannerCell->setDelegate(this);
    m_bannerCell->setBannerImageWithImgArray(m_bannerImg);
    m_pictureRows->setRows(RowListModel::wrap(m_singleImgArray));
    // The list is sized to all of its rows: three pictures give 3 × 126 = 378.
    m_pictureList->setFixedHeight(KVTServersCell::kRowHeight * int(m_singleImgArray.size()));
}

void KVTServiceController::NavMeClick()
{
    TabNavigation::openMine(this);
}

void KVTServiceController::NavMoreClick()
{
    TabNavigation::openMore(this);
}

void KVTServiceController::didSelectSection(int section)
{
    // Section 0, the carousel, and anything past the pictures are ignored. Example: with three
    // pictures, sections 1 to 3 are valid and section 3 opens entry 2.
    if (section < 1 || section > m_singleImgArray.size())
        return;
    if (section == 1) {
        // Without a tab shell the tap does nothing.
        if (TabShell *shell = tabBarController())
            shell->setSelectedIndex(ShellHooks::PointMarket);
        return;
    }
    const KVTBanner &link = m_singleImgArray.at(section - 1);
    LinkOpener::openWebPage(this, link.linkUrl, link.title);
}

void KVTServiceController::KVTBannerCellDidClicked(KVTBannerCell *, qint64 index)
{
    // Unlike the invest tab, passes the AlwaysLink rule.
    TabPageParts::openLink(this, m_banner, index, LinkOpener::PictureLinkRule::AlwaysLink);
}
