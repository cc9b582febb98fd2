/*
 * Builds and runs the home tab, registered as the Home storyboard's screen with no identifier.
 * loadView lays out a scroll page holding a banner carousel, the button menu, member services, a
 * footer, the news header and the news list, and floats a sign-in button over the root.
 * viewDidLoad wires the news list, the pull-down reload and the menu and sign-in actions. Each
 * appearance and each pull calls reGetData, which posts "homePages" through m_reload; answered
 * sets the sign-in state, stores the lists and pushes them into the cells through reloadData. A
 * sign-in tap posts "signIn", covers the tab shell while the request is out, and on success shows
 * a picture overlay and fades the button.
 */
#include "member/home/KVTHomeController.h"

#include "account/login/LoginGate.h"
#include "mall/facade/KVTModelView.h"
#include "member/home/KVTBtnMenuCell.h"
#include "member/home/KVTMemberServiceCell.h"
#include "member/home/KVTNewsCell.h"
#include "member/home/KVTNewsCenterTitleView.h"
#include "member/home/TabNavigation.h"
#include "member/home/TabPageParts.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/PictureCarousel.h"
#include "platform/ProgressOverlay.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/TabShell.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBannerCell.h"

#include "ui/LinkOpener.h"
#include "ui/ScrollPage.h"
#include "ui/ShellHooks.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Home"), QString(),
                                            [] { return new KVTHomeController; });

const QString kSignFailure = QStringLiteral("签到失败");
const QColor kBackground(241, 242, 246);

} // namespace

KVTHomeController::SignButtonOffsets KVTHomeController::signButtonOffsets(const QSize &screen)
{
    // The first test takes every screen under 568 high; the width test at 736 catches that screen
    // in landscape. Any other size gets the struct's default offsets.
    if (screen.height() < 568)
        return {1, 229};
    if (screen.height() == 568)
        return {20, 96};
    if (screen.height() == 667)
        return {28, 195};
    if (screen.height() == 736 || screen.width() == 736)
        return {40, 270};
    return {};
}

KVTHomeController::KVTHomeController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_reload(this)
{
}

QWidget *KVTHomeController::loadView()
{
    const ScrollPage::Page page = ScrollPage::make(QStringLiteral("mainTableView"), kBackground);
    QWidget *root = page.root;
    QScrollArea *scroll = page.scroll;
    QWidget *content = page.content;
    QVBoxLayout *layout = page.layout;
    const QPalette &palette = page.palette;

    m_bannerCell = TabPageParts::addCarousel(page, QStringLiteral("BannerCell"));

    m_btnMenuCell = new KVTBtnMenuCell(content);
    layout->addWidget(m_btnMenuCell);

    m_memberServiceCell = new KVTMemberServiceCell(content);
    layout->addWidget(m_memberServiceCell);
    auto *footer = new QWidget(content);
    footer->setObjectName(QStringLiteral("memberServiceFooter"));
    footer->setFixedHeight(kFooterHeight);
    footer->setAutoFillBackground(true);
    footer->setPalette(palette);
    layout->addWidget(footer);

    m_newsHeader = new KVTNewsCenterTitleView(content);
    layout->addWidget(m_newsHeader);

    QListView *news = KVTNewsCell::makeList(content);
    layout->addWidget(news);
    layout->addStretch(1);
    scroll->setWidget(content);

    // Floats over the page, placed by screen size.
    m_signBtn = new ImageButton(root);
    m_signBtn->setObjectName(QStringLiteral("signBtn"));
    m_signBtn->setFocusPolicy(Qt::NoFocus);
    m_signBtn->setImageNames(QStringLiteral("homeSignIn"));
    // expandedTo keeps the larger size in each direction, so an image of 40×60 gives a 44×60
    // button.
    m_signBtn->setFixedSize(NamedImage::pointSize(QStringLiteral("homeSignIn")).expandedTo(QSize(44, 44)));
    // The opacity effect is what the fade animates and what signBtnAlpha reads.
    m_signOpacity = new QGraphicsOpacityEffect(m_signBtn);
    m_signOpacity->setOpacity(1);
    m_signBtn->setGraphicsEffect(m_signOpacity);
    // Stays hidden until an answer's isSign of "0" shows it.
    m_signBtn->hide();
    // The root's resizes, moves and shows reach eventFilter, which places the sign-in button
    // again.
    root->installEventFilter(this);

    m_mainTableView = scroll;
    m_content = content;
    m_newsTableView = news;
    return root;
}

