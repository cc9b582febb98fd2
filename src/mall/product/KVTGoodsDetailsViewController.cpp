// One file for the product page: the gallery, the option rows, favourite and
// exchange all read and order around the one variant answer the page holds.

#include "mall/product/KVTGoodsDetailsViewController.h"

#include "account/login/LoginGate.h"
#include "mall/facade/KVTModelView.h"
#include "mall/product/KVTCycGoodsDetailsTableViewCell.h"
#include "mall/product/KVTGoodsDetailsTableViewCell.h"
#include "platform/AppLifetime.h"
#include "platform/BodyLimit.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/PageFlip.h"
#include "platform/RequestDeadline.h"
#include "platform/Storyboard.h"
#include "platform/WebAddress.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/KVTContractTextView.h"
#include "ui/STAlertView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTextCursor>
#include <QVBoxLayout>
#include <limits>

// Category used for the pages that were not shown and for the default purchase-limit notice.
Q_LOGGING_CATEGORY(lcGoodsDetails, "kvt.mall.goodsdetails")

namespace {
// Lets the storyboard build this page by the names "PointMarket" and "goodsDetails".
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("goodsDetails"),
                                            [] { return new KVTGoodsDetailsViewController; });

// The tag values are also the suffixes of the tab widgets' object names, which tabButton, tabLabel
// and markTab look up.
constexpr int kDescriptionTab = 3000;
constexpr int kParametersTab = 3001;
constexpr int kTabBarHeight = 40;
// These four titles name the option rows, pick the lists in forTitle and match the titles that
// buttonsPerRow compares.
const QString kColor = QStringLiteral("颜色");
const QString kSize = QStringLiteral("尺寸");
const QString kStandard = QStringLiteral("规格");
const QString kPattern = QStringLiteral("图案");
const QString kNetworkFailure = KVTExtension::networkFailure();
const QString kNoVariant = QStringLiteral("商品信息不完整");

// Paints widget's whole area in colour (the page's panels and rules).
void fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
}

// The empty text, never null: a null value would end the request's form.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The description and parameters pages: the page's HTML fetched over
// http(s) and shown as rich text with its http(s) pictures (through the
// image loader), with no script, no bridge and nothing else fetched. A web
// module may install a real web view instead.
QNetworkAccessManager *pageFetcher()
{
    // One fetcher serves every page; the QPointer lets a new one be made if AppLifetime has
    // deleted the old.
    static QPointer<QNetworkAccessManager> fetcher;
    if (!fetcher) {
        fetcher = new QNetworkAccessManager;
        AppLifetime::adopt(fetcher);
    }
    return fetcher;
}

void fetchPageInto(QWidget *view, const QUrl &url)
{
    // Only a KVTContractTextView gets a page; any other widget from the maker is left as it is.
    auto *text = qobject_cast<KVTContractTextView *>(view);
    if (!text)
        return;
    // The address is stored on the view, so the answer can tell whether it is still the page
    // wanted.
    text->setProperty("kvtPageUrl", url);
    // Cleared first, so the old page does not stay up while the new one loads; an empty address
    // leaves the view blank.
    text->clear();
    if (url.isEmpty())
        return;
    QNetworkRequest request(url);
    // 30 seconds without data ends the transfer.
    request.setTransferTimeout(30000);
    // Redirects are followed except those from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = pageFetcher()->get(request);
    // The address comes from the service and may be any host: its answer
    // is held to the answer limit and the deadline like the service's own.
    BodyLimit::watch(reply, BodyLimit::kAnswerBytes);
    RequestDeadline::arm(reply, AppConfig::shared().requestDeadlineMs());
    QPointer<KVTContractTextView> target(text);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, target, url] {
        // Scheduled for deletion first, so every return below still frees the reply.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            if (BodyLimit::exceeded(reply) || RequestDeadline::passed(reply))
                qCInfo(lcGoodsDetails) << "page not shown:" << url.path().left(200)
                                       << (BodyLimit::exceeded(reply) ? "too large" : "took too long");
            else
                qCInfo(lcGoodsDetails) << "page not shown:" << url.path().left(200) << reply->error();
            return;
        }
        // A page that changed its address meanwhile keeps the newer one.
        if (!target || target->property("kvtPageUrl").toUrl() != url)
            return;
        // At most 2 MiB of the answer is read and shown.
        constexpr qint64 kMaxPage = 2 * 1024 * 1024;
        // The final address after any redirects is handed over with the HTML.
        target->setPage(QString::fromUtf8(reply->read(kMaxPage)), reply->url());
    });
}

