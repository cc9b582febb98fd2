/*
 * Fills one category's goods screen. viewDidLoad builds a grid with the carousel cell as its
 * header, adds a pull header, shows both empty and calls load. load sends the detail request
 * tagged with a serial. answered replaces the products and the carousel pictures, and reloadData
 * rebuilds the carousel and the grid from them. A carousel tap opens the link of the picture at
 * that index.
 */
#include "mall/browse/KVTGoodsListViewController.h"

#include "mall/browse/KVTCarouselCollectionViewCell.h"
#include "mall/browse/KVTGoodsCollectionViewCell.h"
#include "mall/facade/KVTModelView.h"
#include "mall/product/MallNavigation.h"
#include "platform/MainScreen.h"
#include "platform/PaintedGoodsGrid.h"
#include "platform/PictureCarousel.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Storyboard.h"
#include "service/KVTExtension.h"
#include "ui/LinkOpener.h"

#include <QJsonArray>
#include <QVBoxLayout>

namespace {
// Registers this screen under "PointMarket" / "goodsList" for Storyboard::instantiate.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("goodsList"),
                                            [] { return new KVTGoodsListViewController; });
} // namespace

KVTGoodsListViewController::KVTGoodsListViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

void KVTGoodsListViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // The title uses the name the opener set before the view loaded.
    setTitle(m_name);
    m_currentPage = 1;
    m_goodsArray.clear();
    m_rollImageArray.clear();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new PaintedGoodsGrid(view());
    m_grid->setObjectName(QStringLiteral("baseCollectionView"));
    m_grid->setStyleSheet(QStringLiteral("QListView { background: white; }"));
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setItemMaker(&KVTGoodsCollectionViewCell::item);
    layout->addWidget(m_grid);
    // The carousel cell is sized to screen width by kHeight, and the grid reserves the same height
    // for it as its header.
    m_carouselCell = new KVTCarouselCollectionViewCell;
    m_carouselCell->resize(MainScreen::width(), KVTCarouselCollectionViewCell::kHeight);
    m_grid->setHeaderWidget(m_carouselCell, KVTCarouselCollectionViewCell::kHeight);
    connect(m_grid, &PaintedGoodsGrid::itemTapped, this, [this](int, const QVariant &record) {
        MallNavigation::openProduct(this, record.value<KVTProductModel>());
    });

    m_header = new PullToRefreshHeader(m_grid);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTGoodsListViewController::headRefresh);

    // reloadData runs first so an empty carousel and grid exist before any answer arrives.
    reloadData();
    load();
}

void KVTGoodsListViewController::headRefresh()
{
    // The page is reset, but only the second request in load sends it.
    m_currentPage = 1;
    load();
}

void KVTGoodsListViewController::load()
{
    // Each load makes earlier answers stale. Callbacks return when the controller is gone or a
    // newer load has been sent, so only the newest load stops the spinner.
    const quint64 serial = ++m_serial;
    QPointer<KVTGoodsListViewController> self(this);
    KVTModelView::getproductCategoryDetailPic(
        m_categaryId,
        [self, serial](const QJsonObject &answer) {
            if (!self || serial != self->m_serial)
                return;
            self->answered(answer);
            self->m_header->endRefreshing();
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_serial)
                return;
            self->makeToastTip(KVTExtension::networkFailure());
            self->m_header->endRefreshing();
        },
        this);
    // Asked as the service expects; the grid is filled from the answer above.
    KVTModelView::getProductListId(
        m_categaryId, QStringLiteral(""), QString::number(m_currentPage), [](const QJsonObject &) {},
        [](const RequestError &) {}, this);
}

void KVTGoodsListViewController::answered(const QJsonObject &answer)
{
    // Both lists are cleared before the error check, so a server error leaves the grid and
    // carousel empty.
    m_goodsArray.clear();
    m_rollImageArray.clear();
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
    } else {
        const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
        for (const QJsonValue &v : data.value(QStringLiteral("products")).toArray())
            m_goodsArray.append(KVTProductModel::fromJson(v.toObject()));
        for (const QJsonValue &v : data.value(QStringLiteral("categorypic")).toArray())
            m_rollImageArray.append(KVTRollImageModel::fromJson(v.toObject()));
    }
    reloadData();
}

void KVTGoodsListViewController::reloadData()
{
    QStringList urls;
    for (const KVTRollImageModel &picture : std::as_const(m_rollImageArray))
        urls.append(picture.imageUrl);
    // configure builds a new carousel every time, so its tap signal has to be connected again
    // here.
    PictureCarousel *carousel = m_carouselCell->configure(urls);
    connect(carousel, &PictureCarousel::tapped, this, &KVTGoodsListViewController::cycleScrollViewDidSelectItemAtIndex);
    QVariantList records;
    for (const KVTProductModel &product : std::as_const(m_goodsArray))
        records.append(QVariant::fromValue(product));
    m_grid->setItems(records);
}

void KVTGoodsListViewController::cycleScrollViewDidSelectItemAtIndex(int index)
{
    // Indexes outside the picture list are ignored.
    if (index < 0 || index >= m_rollImageArray.size())
        return;
    const KVTRollImageModel &picture = m_rollImageArray.at(index);
    LinkOpener::openPictureLink(this, picture.tProductId, picture.linkUrl);
}
