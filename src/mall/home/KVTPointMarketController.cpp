/*
 * Builds the points-mall home page. loadView makes a scroll area holding a header slot and a list
 * that is sized to its full content. viewDidLoad wires three painted-row delegates, draws an empty
 * page and requests the data. headRefresh asks for the mall answer, and analysisData rebuilds the
 * three arrays from it. addCycleScrollView then replaces the header, and reloadData refills the
 * rows and resets the list height. Taps from the delegates, the carousel, the search button and
 * the bar items end in push or pushPair. Each asynchronous callback goes through a QPointer, so
 * late calls do nothing once the page is gone.
 */
#include "mall/home/KVTPointMarketController.h"

#include "mall/product/MallNavigation.h"

#include "account/login/LoginGate.h"
#include "mall/facade/KVTModelView.h"
#include "mall/facade/KVTModuleProductModel.h"
#include "mall/home/KVTShopCategaryTableViewCell.h"
#include "mall/home/KVTShopDigitsTableViewCell.h"
#include "mall/home/KVTShopGoodsTableViewCell.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/PictureCarousel.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "ui/CarouselSetup.h"
#include "ui/LinkOpener.h"
#include "ui/SCBarButtonItem.h"

#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// Registers a factory for this page under the "PointMarket" storyboard with an empty identifier.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QString(),
                                            [] { return new KVTPointMarketController; });

// Read once at start-up and shown by the failure toast of every refresh.
const QString kNetworkFailure = KVTExtension::networkFailure();
const QColor kBackground(241, 242, 246);
} // namespace

KVTPointMarketController::KVTPointMarketController(QObject *parent)
    : KVTBaseViewController(parent)
{
}

QWidget *KVTPointMarketController::loadView()
{
    // One scrolling column: the header widget on top of the painted rows.
    // The rows are few and short, so the list takes its full height and
    // the column scrolls both.
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content widget follows the viewport's width, and its height follows its layout.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by wheel and drag, as on the phone; a bar would narrow the rows.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = scroll->palette();
    palette.setColor(QPalette::Window, kBackground);
    scroll->setPalette(palette);
    // The viewport and the content paint their own backgrounds, so each one gets the same grey
    // palette.
    scroll->viewport()->setAutoFillBackground(true);
    scroll->viewport()->setPalette(palette);

    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *list = new QListView(content);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list never scrolls by itself. reloadData fixes its height to the total of its rows, so
    // the outer area scrolls the whole column.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAutoFillBackground(true);
    list->setPalette(palette);
    list->viewport()->setPalette(palette);
    layout->addWidget(list);
    // The stretch keeps the list against the header when the content is shorter than the viewport.
    layout->addStretch(1);
    scroll->setWidget(content);

    // The parts are kept so that later rebuilds can reach them; the scroll area is returned as the
    // page's view.
    m_scrollArea = scroll;
    m_content = content;
    m_baseTableView = list;
    return scroll;
}

