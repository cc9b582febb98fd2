/*
 * The special sale screen, registered with Storyboard as Home/SuperSale. reGetData posts to
 * preferentialPages; answered fills the carousel pictures, the preference pictures and a single
 * featured product, then starts that product's countdown. reloadData rebuilds the rows in order:
 * the offer row if there is one, then the title and the pictures, each drawn by its own delegate.
 * A serial number drops late answers, and taps open the product, the rush screen or web pages.
 */
#include "mall/offers/KVTSuperSaleController.h"

#include "mall/facade/KVTModelView.h"
#include "mall/offers/KVTSuperSaleCell.h"
#include "mall/offers/KVTSuperSaleCell2.h"
#include "mall/product/MallNavigation.h"
#include "platform/ListHeaderView.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBannerCell.h"
#include "ui/LinkOpener.h"
#include "ui/ListViews.h"

#include <QJsonArray>
#include <QListView>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Home"), QStringLiteral("SuperSale"),
                                            [] { return new KVTSuperSaleController; });

const QString kPreferenceTitle = QStringLiteral("优选活动");
} // namespace

KVTSuperSaleController::KVTSuperSaleController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("特惠专区"));
}

KVTSuperSaleController::~KVTSuperSaleController()
{
    // The countdown ends with the page.
    m_product.stopTime();
}

bool KVTSuperSaleController::showsOffer() const
{
    return !m_product.productid.isEmpty();
}

void KVTSuperSaleController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // Cleared before the first reloadData, so the list and carousel start empty until the answer
    // arrives.
    m_bannerImg.clear();
    m_banner.clear();
    m_singleBanner.clear();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainTableView = ListViews::plainList(view());
    m_mainTableView->setObjectName(QStringLiteral("mainTableView"));
    m_mainTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mainTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_mainTableView, 1);
    // The carousel row scrolls away with the rows under it.
    m_bannerCell = new KVTBannerCell;
    m_bannerCell->setObjectName(QStringLiteral("SuperBannerCell"));
    ListHeaderView::set(m_mainTableView, m_bannerCell, kBannerHeight);
    // The rows are QVariants of three types: the product, the title string and KVTBanner pictures.
    m_rows = new RowListModel(this);
    m_mainTableView->setModel(m_rows);
    // The pictures are the list's rows; the offer row has its own.
    m_offerCell = new KVTSuperSaleCell(m_mainTableView);
    m_pictureCell = new KVTSuperSaleCell2(m_mainTableView);
    // Regions are told apart by the strings KVTSuperSaleCell::hitRegions reports; the two must
    // match.
    connect(m_offerCell, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &, const QVariant &value) {
        if (value.toString() == QLatin1String("detialClick"))
            detialClick();
        else if (value.toString() == QLatin1String("moreBtnClick"))
            moreBtnClick();
    });
    connect(m_pictureCell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { rowTapped(index.row()); });

    m_header = new PullToRefreshHeader(m_mainTableView);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTSuperSaleController::reGetData);

    // reloadData runs first so the empty page is in place; reGetData then fills it.
    reloadData();
    reGetData();
}

void KVTSuperSaleController::reGetData()
{
    // Each request takes a new serial. An answer to an older one is dropped, so if two pulls
    // overlap, only the later one updates the page.
    const quint64 serial = ++m_serial;
    QPointer<KVTSuperSaleController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("preferentialPages")),
        FormParameters{{QStringLiteral("type"), QStringLiteral("5")},
                       {QStringLiteral("phoneModel"), KVTModelView::phoneModel()}},
        [self, serial](const QJsonObject &answer) {
            if (!self || serial != self->m_serial)
                return;
            // The strip ends before answered, because answered can return early on a refused
            // answer.
            self->m_header->endRefreshing();
            self->answered(answer);
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_serial)
                return;
            self->m_header->endRefreshing();
            self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

