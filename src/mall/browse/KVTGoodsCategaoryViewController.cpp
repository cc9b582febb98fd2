/*
 * Shows a two-column category browser. viewDidLoad builds a search button, a left list of
 * top-level categories and a right list of goods, each list with its own pull header, and then
 * calls loadCategories. A category answer rebuilds m_categoryArray, marks the first entry, and
 * fills the right side through showSelectedGoods and rebuildPictureHeader. Tapping a category
 * moves m_selected and starts a goods load. goodsAnswered stores that answer in the record with
 * the requested id, and showSelectedGoods copies the marked record into m_goodsArray and flattens
 * it into rows. Two serial counters make sure only the newest request of each kind is applied.
 */
#include "mall/browse/KVTGoodsCategaoryViewController.h"

#include "mall/browse/KVTGoodsCategoryGoodTableViewCell.h"
#include "mall/browse/KVTGoodsCategoryTableViewCell.h"
#include "mall/facade/KVTModelView.h"
#include "mall/product/MallNavigation.h"
#include "platform/ListHeaderView.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "ui/LinkOpener.h"
#include "ui/ListViews.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Registers a factory under the pair "PointMarket" / "goodsCategorys", which is the kind of name
// pair Storyboard::instantiate takes in searchList.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("goodsCategorys"),
                                            [] { return new KVTGoodsCategaoryViewController; });

// This text is computed once at static initialisation and reused by both error callbacks.
const QString kNetworkFailure = KVTExtension::networkFailure();

// Both lists use this helper: a plain list with the given background, a name for lookup, and no
// scroll bars.
QListView *makeTable(QWidget *parent, const QString &name, const QString &background)
{
    auto *table = ListViews::plainList(parent, background);
    table->setObjectName(name);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}
} // namespace

KVTGoodsCategaoryViewController::KVTGoodsCategaoryViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("商品分类"));
}

void KVTGoodsCategaoryViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // Starting from empty arrays keeps a reloaded view from showing records of an earlier load.
    m_categoryArray.clear();
    m_goodsArray.clear();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The search control: a box that opens the goods search.
    auto *searchBar = new QWidget(view());
    searchBar->setObjectName(QStringLiteral("searchBar"));
    searchBar->setFixedHeight(50);
    searchBar->setStyleSheet(QStringLiteral("QWidget#searchBar { background: #f1f2f6; }"));
    auto *searchLayout = new QHBoxLayout(searchBar);
    searchLayout->setContentsMargins(10, 8, 10, 8);
    auto *search = new QPushButton(NamedImage::icon(QStringLiteral("searchpin")), QStringLiteral(" 搜索你想要的商品"),
                                   searchBar);
    search->setObjectName(QStringLiteral("searchList"));
    search->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid rgb(226, 226, 228);"
                                         " border-radius: 3px; color: #adb6ba; font-size: 14px; text-align: left;"
                                         " padding-left: 12px; }"));
    search->setFixedHeight(34);
    searchLayout->addWidget(search);
    connect(search, &QPushButton::clicked, this, &KVTGoodsCategaoryViewController::searchList);
    m_searchControl = search;
    layout->addWidget(searchBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    layout->addLayout(body, 1);

    m_categoryTableView = makeTable(view(), QStringLiteral("categoryTableView"), QStringLiteral("#f1f2f6"));
    // The left column has a fixed width of 90, and the right column takes all the stretch (factor
    // 1).
    m_categoryTableView->setFixedWidth(kCategoryTableWidth);
    m_categoryRows = new RowListModel(this);
    m_categoryTableView->setModel(m_categoryRows);
    auto *categoryCell = new KVTGoodsCategoryTableViewCell(m_categoryTableView);
    // The row number goes to selectCategory, which ignores rows out of range and the row that is
    // already marked.
    connect(categoryCell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { selectCategory(index.row()); });
    body->addWidget(m_categoryTableView);

    m_rightColumn = new QWidget(view());
    auto *right = new QVBoxLayout(m_rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    m_goodsTableView = makeTable(m_rightColumn, QStringLiteral("goodsTableView"), QStringLiteral("white"));
    m_goodsRows = new RowListModel(this);
    m_goodsTableView->setModel(m_goodsRows);
    auto *goodsCell = new KVTGoodsCategoryGoodTableViewCell(m_goodsTableView);
    // The right list mixes second-level category header rows and product rows. Only rows whose
    // variant holds a KVTProductModel open a product; taps on header rows do nothing.
    connect(goodsCell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        const QVariant row = m_goodsRows->rowAt(index.row());
        if (row.metaType() == QMetaType::fromType<KVTProductModel>())
            MallNavigation::openProduct(this, row.value<KVTProductModel>());
    });
    right->addWidget(m_goodsTableView, 1);
    body->addWidget(m_rightColumn, 1);

    // Each list gets its own pull header: the left one reloads categories, the right one reloads
    // goods of the marked category.
    m_categoryHeader = new PullToRefreshHeader(m_categoryTableView);
    m_categoryHeader->setTextHidden(true);
    connect(m_categoryHeader, &PullToRefreshHeader::refreshRequested, this,
            &KVTGoodsCategaoryViewController::loadCategories);
    m_goodsHeader = new PullToRefreshHeader(m_goodsTableView);
    connect(m_goodsHeader, &PullToRefreshHeader::refreshRequested, this, &KVTGoodsCategaoryViewController::loadGoods);

    // Until this answer arrives, m_selected stays -1 and both lists are empty.
    loadCategories();
}