KVTGoodsDetailsViewController::WebContentMaker &webContentMaker()
{
    static KVTGoodsDetailsViewController::WebContentMaker maker{
        [](QWidget *parent) -> QWidget * {
            auto *view = new KVTContractTextView(parent);
            view->setFrameShape(QFrame::NoFrame);
            view->setLoadsPictures(true);
            return view;
        },
        fetchPageInto};
    return maker;
}

void addOption(QList<KVTProductOption> &list, const KVTProductOption &option)
{
    // Options without a description or a value are skipped, and a bizvalue seen before keeps its
    // first option, so variants that share a colour give one colour button.
    if (!option.hasBizdesc() || option.bizvalue.isEmpty())
        return;
    for (const KVTProductOption &kept : list) {
        if (kept.bizvalue == option.bizvalue)
            return;
    }
    list.append(option);
}
} // namespace

// The default notice only logs; the static function can be replaced, and when it is empty
// buyProducts shows nothing for that answer.
std::function<void()> KVTGoodsDetailsViewController::showBuyLimitNotice = [] {
    qCInfo(lcGoodsDetails) << "purchase limit reached";
};

const QList<KVTProductOption> &KVTGoodsDetailsViewController::OptionLists::forTitle(const QString &title) const
{
    if (title == kColor)
        return color;
    if (title == kSize)
        return size;
    if (title == kStandard)
        return standard;
    // Any title not matched above, not just the pattern title, gets the pattern list.
    return pattern;
}

KVTGoodsDetailsViewController::KVTGoodsDetailsViewController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_userModel(KVTUserModel::sharedUserModel())
    , m_setting(KVTSetting::userSettingWithUid(m_userModel->uid()))
{
    setTitle(QStringLiteral("商品详情"));
}

KVTGoodsDetailsViewController::~KVTGoodsDetailsViewController() = default;

KVTGoodsDetailsViewController::OptionLists
KVTGoodsDetailsViewController::buildOptionLists(const QList<KVTSecondProductModel> &variants)
{
    OptionLists lists;
    for (const KVTSecondProductModel &variant : variants) {
        addOption(lists.color, variant.color);
        addOption(lists.size, variant.pSize);
        addOption(lists.standard, variant.standard);
        addOption(lists.pattern, variant.pattern);
    }
    // Titles keep a fixed order, colour, size, standard, pattern, with only the non-empty lists:
    // variants red/L and blue/L give colour [red, blue], size [L] and the titles colour and size.
    if (!lists.color.isEmpty())
        lists.titles << kColor;
    if (!lists.size.isEmpty())
        lists.titles << kSize;
    if (!lists.standard.isEmpty())
        lists.titles << kStandard;
    if (!lists.pattern.isEmpty())
        lists.titles << kPattern;
    return lists;
}

bool KVTGoodsDetailsViewController::canExchange(const QString &status, const QString &leftNum)
{
    // A stock that is not a number counts as 0, so the button is off whatever the status.
    return leftNum.toInt() >= 1 && status == QStringLiteral("5");
}

QString KVTGoodsDetailsViewController::exchangeImageName(bool enabled)
{
    return enabled ? QStringLiteral("立即兑换@2_03") : QStringLiteral("立即兑换@2_08");
}

