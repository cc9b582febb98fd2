/*
 * Builds the invest tab as one scrolling page (carousel, three partner buttons, news title and
 * news list) and fills it from the "investPages" answer. viewDidLoad relies on the widgets that
 * loadView stored: it wires the news model, the pull-down and the buttons, draws the still-empty
 * lists, then asks for the page. Each good answer replaces all five lists in answered, and
 * reloadData pushes them into the widgets. The partner buttons share openPartner, which may send
 * the member to the real-name check instead of the partner's page.
 */
#include "member/tabs/KVTInvestController.h"

#include "mall/facade/KVTModelView.h"
#include "member/home/KVTNewsCell.h"
#include "member/home/KVTNewsCenterTitleView.h"
#include "member/home/TabNavigation.h"
#include "member/home/TabPageParts.h"
#include "member/tabs/KVTBtnMenuInvestCell.h"
#include "platform/ImageButton.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBannerCell.h"

#include "ui/LinkOpener.h"
#include "ui/ScrollPage.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A file-scope object, so it is built during static initialisation; its factory makes a new
// controller on each call under the name Invest.
const Storyboard::Registration registration(QStringLiteral("Invest"), QString(),
                                            [] { return new KVTInvestController; });

// The same grey as the service tab and its picture rows.
const QColor kBackground(241, 242, 246);
} // namespace

// The reloader is a value member that gets this controller as its parent.
KVTInvestController::KVTInvestController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_reload(this)
{
}

QWidget *KVTInvestController::loadView()
{
    // The object name given here becomes the scroll area's name; the other three parts come from
    // the same call.
    const ScrollPage::Page page = ScrollPage::make(QStringLiteral("mainTableView"), kBackground);
    QWidget *root = page.root;
    QScrollArea *scroll = page.scroll;
    QWidget *content = page.content;
    QVBoxLayout *layout = page.layout;

    // Added first, so the carousel sits at the top of the page; the widgets below appear in the
    // order they are added.
    m_bannerCell = TabPageParts::addCarousel(page, QStringLiteral("BannerInvestCell"));

    m_btnMenuCell = new KVTBtnMenuInvestCell(content);
    layout->addWidget(m_btnMenuCell);

    m_newsHeader = new KVTNewsCenterTitleView(content);
    layout->addWidget(m_newsHeader);

    QListView *news = KVTNewsCell::makeList(content);
    layout->addWidget(news);
    // The stretch after the list takes any spare height, so it collects below the news instead of
    // spreading the rows apart.
    layout->addStretch(1);
    // Handed over only after its layout is filled, because QScrollArea does not show a widget
    // whose layout is added after setWidget.
    scroll->setWidget(content);

    m_mainTableView = scroll;
    m_newsTableView = news;
    return root;
}

void KVTInvestController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    // Pre-sizing only; every list is still empty here, so the first reloadData shows an empty
    // carousel and an empty news list.
    m_bannerImg.reserve(5);
    m_banner.reserve(5);
    m_newsArray.reserve(5);
    m_newsTypeArray.reserve(5);
    m_platform.reserve(5);

    // Parented to this controller, so it is freed with it.
    m_newsRows = new RowListModel(this);
    // A tap on news row n arrives as didSelectNewsRow(n).
    m_newsCell = TabPageParts::setUpNews(m_newsTableView, m_newsRows, this, [this](int row) { didSelectNewsRow(row); });

    // The pull-down runs the same request as the first load.
    m_refreshHeader = m_reload.addHeader(m_mainTableView, [this] { reGetData(); });

    // Button i goes to platform entry i through openPartner.
    connect(m_btnMenuCell->firstBtn(), &QAbstractButton::clicked, this, &KVTInvestController::brisalJinRong);
    connect(m_btnMenuCell->secondBtn(), &QAbstractButton::clicked, this, &KVTInvestController::tavonWang);
    connect(m_btnMenuCell->thirdBtn(), &QAbstractButton::clicked, this, &KVTInvestController::quenorJinRong);

    // Drawn before the request so the banner cell and news header already have their delegate;
    // answered calls reloadData again with the real lists.
    reloadData();
    reGetData();
    setNavTitle();
}

void KVTInvestController::setNavTitle()
{
    TabNavigation::setBarItems(this);
}