void KVTPointMarketController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();

    // The bar-item handlers capture this guard, so a click after the page is destroyed does
    // nothing.
    QPointer<KVTPointMarketController> self(this);
    setLeftBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(
        QStringLiteral("home@2_06"), QStringLiteral("home@2_19"), QString(), [self] {
            if (self)
                self->NavMeClick();
        }));
    setRightBarItem(SCBarButtonItem::barButtonItemWithBackgroundImage(
        QStringLiteral("home@2_08"), QStringLiteral("home@2_20"), QString(), [self] {
            if (self)
                self->NavMoreClick();
        }));

    // The arrays start empty, so the first header and rows, drawn before any answer, show no
    // carousel and no blocks.
    m_rollImageArray.clear();
    m_specialProArray.clear();
    m_productsListArray.clear();
    m_userModel = KVTUserModel::sharedUserModel();

    m_rows = new RowListModel(this);
    m_baseTableView->setModel(m_rows);
    // The last one made is the view's delegate for the blocks; the first two
    // rows have their own.
    m_categaryCell = new KVTShopCategaryTableViewCell(m_baseTableView);
    m_goodsCell = new KVTShopGoodsTableViewCell(m_baseTableView);
    m_digitsCell = new KVTShopDigitsTableViewCell(m_baseTableView);
    // Rows from 2 on are left to the default delegate, which is the digits one.
    m_baseTableView->setItemDelegateForRow(0, m_categaryCell);
    m_baseTableView->setItemDelegateForRow(1, m_goodsCell);

    // The shortcut delegate reports the action name from its shortcuts list; a name not matched
    // here does nothing.
    connect(m_categaryCell, &PaintedRowDelegate::regionTapped, this, [this](const QModelIndex &, const QVariant &v) {
        const QString action = v.toString();
        if (action == QLatin1String("goodsCategary"))
            goodsCategary();
        else if (action == QLatin1String("timeLimitRush"))
            timeLimitRush();
        else if (action == QLatin1String("highQualitySquare"))
            highQualitySquare();
        else if (action == QLatin1String("myOrders"))
            myOrders();
    });
    // The popular-goods delegate reports a button tag, which goodsDescription turns into a
    // position.
    connect(m_goodsCell, &PaintedRowDelegate::regionTapped, this,
            [this](const QModelIndex &, const QVariant &v) { goodsDescription(v.toInt()); });
    // For a block row, the region map carries the action, plus the tag for a picture. The list row
    // is passed as the section, which both handlers reduce by 2. Example: a tap on the second
    // picture of row 3 gives section 3 and tag kFirstButtonTag + 1, which is block 1, product 1.
    connect(m_digitsCell, &PaintedRowDelegate::regionTapped, this,
            [this](const QModelIndex &index, const QVariant &v) {
                KVTIndexPathButton sender;
                sender.section = index.row();
                sender.row = 0;
                const QVariantMap region = v.toMap();
                if (region.value(QStringLiteral("action")) == QLatin1String("goodsListView"))
                    goodsListView(sender);
                else
                    showProductDetails(sender, region.value(QStringLiteral("tag")).toInt());
            });

    // Lays out the header and the empty rows before the answer arrives.
    addCycleScrollView();
    reloadData();

    // Placed on the scroll area; a pull calls headRefresh.
    m_refreshHeader = new PullToRefreshHeader(m_scrollArea);
    connect(m_refreshHeader, &PullToRefreshHeader::refreshRequested, this, &KVTPointMarketController::headRefresh);

    // The first load takes the same path as a pull.
    headRefresh();
}

void KVTPointMarketController::headRefresh()
{
    QPointer<KVTPointMarketController> self(this);
    // Both callbacks end the pull indicator: on success after the page is rebuilt, on failure
    // after the toast.
    KVTModelView::getintegralMallType(
        QStringLiteral("8"),
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            self->analysisData(answer);
            self->endRefreshing();
        },
        [self](const RequestError &) {
            if (!self)
                return;
            self->makeToastTip(kNetworkFailure);
            self->endRefreshing();
        },
        this);
}

void KVTPointMarketController::endRefreshing()
{
    // Acts only while the indicator is running, and does nothing once the header is gone.
    if (m_refreshHeader && m_refreshHeader->isRefreshing())
        m_refreshHeader->endRefreshing();
}

void KVTPointMarketController::analysisData(const QJsonObject &answer)
{
    // On a non-zero error code the service's message is shown, and the previous arrays and rows
    // stay as they were.
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
        return;
    }
    // The arrays are cleared only after a good answer, so each answer replaces the content and
    // never adds to it.
    m_rollImageArray.clear();
    m_specialProArray.clear();
    m_productsListArray.clear();

    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    // A missing list reads as an empty array, which leaves the matching array empty.
    for (const QJsonValue &v : data.value(QStringLiteral("rollImageList")).toArray())
        m_rollImageArray.append(KVTRollImageModel::fromJson(v.toObject()));
    for (const QJsonValue &v : data.value(QStringLiteral("hotList")).toArray())
        m_specialProArray.append(KVTProductModel::fromJson(v.toObject()));
    for (const QJsonValue &v : data.value(QStringLiteral("productLists")).toArray()) {
        // Only the block's first second-level category is shown; a block
        // without one has nothing to show.
        const QJsonArray categories = v.toObject().value(QStringLiteral("secondlevelcategory")).toArray();
        if (categories.isEmpty())
            continue;
        const QJsonObject first = categories.first().toObject();
        // The category record comes from that first entry, and its products come from the entry's
        // own "products" list.
        KVTProCategoryModel category = KVTProCategoryModel::fromJson(first);
        QList<KVTModuleProductModel> products;
        for (const QJsonValue &p : first.value(QStringLiteral("products")).toArray())
            products.append(KVTModuleProductModel::fromJson(p.toObject()));
        category.setProducts(products);
        m_productsListArray.append(category);
    }

    // The header is rebuilt as well, because the carousel is made from rollImageArray only when a
    // header is built.
    addCycleScrollView();
    reloadData();
}