QWidget *KVTGoodsDetailsViewController::loadView()
{
    auto *root = new QWidget;
    fill(root, QColor(241, 242, 246));
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The container that PageFlip moves the two pages inside.
    m_mainScrollView = new QWidget(root);
    layout->addWidget(m_mainScrollView, 1);

    // First page: the product, its option rows and the hint to pull on.
    m_baseTableView = new QScrollArea;
    m_baseTableView->setObjectName(QStringLiteral("baseTableView"));
    m_baseTableView->setFrameShape(QFrame::NoFrame);
    m_baseTableView->setWidgetResizable(true);
    m_baseTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Phone-style: the list scrolls without a bar taking width from the rows.
    m_baseTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_productCell = new KVTCycGoodsDetailsTableViewCell(content);
    connect(m_productCell, &KVTCycGoodsDetailsTableViewCell::stepperTapped, this,
            &KVTGoodsDetailsViewController::changeNumber);
    contentLayout->addWidget(m_productCell);

    m_optionList = new QListView(content);
    m_optionList->setFrameShape(QFrame::NoFrame);
    m_optionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optionList->setSelectionMode(QAbstractItemView::NoSelection);
    m_optionList->setFocusPolicy(Qt::NoFocus);
    // Adjust lays the rows out again whenever the list's width changes.
    m_optionList->setResizeMode(QListView::Adjust);
    m_optionList->setSpacing(0);
    m_rows = new QStandardItemModel(this);
    m_rowDelegate = new KVTGoodsDetailsTableViewCell(m_optionList);
    m_optionList->setModel(m_rows);
    m_optionList->setItemDelegate(m_rowDelegate);
    // Clicks are read from the viewport in eventFilter, since the buttons are painted and are not
    // widgets.
    m_optionList->viewport()->installEventFilter(this);
    contentLayout->addWidget(m_optionList);

    m_footerView = new QWidget(content);
    // Twice the tab bar's height: the hint fills the top 40 and the tab header sits in the lower
    // 40 while the first page shows.
    m_footerView->setFixedHeight(2 * kTabBarHeight);
    auto *hint = new QLabel(QStringLiteral("继续拖动，查看图文详情"), m_footerView);
    hint->setAlignment(Qt::AlignCenter);
    hint->setGeometry(0, 0, MainScreen::width(), kTabBarHeight);
    hint->setStyleSheet(QStringLiteral("color: rgb(138,144,148);"));
    contentLayout->addWidget(m_footerView);
    // The stretch keeps the content at the top when it is shorter than the scroll area.
    contentLayout->addStretch(1);
    m_baseTableView->setWidget(content);

    // Second page: the description and the parameters.
    m_standView = new QWidget;
    m_standView->setObjectName(QStringLiteral("standView"));
    fill(m_standView, Qt::white);
    // The resize of the second page is caught in eventFilter to place the web view and the hint.
    m_standView->installEventFilter(this);
    m_showWebLabel = new QLabel(m_standView);
    m_showWebLabel->setAlignment(Qt::AlignCenter);
    m_showWebLabel->setStyleSheet(QStringLiteral("color: rgb(138,144,148); background: white;"));
    // setShowWebLabel changes this effect's opacity as the page is pulled.
    m_showWebLabel->setGraphicsEffect(new QGraphicsOpacityEffect(m_showWebLabel));
    // Starts at opacity 0, so the hint is hidden until PageFlip reports a pull.
    setShowWebLabel(0, PageFlip::backHintText(0));

    // PageFlip swaps the two pages; its signals move the tab header and fade the back hint.
    m_pageFlip = new PageFlip(m_mainScrollView, m_baseTableView, m_standView);
    m_pageFlip->watchFirstPageList(m_baseTableView);
    connect(m_pageFlip, &PageFlip::flipped, this, &KVTGoodsDetailsViewController::placeTabHeader);
    connect(m_pageFlip, &PageFlip::backHintChanged, this, &KVTGoodsDetailsViewController::setShowWebLabel);

    // The bar under both pages: favourite and exchange.
    auto *bottomBar = new QWidget(root);
    bottomBar->setFixedHeight(49);
    fill(bottomBar, Qt::white);
    auto *barLayout = new QHBoxLayout(bottomBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    auto *favourite = new QPushButton(bottomBar);
    favourite->setObjectName(QStringLiteral("favoriteButton"));
    favourite->setFlat(true);
    favourite->setCursor(Qt::PointingHandCursor);
    favourite->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; }"));
    auto *favLayout = new QHBoxLayout(favourite);
    favLayout->setContentsMargins(0, 0, 0, 0);
    favLayout->setSpacing(6);
    favLayout->addStretch(1);
    m_favoritedImageView = new QLabel(favourite);
    // Both labels let clicks through to the button underneath.
    m_favoritedImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_favoriteLabel = new QLabel(favourite);
    m_favoriteLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_favoriteLabel->setStyleSheet(QStringLiteral("color: rgb(53,53,53);"));
    favLayout->addWidget(m_favoritedImageView);
    favLayout->addWidget(m_favoriteLabel);
    favLayout->addStretch(1);
    m_favoriteButton = favourite;
    connect(favourite, &QPushButton::clicked, this, &KVTGoodsDetailsViewController::followWithinterest);
    // Stretch 2 against the exchange button's 3 gives the favourite button two fifths of the bar.
    barLayout->addWidget(favourite, 2);

    m_buyGoodsButton = new ImageButton(bottomBar);
    m_buyGoodsButton->setObjectName(QStringLiteral("buyGoodsButton"));
    m_buyGoodsButton->setText(QStringLiteral("立即兑换"));
    m_buyGoodsButton->setTitleColor(Qt::white);
    QFont buyFont = m_buyGoodsButton->font();
    buyFont.setPixelSize(17);
    m_buyGoodsButton->setFont(buyFont);
    connect(m_buyGoodsButton, &QAbstractButton::clicked, this, &KVTGoodsDetailsViewController::buyProducts);
    barLayout->addWidget(m_buyGoodsButton, 3);
    layout->addWidget(bottomBar);
    return root;
}

void KVTGoodsDetailsViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // Run after loadView, because the header is made inside m_footerView; the two refreshes show
    // the state of the still empty models.
    buildTabHeader();
    refreshFavourite();
    refreshExchangeButton();
}

void KVTGoodsDetailsViewController::buildTabHeader()
{
    const int width = MainScreen::width();
    // Starts under the hint in the footer, where placeTabHeader puts it back for the first page.
    m_tabHeader = new QWidget(m_footerView);
    m_tabHeader->setObjectName(QStringLiteral("tabHeader"));
    m_tabHeader->setGeometry(0, kTabBarHeight, width, kTabBarHeight);
    m_tabHeader->setStyleSheet(QString());
    auto colored = [this](const QRect &rect, const QColor &color) {
        auto *w = new QWidget(m_tabHeader);
        w->setGeometry(rect);
        fill(w, color);
    };
    // A white background, a short divider in the middle and a rule along the bottom.
    colored(QRect(0, 0, width, kTabBarHeight), Qt::white);
    colored(QRect(width / 2 - 1, 10, 1, 20), QColor(241, 242, 246));
    colored(QRect(0, 39, width, 1), QColor(226, 226, 228));

    // Each label is 70 wide with its picture 10 to the right: on a 375 wide screen the description
    // label starts at 48 with its picture at 128, the parameters label at 236 with its picture at
    // 316.
    const struct { int tag; QString title; int x; } tabs[] = {
        {kDescriptionTab, QStringLiteral("商品描述"), width / 4 - 45},
        {kParametersTab, QStringLiteral("规格参数"), width * 3 / 4 - 45},
    };
    for (const auto &tab : tabs) {
        auto *label = new QLabel(tab.title, m_tabHeader);
        label->setObjectName(QStringLiteral("tabLabel%1").arg(tab.tag));
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(16);
        label->setFont(font);
        label->setGeometry(tab.x, 10, 70, 20);
        auto *picture = new QLabel(m_tabHeader);
        picture->setObjectName(QStringLiteral("tabPicture%1").arg(tab.tag));
        picture->setGeometry(tab.x + 70 + 10, 12, 16, 16);
        picture->setScaledContents(true);
        auto *button = new QPushButton(m_tabHeader);
        button->setObjectName(QStringLiteral("tabButton%1").arg(tab.tag));
        button->setProperty("tag", tab.tag);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        // Each flat button covers its half of the bar and, made after the label and picture, lies
        // over them to take the click.
        button->setGeometry(tab.tag == kDescriptionTab ? 0 : width / 2, 0, width / 2, kTabBarHeight);
        const int tag = tab.tag;
        connect(button, &QPushButton::clicked, this, [this, tag] { selectTab(tag); });
    }
    // Marks the description tab without loading a page; the page comes with the first variant
    // answer.
    markTab(kDescriptionTab);
}

QAbstractButton *KVTGoodsDetailsViewController::tabButton(int tag) const
{
    return m_tabHeader ? m_tabHeader->findChild<QAbstractButton *>(QStringLiteral("tabButton%1").arg(tag)) : nullptr;
}

QLabel *KVTGoodsDetailsViewController::tabLabel(int tag) const
{
    return m_tabHeader ? m_tabHeader->findChild<QLabel *>(QStringLiteral("tabLabel%1").arg(tag)) : nullptr;
}

void KVTGoodsDetailsViewController::markTab(int tag)
{
    m_markedTab = tag;
    for (int t : {kDescriptionTab, kParametersTab}) {
        const bool marked = t == tag;
        if (QLabel *label = tabLabel(t))
            label->setStyleSheet(marked ? QStringLiteral("color: rgb(28,181,242);")
                                        : QStringLiteral("color: rgb(53,53,53);"));
        if (auto *picture = m_tabHeader->findChild<QLabel *>(QStringLiteral("tabPicture%1").arg(t)))
            picture->setPixmap(NamedImage::pixmap(marked ? QStringLiteral("mall@2_39") : QStringLiteral("mall@2_37")));
    }
}