void KVTGoodsCategaoryViewController::loadCategories()
{
    // Each call invalidates every earlier category request. A callback returns early when the
    // controller is gone (the QPointer is null) or when a newer request has been sent since. For
    // example, pulls with serials 1 and 2 followed by a late answer for 1 leave that answer
    // unused.
    const quint64 serial = ++m_categorySerial;
    QPointer<KVTGoodsCategaoryViewController> self(this);
    // This is the same service call as loadGoods, but with "0" passed where loadGoods passes the
    // marked category's id.
    KVTModelView::getProductCataGoryType(
        QStringLiteral("1"), QStringLiteral("0"),
        [self, serial](const QJsonObject &answer) {
            if (!self || serial != self->m_categorySerial)
                return;
            self->categoriesAnswered(answer);
            // Only the newest request stops the spinner, so it keeps turning until the last answer
            // arrives.
            self->m_categoryHeader->endRefreshing();
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_categorySerial)
                return;
            // On a network failure the categories already shown stay as they are.
            self->makeToastTip(kNetworkFailure);
            self->m_categoryHeader->endRefreshing();
        },
        this);
}

// Turns each second-level object into a KVTProCategoryModel whose own "products" array is parsed
// into KVTProductModel entries; a missing array gives an empty product list. Each record is
// wrapped in a QVariant so it fits a productsArray.
QVariantList KVTGoodsCategaoryViewController::convertSecondLevel(const QJsonArray &secondLevel)
{
    QVariantList out;
    for (const QJsonValue &value : secondLevel) {
        const QJsonObject object = value.toObject();
        KVTProCategoryModel category = KVTProCategoryModel::fromJson(object);
        QList<KVTProductModel> products;
        for (const QJsonValue &product : object.value(QStringLiteral("products")).toArray())
            products.append(KVTProductModel::fromJson(product.toObject()));
        category.setProducts(products);
        out.append(QVariant::fromValue(category));
    }
    return out;
}