void KVTPointMarketController::addCycleScrollView()
{
    // Builds a new header on each call: the picture area at kCarouselHeight on top, then the
    // search box, all at the screen width.
    const int width = MainScreen::width();
    auto *header = new QWidget;
    header->setFixedSize(width, kHeaderHeight);
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, kBackground);
    header->setPalette(palette);

    auto *pictures = new QWidget(header);
    pictures->setGeometry(0, 0, width, kCarouselHeight);
    PictureCarousel *carousel = nullptr;
    // With no pictures the area stays blank grey, and m_carousel ends up null.
    if (!m_rollImageArray.isEmpty()) {
        carousel = new PictureCarousel(pictures);
        carousel->setGeometry(0, 0, width, kCarouselHeight);
        QStringList urls;
        for (const KVTRollImageModel &picture : std::as_const(m_rollImageArray))
            urls.append(picture.imageUrl);
        CarouselSetup::apply(carousel, urls);
        connect(carousel, &PictureCarousel::tapped, this,
                &KVTPointMarketController::cycleScrollViewDidSelectItemAtIndex);
    }

    // The box keeps 10 px on each side. On a 375 px screen it is 355 wide, at y 155 to 195,
    // between the 145 px carousel and the bottom of the 200 px header.
    const int boxWidth = width - 20;
    auto *box = new QFrame(header);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setGeometry(10, 155, boxWidth, 40);
    box->setStyleSheet(QStringLiteral("QFrame#searchBox { background: white; border: 1px solid rgb(226, 226, 228);"
                                      " border-radius: 3px; }"));
    auto *pin = new QLabel(box);
    pin->setGeometry(15, 12, 16, 16);
    pin->setPixmap(NamedImage::pixmap(QStringLiteral("searchpin")));
    pin->setScaledContents(true);
    auto *field = new QLineEdit(box);
    // The field starts after the 16 px pin at x 15 and ends 36 px before the box's right edge: 41
    // + (boxWidth - 77) = boxWidth - 36.
    field->setGeometry(41, 12, boxWidth - 77, 16);
    field->setFrame(false);
    field->setPlaceholderText(QStringLiteral("搜索你想不到的~~"));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    QFont font = field->font();
    font.setPixelSize(14);
    field->setFont(font);
    // The whole box is one button: the field never takes input.
    field->setFocusPolicy(Qt::NoFocus);
    field->setReadOnly(true);
    // Made last over the whole box, so it sits above the pin and the field and takes every click.
    auto *button = new QPushButton(box);
    button->setGeometry(0, 0, boxWidth, 40);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(button, &QPushButton::clicked, this, &KVTPointMarketController::searchList);

    // The previous header is hidden at once and deleted later from the event loop, not here.
    if (m_header) {
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = header;
    m_carousel = carousel;
    m_searchButton = button;
    // Inserted at index 0 so the header sits above the list. The cast relies on the QVBoxLayout
    // made in loadView.
    static_cast<QVBoxLayout *>(m_content->layout())->insertWidget(0, header);
}

void KVTPointMarketController::reloadData()
{
    // Row 0 carries no data because the shortcuts are fixed. Row 1 carries the popular goods
    // wrapped as one value. Each block follows at 2 + its position.
    QVariantList rows;
    rows << QVariant() << QVariant(RowListModel::wrap(m_specialProArray));
    for (const KVTProCategoryModel &block : std::as_const(m_productsListArray))
        rows << QVariant::fromValue(block);
    m_rows->setRows(rows);

    // The list is fixed to the sum of its rows' size hints so that it shows every row. Example:
    // with no blocks, this is the 96 px shortcut row plus the popular row's hint.
    int height = 0;
    for (int row = 0; row < m_rows->rowCount(); ++row)
        height += m_baseTableView->sizeHintForRow(row);
    m_baseTableView->setFixedHeight(height);
}