void KVTGoodsDetailsViewController::selectTab(int tag)
{
    markTab(tag);
    // The parameters tab loads ProductNormURL and every other tag the description's address.
    loadWebPage(tag == kParametersTab ? m_detailsModel.ProductNormURL : m_detailsModel.productDepictURL);
}

void KVTGoodsDetailsViewController::placeTabHeader(int page)
{
    if (!m_tabHeader)
        return;
    // Page 1 is the second page: the header moves to its top and returns to the footer for the
    // first page.
    if (page == 1) {
        m_tabHeader->setParent(m_standView);
        m_tabHeader->move(0, 0);
    } else {
        m_tabHeader->setParent(m_footerView);
        m_tabHeader->move(0, kTabBarHeight);
    }
    // Qt hides a widget when its parent changes, so it is shown again and raised over the page.
    m_tabHeader->show();
    m_tabHeader->raise();
}

void KVTGoodsDetailsViewController::setShowWebLabel(qreal opacity, const QString &text)
{
    m_showWebLabelOpacity = opacity;
    m_showWebLabel->setText(text);
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_showWebLabel->graphicsEffect()))
        effect->setOpacity(opacity);
    // Hidden at opacity 0 so the label cannot cover the page.
    m_showWebLabel->setVisible(opacity > 0);
    m_showWebLabel->raise();
}

bool KVTGoodsDetailsViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Event type first: while the view is torn down its viewport still sends events.
    if (event->type() == QEvent::MouseButtonRelease && m_optionList && watched == m_optionList->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QPoint pos = mouse->position().toPoint();
            const QModelIndex index = m_optionList->indexAt(pos);
            // An invalid index or a point outside every button gives no hit, and the release goes
            // on to the view.
            if (const auto hit = KVTGoodsDetailsTableViewCell::hitTest(index, m_optionList->visualRect(index), pos)) {
                selectOption(*hit);
                // The release is consumed once an option is taken.
                return true;
            }
        }
    } else if (watched == m_standView && event->type() == QEvent::Resize) {
        const int w = m_standView->width();
        if (m_standWebView)
            m_standWebView->setGeometry(0, kTabBarHeight, w, qMax(0, m_standView->height() - kTabBarHeight));
        m_showWebLabel->setGeometry(0, kTabBarHeight, w, 30);
    }
    return KVTBaseViewController::eventFilter(watched, event);
}

void KVTGoodsDetailsViewController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    if (NavigationContainer *nav = navigationController()) {
        // The bar's background picture is removed while this page shows and put back in
        // viewWillDisappear.
        nav->navigationBar()->setBackgroundImage(QPixmap());
        nav->navigationBar()->setShadowImage(QPixmap());
    }
    // Redraws from the models already held; no request is sent here.
    reloadList();
}

void KVTGoodsDetailsViewController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    // Each appearance makes a new web view and then asks for the product, whose variant answer
    // loads the marked tab's page into it.
    makeWebView();
    loadProduct();
}

void KVTGoodsDetailsViewController::viewWillDisappear(bool animated)
{
    if (NavigationContainer *nav = navigationController()) {
        nav->navigationBar()->setBackgroundImage(NamedImage::pixmap(QStringLiteral("navBack")));
        nav->navigationBar()->setShadowImage(QPixmap());
    }
    // The real-name alert goes as if cancelled; cancelling does nothing.
    setAlert(nullptr);
    KVTBaseViewController::viewWillDisappear(animated);
}

void KVTGoodsDetailsViewController::makeWebView()
{
    // The old web view, if any, is deleted before the new one takes its place.
    delete m_standWebView;
    QWidget *web = webContentMaker().make(m_standView);
    m_standWebView = web;
    web->setObjectName(QStringLiteral("standWebView"));
    web->setGeometry(0, kTabBarHeight, m_standView->width(), qMax(0, m_standView->height() - kTabBarHeight));
    web->show();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(web))
        m_pageFlip->watchSecondPage(area);
    // The new view shows nothing yet, so no address is held.
    m_webUrl = QUrl();
    if (m_tabHeader && m_tabHeader->parentWidget() == m_standView)
        m_tabHeader->raise();
    m_showWebLabel->raise();
}

void KVTGoodsDetailsViewController::loadWebPage(const QString &address)
{
    // A plain page of the web, nothing else: no local files or app schemes.
    const QUrl url(address);
    const bool web = WebAddress::isWeb(url);
    // Any address that is not a web one becomes an empty URL, which with the default maker just
    // clears the view.
    m_webUrl = web ? url : QUrl();
    if (m_standWebView)
        webContentMaker().load(m_standWebView, m_webUrl);
}