void KVTGoodsCategaoryViewController::categoriesAnswered(const QJsonObject &answer)
{
    // A server error only shows its message; categories, selection and the right side stay
    // unchanged.
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
        return;
    }
    m_categoryArray.clear();
    const QJsonArray data = answer.value(QStringLiteral("data")).toArray();
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QJsonObject object = data.at(i).toObject();
        KVTProCategoryModel category = KVTProCategoryModel::fromJson(object);
        // Only the first record is marked, matching the m_selected of 0 set below.
        category.isSelected = i == 0;
        // Each top-level record carries its second-level categories, with their goods, as variants
        // in productsArray.
        category.productsArray = convertSecondLevel(object.value(QStringLiteral("secondlevelcategory")).toArray());
        m_categoryArray.append(category);
    }
    // A reload always returns the selection to the first category, even if another one was marked
    // before.
    m_selected = m_categoryArray.isEmpty() ? -1 : 0;
    // Order matters: showSelectedGoods and rebuildPictureHeader both read the m_selected set just
    // above.
    showSelectedGoods();
    rebuildPictureHeader();
    reloadCategories();
}

void KVTGoodsCategaoryViewController::loadGoods()
{
    // The picture is rebuilt before the request, so it follows the marked category at once,
    // whatever the goods answer turns out to be.
    rebuildPictureHeader();
    // The serial is bumped even when nothing is sent, so an answer still pending for an earlier
    // category is dropped.
    const quint64 serial = ++m_goodsSerial;
    if (m_selected < 0) {
        m_goodsHeader->endRefreshing();
        return;
    }
    // The id is captured by value, so the answer lands in this category's record even after the
    // selection or the category list changed.
    const QString categoryId = m_categoryArray.at(m_selected).productcategoryid;
    QPointer<KVTGoodsCategaoryViewController> self(this);
    KVTModelView::getProductCataGoryType(
        QStringLiteral("1"), categoryId,
        [self, serial, categoryId](const QJsonObject &answer) {
            if (!self || serial != self->m_goodsSerial)
                return;
            self->goodsAnswered(categoryId, answer);
            self->m_goodsHeader->endRefreshing();
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_goodsSerial)
                return;
            self->makeToastTip(kNetworkFailure);
            // The marked category's record, as it stands.
            self->showSelectedGoods();
            self->m_goodsHeader->endRefreshing();
        },
        this);
}

void KVTGoodsCategaoryViewController::goodsAnswered(const QString &categoryId, const QJsonObject &answer)
{
    if (KVTExtension::errorCode(answer) != 0) {
        makeToastTip(KVTExtension::errorMessage(answer));
    } else {
        const QJsonArray data = answer.value(QStringLiteral("data")).toArray();
        // An empty data array leaves the record untouched. Otherwise only the first element's
        // second-level list is used.
        if (!data.isEmpty()) {
            const QVariantList secondLevel = convertSecondLevel(
                data.first().toObject().value(QStringLiteral("secondlevelcategory")).toArray());
            // The record is found by id rather than by index because the categories may have been
            // reloaded since the request. If the id is gone, the answer is discarded.
            for (KVTProCategoryModel &category : m_categoryArray) {
                if (category.productcategoryid == categoryId) {
                    category.productsArray = secondLevel;
                    break;
                }
            }
        }
    }
    // This runs on errors too, so the right side always reflects the marked record as it stands.
    showSelectedGoods();
}

void KVTGoodsCategaoryViewController::showSelectedGoods()
{
    // m_goodsArray is a copy of the marked category's second-level list, unpacked from its
    // variants; with no selection it becomes empty.
    m_goodsArray = m_selected >= 0 ? m_categoryArray.at(m_selected).productsAs<KVTProCategoryModel>()
                                   : QList<KVTProCategoryModel>();
    reloadGoods();
}

void KVTGoodsCategaoryViewController::selectCategory(int row)
{
    if (row < 0 || row >= m_categoryArray.size() || row == m_selected)
        return;
    // Exactly one record keeps isSelected, which is all the left painter uses to highlight a row.
    for (int i = 0; i < m_categoryArray.size(); ++i)
        m_categoryArray[i].isSelected = i == row;
    m_selected = row;
    // Sent even while a goods load is on its way: that one is superseded.
    if (!m_goodsHeader->isRefreshing())
        m_goodsHeader->beginRefreshing();
    else
        loadGoods();
    // The left list is rebuilt so the marker moves to the new row.
    reloadCategories();
}