void KVTInvestController::reGetData()
{
    // The phone model is the only form field.
    FormParameters form;
    form.add(QStringLiteral("phoneModel"), KVTModelView::phoneModel());
    // The form is captured by copy, so the sending lambda does not depend on this function's
    // local. Only a good answer reaches answered.
    m_reload.run(
        [form](const PageReload::Answered &answered, const PageReload::Failed &failed, QObject *context) {
            KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("investPages")),
                                                   form, answered, failed, context);
        },
        [this](const QJsonObject &data) { answered(data); });
}

// Every list is replaced, not merged. A missing or non-array "newsList" or "newTypeList" turns
// into an empty array, so that list is cleared.
void KVTInvestController::answered(const QJsonObject &data)
{
    m_banner = KVTBanner::listFromJson(data.value(QStringLiteral("rollImageList")));
    // Built from the m_banner just parsed, so the carousel pictures and the links opened on a tap
    // come from the same answer.
    m_bannerImg = KVTBanner::imageUrlsOf(m_banner);
    m_newsArray = JsonMapper::listFromJson<KVTNewsModel>(data.value(QStringLiteral("newsList")).toArray());
    m_newsTypeArray = JsonMapper::listFromJson<KVTNewsTypeModel>(data.value(QStringLiteral("newTypeList")).toArray());
    // The partner entries behind the three buttons.
    m_platform = KVTBanner::listFromJson(data.value(QStringLiteral("preferenceList")));
    reloadData();
}

void KVTInvestController::reloadData()
{
    // Set again on each reload; setting the same delegate twice changes nothing.
    m_bannerCell->setDelegate(this);
    m_bannerCell->setBannerImageWithImgArray(m_bannerImg);
    // The pictures belong to the buttons by position: with any other count
    // than three they are left as they are.
    if (m_platform.size() == KVTBtnMenuInvestCell::kCount) {
        // Example: a "preferenceList" of two entries leaves the pictures alone, yet buttons 0 and
        // 1 still open their entries and button 2 does nothing.
        const QList<QLabel *> &images = m_btnMenuCell->images();
        for (int i = 0; i < KVTBtnMenuInvestCell::kCount; ++i)
            RemoteImageLoader::setImage(images.at(i), m_platform.at(i).imageUrl);
    }
    m_newsHeader->setDelegate(this);
    // The news list is redrawn on each reload, even when the answer left it empty.
    TabPageParts::showNews(m_newsTableView, m_newsRows, m_newsArray);
}

void KVTInvestController::NavMeClick()
{
    TabNavigation::openMine(this);
}

void KVTInvestController::NavMoreClick()
{
    TabNavigation::openMore(this);
}

void KVTInvestController::brisalJinRong()
{
    openPartner(0);
}

void KVTInvestController::tavonWang()
{
    openPartner(1);
}

void KVTInvestController::quenorJinRong()
{
    openPartner(2);
}

void KVTInvestController::openPartner(int position)
{
    // Before the first answer m_platform is empty, so every partner tap returns here.
    if (position < 0 || position >= m_platform.size())
        return;
    // A copy, so it stays whole even if a new answer replaces m_platform.
    const KVTBanner partner = m_platform.at(position);
    // No login needed: only a stored member record that says the real-name
    // check has not passed sends the member there first.
    const std::unique_ptr<KVTSetting> setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    // Only the exact text "0" counts as not verified. Any other value, empty included, goes
    // straight on to the partner's page.
    if (setting->user().isVerify == QLatin1String("0")) {
        // After the push the partner page is not opened; the member must tap the button again.
        Screen *realName = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("RealNameAuth"));
        realName->setProperty("from", QStringLiteral("PUSHBACK"));
        TabNavigation::push(this, realName);
        return;
    }
    // The entry's title goes along with its link.
    LinkOpener::openWebPage(this, partner.linkUrl, partner.title);
}

void KVTInvestController::didSelectNewsRow(int row)
{
    // The row number is passed on unchanged, as an index into the current news list.
    TabPageParts::openNews(this, m_newsArray, row);
}

void KVTInvestController::KVTBannerCellDidClicked(KVTBannerCell *, qint64 index)
{
    // The carousel's index is looked up in m_banner, the list its pictures were taken from.
    TabPageParts::openLink(this, m_banner, index);
}

void KVTInvestController::KVTNewsCenterTitleViewDidClickMoreBtn(KVTNewsCenterTitleView *, QAbstractButton *)
{
    // The news centre receives the types from the latest answer.
    TabNavigation::openNewsCentre(this, m_newsTypeArray);
}