void KVTGoodsDetailsViewController::loadProduct()
{
    // Both answers hide the overlay again.
    showProgressOverlay();
    KVTModelView::getproductInfoWithId(
        text(m_productModel.productid),
        [this](const QJsonObject &answer) {
            hideProgressOverlay();
            // An error answer only shows its message; the page keeps what it held.
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            productLoaded(answer.value(QStringLiteral("data")).toObject());
        },
        [this](const RequestError &) {
            hideProgressOverlay();
            // A failed request also drops the variant, so favourite and exchange stop at
            // hasVariantId.
            m_secondModel.clearData();
            makeToastTip(kNetworkFailure);
        },
        this);
}

void KVTGoodsDetailsViewController::productLoaded(const QJsonObject &data)
{
    m_detailsModel = KVTProductDetailsModel::fromJson(data);
    // picsList and the variants are set by hand from the same data object after fromJson.
    m_detailsModel.picsList = data.value(QStringLiteral("picsList")).toArray();
    QList<KVTSecondProductModel> variants;
    for (const QJsonValue &detail : data.value(QStringLiteral("details")).toArray())
        variants.append(KVTSecondProductModel::fromJson(detail.toObject()));
    m_detailsModel.listArray = variants;

    // The first variant's options, or all empty: the variant request then
    // still carries every field.
    const KVTSecondProductModel first = variants.value(0);
    m_color = text(first.color.bizvalue);
    m_size = text(first.pSize.bizvalue);
    m_standard = text(first.standard.bizvalue);
    m_pattern = text(first.pattern.bizvalue);

    // The option lists must be built before reloadList so the rows match them; the variant request
    // follows with the first variant's options.
    m_options = buildOptionLists(variants);
    reloadList();
    requestVariant();
}

void KVTGoodsDetailsViewController::requestVariant()
{
    // Every request gets a new serial, and each answer checks the one it captured: after picks A
    // and then B, A's late answer is dropped.
    const quint64 serial = ++m_variantSerial;
    // Stays true until the latest request is answered; waitForVariant defers taps while it holds.
    m_variantRequestOut = true;
    showProgressOverlay();
    KVTModelView::getProductDetailsInfoWithId(
        text(m_productModel.productid), m_color, m_size, m_pattern, m_standard, text(m_userModel->uid()),
        [this, serial](const QJsonObject &answer) {
            // An answer overtaken by a later request is stale.
            if (serial != m_variantSerial)
                return;
            m_variantRequestOut = false;
            hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                // An error answer also drops the variant, so the page shows no stock and exchange
                // stays off.
                m_secondModel.clearData();
            } else {
                const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
                // The variant's pictures replace the product's for the carousel.
                m_detailsModel.picsList = data.value(QStringLiteral("picsList")).toArray();
                m_secondModel.fill(data);
            }
            refreshFavourite();
            // Loads the marked tab's page again from the current addresses.
            selectTab(m_markedTab);
            reloadList();
            // Runs last, once the variant is in place, so a deferred tap sees the new answer.
            variantAnswered();
        },
        [this, serial](const RequestError &error) {
            if (serial != m_variantSerial)
                return;
            m_variantRequestOut = false;
            hideProgressOverlay();
            makeToastTip(error.description);
            variantAnswered();
        },
        this);
}

void KVTGoodsDetailsViewController::variantAnswered()
{
    // Copied and cleared before the call, so the deferred action runs once.
    const Pending pending = m_pending;
    m_pending = Pending::None;
    if (pending == Pending::Favourite)
        followWithinterest();
    else if (pending == Pending::Exchange)
        buyProducts();
}

bool KVTGoodsDetailsViewController::waitForVariant(Pending action)
{
    if (!m_variantRequestOut)
        return false;
    // Only one action waits: tapping favourite and then exchange during a request leaves only
    // exchange.
    m_pending = action;
    return true;
}