void KVTGoodsCategaoryViewController::reloadCategories()
{
    // setRows replaces all left rows with fresh copies of the records.
    QVariantList rows;
    for (const KVTProCategoryModel &category : std::as_const(m_categoryArray))
        rows.append(QVariant::fromValue(category));
    m_categoryRows->setRows(rows);
}

void KVTGoodsCategaoryViewController::reloadGoods()
{
    QVariantList rows;
    // Flattens sections into rows: each second-level category becomes a header row followed by its
    // product rows. Sections with 3 and 0 products give 1+3+1+0 = 5 rows.
    for (const KVTProCategoryModel &section : std::as_const(m_goodsArray)) {
        KVTProCategoryModel header = section;
        // The header row keeps the category without its goods; the row painter recognises a header
        // by the variant's type alone.
        header.productsArray.clear();
        rows.append(QVariant::fromValue(header));
        for (const KVTProductModel &product : section.productsAs<KVTProductModel>())
            rows.append(QVariant::fromValue(product));
    }
    m_goodsRows->setRows(rows);
}

void KVTGoodsCategaoryViewController::rebuildPictureHeader()
{
    // The list deletes the picture it showed.
    ListHeaderView::set(m_goodsTableView, nullptr, 0);
    m_pictureHeader = nullptr;
    m_pictureButton = nullptr;
    // Without a marked category, or further down without a non-empty string imgurl, the right list
    // shows no picture.
    if (m_selected < 0)
        return;
    const QJsonObject picture = m_categoryArray.at(m_selected).categorypic;
    QString url;
    const QJsonValue imgurl = picture.value(QStringLiteral("imgurl"));
    if (!imgurl.isString() || imgurl.toString().isEmpty())
        return;
    url = imgurl.toString();

    // The header widget is created without a parent; ListHeaderView::set places it on the list.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("pictureHeader"));
    auto *image = new QLabel(header);
    image->setScaledContents(true);
    auto *button = new QPushButton(header);
    button->setObjectName(QStringLiteral("headPintureSelect"));
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // Both take the header's whole size: a push button's own height (fixed
    // vertically) would otherwise hold the shared row to a thin strip.
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Both widgets share grid cell 0,0, so the transparent button lies over the image and takes
    // the taps.
    auto *stack = new QGridLayout(header);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(image, 0, 0);
    stack->addWidget(button, 0, 0);
    connect(button, &QPushButton::clicked, this, &KVTGoodsCategaoryViewController::headPintureSelect);
    RemoteImageLoader::setImage(image, url);
    // Scrolls away with the goods.
    ListHeaderView::set(m_goodsTableView, header, kPictureHeight);
    m_pictureHeader = header;
    m_pictureButton = button;
}

void KVTGoodsCategaoryViewController::headPintureSelect()
{
    // Without a marked category there is no picture to follow.
    if (m_selected < 0)
        return;
    const QJsonObject picture = m_categoryArray.at(m_selected).categorypic;
    QString productId;
    QString link;
    // Both values come from the same categorypic object whose imgurl produced the header.
    JsonMapper::textFromJson(picture.value(QStringLiteral("tproductid")), &productId);
    JsonMapper::textFromJson(picture.value(QStringLiteral("linkurl")), &link);
    // No title: the page shows the link only.
    LinkOpener::openPictureLink(this, productId, link);
}

void KVTGoodsCategaoryViewController::searchList()
{
    NavigationContainer *nav = navigationController();
    // Without a navigation container the tap does nothing.
    if (!nav)
        return;
    // The search screen is built from its registered name pair and pushed with the bottom bar
    // hidden.
    Screen *search = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("searchGoods"));
    search->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(search, true);
}