// Takes ownership of screen. With no navigation container the screen is deleted; otherwise it is
// pushed, animated, with the bottom bar hidden.
void KVTPointMarketController::push(Screen *screen)
{
    NavigationContainer *nav = navigationController();
    if (!nav) {
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void KVTPointMarketController::pushPair(const QString &storyboard, const QString &identifier)
{
    push(Storyboard::instantiate(storyboard, identifier));
}

void KVTPointMarketController::openProduct(const KVTProductModel &product)
{
    MallNavigation::openProduct(this, product);
}

void KVTPointMarketController::NavMeClick()
{
    pushPair(QStringLiteral("Mine"), QStringLiteral("mine"));
}

void KVTPointMarketController::NavMoreClick()
{
    Screen *more = Storyboard::instantiate(QStringLiteral("More"), QStringLiteral("more"));
    more->setTitle(QStringLiteral("更多"));
    push(more);
}

void KVTPointMarketController::searchList()
{
    pushPair(QStringLiteral("PointMarket"), QStringLiteral("searchGoods"));
}

void KVTPointMarketController::goodsCategary()
{
    pushPair(QStringLiteral("PointMarket"), QStringLiteral("goodsCategorys"));
}

void KVTPointMarketController::timeLimitRush()
{
    pushPair(QStringLiteral("PointMarket"), QStringLiteral("timeLimitRush"));
}

void KVTPointMarketController::highQualitySquare()
{
    pushPair(QStringLiteral("PointMarket"), QStringLiteral("highQuality"));
}

void KVTPointMarketController::myOrders()
{
    // When the login check does not pass, nothing is pushed.
    if (!LoginGate::passes(this))
        return;
    pushPair(QStringLiteral("Mine"), QStringLiteral("orders"));
}

void KVTPointMarketController::goodsDescription(int tag)
{
    // Tags count up from the popular cell's first button tag, and a tag outside the array is
    // ignored. Example: kFirstButtonTag + 2 opens the third popular product.
    const int position = tag - KVTShopGoodsTableViewCell::kFirstButtonTag;
    if (position < 0 || position >= m_specialProArray.size())
        return;
    openProduct(m_specialProArray.at(position));
}

void KVTPointMarketController::showProductDetails(const KVTIndexPathButton &sender, int tag)
{
    // section is the list row, so row 2 is block 0.
    const int block = sender.section - 2;
    if (block < 0 || block >= m_productsListArray.size())
        return;
    // Only productid is carried over: the page opens from a bare reference.
    const QList<KVTModuleProductModel> products = m_productsListArray.at(block).productsAs<KVTModuleProductModel>();
    const int position = tag - KVTShopDigitsTableViewCell::kFirstButtonTag;
    if (position < 0 || position >= products.size())
        return;
    openProduct(KVTProductModel::reference(products.at(position).productid));
}

void KVTPointMarketController::goodsListView(const KVTIndexPathButton &sender)
{
    const int block = sender.section - 2;
    if (block < 0 || block >= m_productsListArray.size())
        return;
    const KVTProCategoryModel &category = m_productsListArray.at(block);
    // The block's name and category id travel to the new screen as the dynamic properties "name"
    // and "categaryId".
    Screen *list = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("goodsList"));
    list->setProperty("name", category.name);
    list->setProperty("categaryId", category.productcategoryid);
    push(list);
}

void KVTPointMarketController::cycleScrollViewDidSelectItemAtIndex(int index)
{
    // An index outside rollImageArray is ignored. LinkOpener receives both the product id and the
    // link.
    if (index < 0 || index >= m_rollImageArray.size())
        return;
    const KVTRollImageModel &picture = m_rollImageArray.at(index);
    LinkOpener::openPictureLink(this, picture.tProductId, picture.linkUrl);
}