void KVTGoodsDetailsViewController::reloadList()
{
    // Before the view is loaded there is no header cell or list to fill.
    if (!isViewLoaded())
        return;
    // A stock that is not a number counts as 0, which shows no stock and stops the plus step.
    const int stock = m_secondModel.leftNum.toInt();
    m_productCell->setPictures(m_detailsModel.picUrls());
    m_productCell->setContent(m_detailsModel.name, m_secondModel.points, stock >= 1, m_number, stock);
    refreshExchangeButton();

    // Every row is rebuilt from the held options and selections, and the heights are added up for
    // the list's fixed height.
    m_rows->clear();
    int height = 0;
    for (const QString &title : m_options.titles) {
        auto *item = new QStandardItem(title);
        item->setData(KVTGoodsDetailsTableViewCell::OptionRow, KVTGoodsDetailsTableViewCell::KindRole);
        const QList<KVTProductOption> &options = m_options.forTitle(title);
        item->setData(QVariant::fromValue(options), KVTGoodsDetailsTableViewCell::OptionsRole);
        const QString selected = title == kColor ? m_color
            : title == kSize                     ? m_size
            : title == kStandard                 ? m_standard
                                                 : m_pattern;
        item->setData(selected, KVTGoodsDetailsTableViewCell::SelectedRole);
        item->setEditable(false);
        m_rows->appendRow(item);
        height += KVTGoodsDetailsTableViewCell::rowHeight(int(options.size()),
                                                          KVTGoodsDetailsTableViewCell::buttonsPerRow(title));
    }
    auto *total = new QStandardItem;
    total->setData(KVTGoodsDetailsTableViewCell::TotalRow, KVTGoodsDetailsTableViewCell::KindRole);
    total->setData(pointsTotal(m_number, m_secondModel.points), KVTGoodsDetailsTableViewCell::TotalRole);
    total->setEditable(false);
    m_rows->appendRow(total);
    height += KVTGoodsDetailsTableViewCell::kTotalRowHeight;
    // The list sits inside the scroll area and never scrolls itself: colour with 5 options (106),
    // size with 2 (73) and the total (45) give 224.
    m_optionList->setFixedHeight(height);
}

qint64 KVTGoodsDetailsViewController::pointsTotal(int number, const QString &points)
{
    // Trimmed and read as a number; anything else counts as 0. With 3 and "120" the total is 360.
    const qint64 each = points.trimmed().toLongLong();
    qint64 total = 0;
    if (qMulOverflow(qint64(number), each, &total))
        total = (number < 0) != (each < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return total;
}

void KVTGoodsDetailsViewController::refreshExchangeButton()
{
    if (!m_buyGoodsButton)
        return;
    const bool enabled = canExchange(m_detailsModel.status, m_secondModel.leftNum);
    m_buyGoodsButton->setEnabled(enabled);
    m_buyGoodsButton->setBackgroundImage(NamedImage::pixmap(exchangeImageName(enabled)));
}

void KVTGoodsDetailsViewController::refreshFavourite()
{
    if (!m_favoriteLabel)
        return;
    // Only the exact text "true" counts as favourited.
    const bool favourite = m_secondModel.favorited == QStringLiteral("true");
    m_favoritedImageView->setPixmap(NamedImage::pixmap(favourite ? QStringLiteral("mall@2_15")
                                                                 : QStringLiteral("mall@2_46")));
    m_favoriteLabel->setText(favourite ? QStringLiteral("已关注") : QStringLiteral("关注"));
}

void KVTGoodsDetailsViewController::changeNumber(int tag)
{
    if (tag == KVTCycGoodsDetailsTableViewCell::kMinusTag) {
        // The number never goes below 1 and rises only while it is under the stock, so with a
        // stock of 0 plus does nothing.
        if (m_number >= 2)
            --m_number;
    } else if (m_number < m_secondModel.leftNum.toInt()) {
        ++m_number;
    }
    // m_number is not lowered when a new variant has less stock; buyProducts checks it against
    // leftNum.
    reloadList();
}

void KVTGoodsDetailsViewController::selectOption(const KVTIndexPathButton &button)
{
    const QString value = text(button.selectDict.bizvalue);
    if (button.category == kColor)
        m_color = value;
    else if (button.category == kSize)
        m_size = value;
    else if (button.category == kStandard)
        m_standard = value;
    else
        m_pattern = value;
    // The new choice is drawn at once, then the matching variant is asked for.
    reloadList();
    requestVariant();
}

bool KVTGoodsDetailsViewController::passesMemberGates()
{
    // Read again on every tap, because the member may have logged in or changed since the page was
    // made.
    m_userModel = KVTUserModel::sharedUserModel();
    m_setting = KVTSetting::userSettingWithUid(m_userModel->uid());
    if (!LoginGate::passes(this))
        return false;
    // A missing or non-numeric isVerify also reads as 0 and brings up the alert.
    if (m_setting->user().isVerify.toInt() == 0) {
        showRealNameAlert();
        return false;
    }
    return true;
}

bool KVTGoodsDetailsViewController::hasVariantId()
{
    // Without a variant the request would go out cut short.
    if (!m_secondModel.productDetailId.isEmpty())
        return true;
    makeToastTip(kNoVariant);
    return false;
}

void KVTGoodsDetailsViewController::showRealNameAlert()
{
    // The guarded pointer makes a confirm after the page is gone do nothing.
    QPointer<KVTGoodsDetailsViewController> self(this);
    auto *alert = new STAlertView(
        QStringLiteral("您没有实名认证，是否实名认证"), QString(), QStringLiteral("取消"), QStringLiteral("确定"),
        [] {},
        [self] {
            if (!self || !self->navigationController())
                return;
            Screen *realName = Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("RealNameAuth"));
            realName->setProperty("from", QStringLiteral("PUSHBACK"));
            self->navigationController()->pushViewController(realName, true);
        },
        this);
    // Held by setAlert, so viewWillDisappear can drop it by setting null.
    setAlert(alert);
}