void KVTSuperSaleController::answered(const QJsonObject &answer)
{
    // A refused answer only shows its message and keeps the current lists and product.
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
        return;
    }
    m_bannerImg.clear();
    m_banner.clear();
    m_singleBanner.clear();
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    for (const QJsonValue &v : data.value(QStringLiteral("rollImageList")).toArray()) {
        const auto picture = JsonMapper::fromJson<KVTBanner>(v.toObject());
        // m_bannerImg and m_banner stay index-aligned, so a carousel tap index picks the matching
        // KVTBanner.
        m_bannerImg.append(picture.imageUrl);
        m_banner.append(picture);
    }
    for (const QJsonValue &v : data.value(QStringLiteral("preferenceList")).toArray())
        m_singleBanner.append(JsonMapper::fromJson<KVTBanner>(v.toObject()));

    // The replaced offer's countdown ends here.
    m_product.stopTime();
    const QJsonArray hot = data.value(QStringLiteral("hotList")).toArray();
    // Only the first hotList entry becomes the offer; an empty hotList maps an empty object.
    m_product = KVTProductModel::fromJson(hot.isEmpty() ? QJsonObject() : hot.first().toObject());
    // The answer's top-level currentTime goes onto the product before its timer starts.
    JsonMapper::textFromJson(answer.value(QStringLiteral("currentTime")), &m_product.currentTime);
    if (showsOffer()) {
        m_product.addTimer();
        // Each countdown change repaints the list's viewport, so the painted offer row follows the
        // timer.
        connect(m_product.countdown(), &KVTProductCountdown::changed, m_mainTableView->viewport(),
                qOverload<>(&QWidget::update));
    }
    reloadData();
}

void KVTSuperSaleController::reloadData()
{
    // The banner cell reports taps back to KVTBannerCellDidClicked.
    m_bannerCell->setDelegate(this);
    m_bannerCell->setBannerImageWithImgArray(m_bannerImg);

    QVariantList rows;
    // The offer, when present, is always row 0, which is why the delegate for row 0 is switched
    // below.
    if (showsOffer())
        rows.append(QVariant::fromValue(m_product));
    if (!m_singleBanner.isEmpty()) {
        rows.append(kPreferenceTitle);
        for (const KVTBanner &picture : std::as_const(m_singleBanner))
            rows.append(QVariant::fromValue(picture));
    }
    // Without an offer, row 0 is the title or a picture. Passing nullptr removes the per-row
    // delegate, so that row falls back to the view's general delegate.
    m_mainTableView->setItemDelegateForRow(0, showsOffer() ? m_offerCell : nullptr);
    m_rows->setRows(rows);
}

void KVTSuperSaleController::rowTapped(int row)
{
    const QVariant value = m_rows->rowAt(row);
    // Only picture rows open a page; the title string and the offer row are ignored here.
    if (value.metaType() != QMetaType::fromType<KVTBanner>())
        return;
    const auto picture = value.value<KVTBanner>();
    LinkOpener::openWebPage(this, picture.linkUrl, picture.title);
}

void KVTSuperSaleController::detialClick()
{
    if (showsOffer())
        MallNavigation::openProduct(this, m_product);
}

void KVTSuperSaleController::moreBtnClick()
{
    NavigationContainer *nav = navigationController();
    // Without a navigation container the tap does nothing.
    if (!nav)
        return;
    // These are the names the rush screen registers under in KVTTimeLimitRushViewController.cpp.
    Screen *rush = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("timeLimitRush"));
    rush->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(rush, true);
}

void KVTSuperSaleController::KVTBannerCellDidClicked(KVTBannerCell *, qint64 index)
{
    // The index comes from the banner cell and is checked against m_banner, the list the carousel
    // was built from.
    if (index < 0 || index >= m_banner.size())
        return;
    const KVTBanner &picture = m_banner.at(index);
    // The web page always gets the picture's title, empty when it has none.
    LinkOpener::openPictureLink(this, picture.tProductId, picture.linkUrl,
                                    picture.title.isNull() ? QStringLiteral("") : picture.title);
}