void KVTHomeController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    m_bannerImg.reserve(5);
    m_banner.reserve(5);
    m_singleImg.reserve(5);
    m_singleBanner.reserve(5);
    m_newsArray.reserve(5);
    m_newsTypeArray.reserve(5);

    m_newsRows = new RowListModel(this);
    m_newsCell = TabPageParts::setUpNews(m_newsTableView, m_newsRows, this, [this](int row) { didSelectNewsRow(row); });

    m_refreshHeader = m_reload.addHeader(m_mainTableView, [this] { reGetData(); });

    const QList<ImageButton *> &menu = m_btnMenuCell->buttons();
    // The order matches KVTBtnMenuCell::items(), and the loop stops at the shorter of the two
    // lists.
    const QList<void (KVTHomeController::*)()> actions{
        &KVTHomeController::accountBtnClick,     &KVTHomeController::investBtnClick,
        &KVTHomeController::borrowBtnClick,      &KVTHomeController::pointMarketBtnClick,
        &KVTHomeController::specialSaleBtnClick, &KVTHomeController::giftPacketBtnClick};
    for (int i = 0; i < menu.size() && i < actions.size(); ++i)
        connect(menu.at(i), &QAbstractButton::clicked, this, actions.at(i));
    connect(m_signBtn, &QAbstractButton::clicked, this, &KVTHomeController::signBtnClick);

    setNavTitle();
    // Run before any answer, so the cells get their delegates and start with empty lists.
    reloadData();
}

void KVTHomeController::setNavTitle()
{
    TabNavigation::setBarItems(this);
    auto *titleView = new QLabel;
    titleView->setObjectName(QStringLiteral("homeTitleView"));
    titleView->setPixmap(NamedImage::pixmap(QStringLiteral("home@2_14")));
    titleView->setFixedSize(NamedImage::pointSize(QStringLiteral("home@2_14")));
    titleView->setScaledContents(true);
    setTitleView(titleView);
}

void KVTHomeController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    KVTBaseMethod::fetchTokenWhenNoneStored();
    // Hidden on every appearance; only the fresh answer's isSign decides whether it comes back.
    m_signBtn->hide();
    layoutSignBtn();
    reGetData();
}

bool KVTHomeController::eventFilter(QObject *watched, QEvent *event)
{
    // Placed from the screen's edges: the view's place on it counts too.
    if (isViewLoaded() && watched == view()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        layoutSignBtn();
    return KVTBaseViewController::eventFilter(watched, event);
}

void KVTHomeController::layoutSignBtn()
{
    if (!m_signBtn)
        return;
    const SignButtonOffsets offsets = signButtonOffsets(MainScreen::size());
    QWidget *root = view();
    // From the screen's edges: on the phone the tab root runs under the
    // tab bar, so the bottom offset counts from the bottom of the screen.
    const QWidget *screen = root->window();
    // Window coordinates: with a 375 wide window, a 44 wide button and a right offset of 20, x is
    // 311.
    const QPoint onScreen(screen->width() - offsets.right - m_signBtn->width(),
                          screen->height() - offsets.bottom - m_signBtn->height());
    m_signBtn->move(root->mapFrom(screen, onScreen));
    m_signBtn->raise();
    // The menu keeps its labels and buttons clear of it (the page at its top).
    if (m_btnMenuCell && m_mainTableView) {
        if (m_content && m_content->layout())
            m_content->layout()->activate();
        const QPoint inPage = m_mainTableView->viewport()->mapFrom(root, m_signBtn->pos());
        // The band is given in the menu's own coordinates. A band that falls outside the menu is
        // ignored by its layout.
        const int top = inPage.y() - m_btnMenuCell->y();
        m_btnMenuCell->setCoveredBand(top, top + m_signBtn->height() - 1);
    }
    root->window()->update();
}

void KVTHomeController::reGetData()
{
    FormParameters form;
    form.add(QStringLiteral("phoneModel"), KVTModelView::phoneModel())
        .add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    m_reload.run(
        [form](const PageReload::Answered &answered, const PageReload::Failed &failed, QObject *context) {
            KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("homePages")), form,
                                                   answered, failed, context);
        },
        [this](const QJsonObject &data) { answered(data); });
}