void KVTGoodsDetailsViewController::followWithinterest()
{
    // A tap during a variant request waits and runs from variantAnswered.
    if (waitForVariant(Pending::Favourite))
        return;
    if (!passesMemberGates() || !hasVariantId())
        return;
    const QString detailId = m_secondModel.productDetailId;
    // Asks for the opposite of the shown state: "0" when favourited now, "1" otherwise; the answer
    // turns "1" into "true".
    const QString status = m_secondModel.favorited == QStringLiteral("true") ? QStringLiteral("0")
                                                                             : QStringLiteral("1");
    KVTModelView::getProductFavoriteWithuserId(
        text(m_userModel->uid()), detailId, status,
        [this, detailId, status](const QJsonObject &answer) {
            if (KVTExtension::errorCode(answer) != 0) {
                makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The member may have moved on to another variant meanwhile.
            if (m_secondModel.productDetailId != detailId)
                return;
            m_secondModel.favorited = status == QStringLiteral("1") ? QStringLiteral("true") : QStringLiteral("false");
            refreshFavourite();
        },
        [this](const RequestError &) { makeToastTip(kNetworkFailure); }, this);
}

void KVTGoodsDetailsViewController::buyProducts()
{
    if (waitForVariant(Pending::Exchange))
        return;
    if (!passesMemberGates() || !hasVariantId())
        return;
    // A stock that is not a number counts as 0, so any number is refused.
    if (m_secondModel.leftNum.toInt() < m_number) {
        makeToastTip(QStringLiteral("您选择的商品库存不足，此商品当前库存为%1！请重新选择！").arg(m_secondModel.leftNum));
        return;
    }
    // One exchange at a time: a second tap meanwhile would open a second page.
    if (m_exchangeOut)
        return;
    m_exchangeOut = true;
    KVTModelView::getPromptlyExchangeWithUserId(
        text(m_userModel->uid()), m_secondModel.productDetailId, QString::number(m_number),
        [this](const QJsonObject &answer) {
            m_exchangeOut = false;
            // Code 0 opens the confirm page, code 2 calls the notice if one is set and shows
            // nothing otherwise, and any other code shows the answer's message.
            const qint64 code = KVTExtension::errorCode(answer);
            if (code == 0)
                openExchange(answer);
            else if (code == 2 && showBuyLimitNotice)
                showBuyLimitNotice();
            else if (code != 2)
                makeToastTip(KVTExtension::errorMessage(answer));
        },
        [this](const RequestError &) {
            m_exchangeOut = false;
            makeToastTip(kNetworkFailure);
        },
        this);
}

void KVTGoodsDetailsViewController::openExchange(const QJsonObject &answer)
{
    NavigationContainer *nav = navigationController();
    if (!nav)
        return;
    // The confirm page gets the whole answer, the row titles, the variant, the product and the
    // number as properties.
    Screen *confirm = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("markManm"));
    confirm->setHidesBottomBarWhenPushed(true);
    confirm->setProperty("responseDic", answer);
    confirm->setProperty("listArray", m_options.titles);
    confirm->setProperty("detailModel", QVariant::fromValue(m_secondModel));
    confirm->setProperty("productModel", QVariant::fromValue(m_detailsModel));
    confirm->setProperty("numbers", QString::number(m_number));
    nav->pushViewController(confirm, true);
}