void KVTHomeController::answered(const QJsonObject &data)
{
    // Done first, so the sign-in button is settled even when the lists that follow are empty.
    applySign(data);

    m_banner = KVTBanner::listFromJson(data.value(QStringLiteral("rollImageList")));
    m_bannerImg = KVTBanner::imageUrlsOf(m_banner);
    m_singleBanner = KVTBanner::listFromJson(data.value(QStringLiteral("memberList")));
    m_singleImg = KVTBanner::imageUrlsOf(m_singleBanner);
    m_newsArray = JsonMapper::listFromJson<KVTNewsModel>(data.value(QStringLiteral("newsList")).toArray());
    m_newsTypeArray = JsonMapper::listFromJson<KVTNewsTypeModel>(data.value(QStringLiteral("newTypeList")).toArray());
    reloadData();
}

void KVTHomeController::applySign(const QJsonObject &data)
{
    QString isSign;
    // A missing or unreadable isSign, or any value other than "0" or "1", leaves the button as it
    // is.
    if (!JsonMapper::textFromJson(data.value(QStringLiteral("isSign")), &isSign))
        return;
    if (isSign == QLatin1String("0")) {
        // Stops any running fade first, so it cannot overwrite the opacity set next.
        stopSignFade();
        setSignBtnAlpha(1);
        m_signBtn->show();
    } else if (isSign == QLatin1String("1")) {
        stopSignFade();
        setSignBtnAlpha(0);
        m_signBtn->hide();
    }
}

double KVTHomeController::signBtnAlpha() const
{
    return m_signOpacity ? m_signOpacity->opacity() : 1.0;
}

void KVTHomeController::setSignBtnAlpha(double alpha)
{
    m_signOpacity->setOpacity(alpha);
}

void KVTHomeController::stopSignFade()
{
    if (m_signFade) {
        m_signFade->stop();
        delete m_signFade.data();
    }
    // Whether or not a fade was running, the button leaves the faded state and takes taps again.
    m_signFaded = false;
    m_signBtn->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void KVTHomeController::reloadData()
{
    m_bannerCell->setDelegate(this);
    m_bannerCell->setBannerImageWithImgArray(m_bannerImg);
    m_memberServiceCell->setDelegate(this);
    m_memberServiceCell->setImgArray(m_singleImg);
    m_newsHeader->setDelegate(this);
    TabPageParts::showNews(m_newsTableView, m_newsRows, m_newsArray);
}

void KVTHomeController::signBtnClick()
{
    // Only one sign-in can be out at a time, and a faded button ignores taps until an answer
    // resets it.
    if (m_signing || m_signFaded)
        return;
    if (!LoginGate::passes(this))
        return;
    setSigning(true);
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    QPointer<KVTHomeController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("signIn")), form,
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            self->setSigning(false);
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            self->showAnimated();
            // Invisible from now on and, as on the phone, no target for
            // taps until an answer shows it again.
            self->m_signFaded = true;
            self->m_signBtn->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            if (self->m_signFade)
                delete self->m_signFade.data();
            // Parented to the button and set to DeleteWhenStopped, so it deletes itself when it
            // ends. It fades from the current opacity, not from 1.
            auto *fade = new QPropertyAnimation(self->m_signOpacity, "opacity", self->m_signBtn);
            fade->setDuration(kSignFadeMs);
            fade->setStartValue(self->signBtnAlpha());
            fade->setEndValue(0.0);
            self->m_signFade = fade;
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        },
        [self](const RequestError &) {
            if (!self)
                return;
            self->setSigning(false);
            // setSigning(false) has already enabled the button again, so the member can retry.
            self->makeToastTip(kSignFailure);
        },
        this);
}

void KVTHomeController::setSigning(bool signing)
{
    m_signing = signing;
    // The button stays disabled while the request is out, on top of the m_signing check.
    m_signBtn->setEnabled(!signing);
    // The member sees how the sign-in ends: no leaving the home (bar, tabs)
    // while it is out.
    if (signing) {
        TabShell *shell = tabBarController();
        QWidget *host = shell ? shell->view() : view()->window();
        // Rebuilt only when there is none or its host has changed, for example when the screen
        // enters or leaves a tab shell.
        if (!m_signingOverlay || m_signingOverlay->parentWidget() != host) {
            delete m_signingOverlay.data();
            m_signingOverlay = new ProgressOverlay(host);
            m_signingOverlay->setObjectName(QStringLiteral("signingOverlay"));
        }
        m_signingOverlay->showAnimated(true);
    } else if (m_signingOverlay) {
        m_signingOverlay->hideAnimated(true);
    }
}

void KVTHomeController::showAnimated()
{
    TabShell *shell = tabBarController();
    QWidget *host = shell ? shell->view() : view()->window();
    // A previous overlay that is still up is scheduled for deletion, so only one is shown.
    if (m_animatedOverlay)
        m_animatedOverlay->deleteLater();
    auto *overlay = new ProgressOverlay(host);
    overlay->setObjectName(QStringLiteral("signOverlay"));
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("signOverlayPicture"));
    picture->setPixmap(NamedImage::pixmap(QStringLiteral("签到浮层")));
    picture->setFixedSize(NamedImage::pointSize(QStringLiteral("签到浮层")));
    picture->setScaledContents(true);
    overlay->setCustomView(picture);
    overlay->setBoxColor(Qt::transparent);
    overlay->setDimColor(QColor(0, 0, 0, 128));
    overlay->showAnimated(true);
    m_animatedOverlay = overlay;
    // Tied to the overlay: it goes with it, whatever happens to the screen.
    auto *timer = new QTimer(overlay);
    timer->setObjectName(QStringLiteral("signOverlayTimer"));
    timer->setSingleShot(true);
    timer->setInterval(kSignOverlayMs);
    // Fires once after kSignOverlayMs, hides the overlay and deletes it; the timer, as its child,
    // is deleted with it.
    connect(timer, &QTimer::timeout, overlay, [overlay] {
        overlay->hideAnimated(true);
        overlay->deleteLater();
    });
    timer->start();
}

void KVTHomeController::push(Screen *screen)
{
    TabNavigation::push(this, screen);
}

void KVTHomeController::pushPair(const QString &storyboard, const QString &identifier)
{
    TabNavigation::pushPair(this, storyboard, identifier);
}

void KVTHomeController::selectTab(int index)
{
    // Without a tab shell the tap does nothing.
    if (TabShell *shell = tabBarController())
        shell->setSelectedIndex(index);
}

void KVTHomeController::NavMeClick()
{
    TabNavigation::openMine(this);
}

void KVTHomeController::NavMoreClick()
{
    TabNavigation::openMore(this);
}

void KVTHomeController::accountBtnClick()
{
    pushPair(QStringLiteral("Mine"), QStringLiteral("mine"));
}

void KVTHomeController::investBtnClick()
{
    selectTab(ShellHooks::Invest);
}

void KVTHomeController::borrowBtnClick()
{
    selectTab(ShellHooks::Borrow);
}

void KVTHomeController::pointMarketBtnClick()
{
    selectTab(ShellHooks::PointMarket);
}

void KVTHomeController::specialSaleBtnClick()
{
    pushPair(QStringLiteral("Home"), QStringLiteral("SuperSale"));
}

void KVTHomeController::giftPacketBtnClick()
{
    pushPair(QStringLiteral("Home"), QStringLiteral("GiftPacket"));
}

void KVTHomeController::didSelectNewsRow(int row)
{
    TabPageParts::openNews(this, m_newsArray, row);
}

void KVTHomeController::KVTBannerCellDidClicked(KVTBannerCell *, qint64 index)
{
    TabPageParts::openLink(this, m_banner, index);
}

void KVTHomeController::MemberServiceCellDidSelectItemAtIndex(KVTMemberServiceCell *, int index)
{
    TabPageParts::openLink(this, m_singleBanner, index, LinkOpener::PictureLinkRule::AlwaysLink);
}

void KVTHomeController::KVTNewsCenterTitleViewDidClickMoreBtn(KVTNewsCenterTitleView *, QAbstractButton *)
{
    TabNavigation::openNewsCentre(this, m_newsTypeArray);
}
