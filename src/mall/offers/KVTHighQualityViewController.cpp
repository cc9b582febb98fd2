/*
 * A paged list of high-quality goods under a picture carousel, registered with Storyboard as
 * PointMarket/highQuality. A PagedListController asks KVTModelView for each page, reads the rows
 * from data.hotList as KVTProductModel values and drives the pull-down header and the load-more
 * footer. pageArrived also takes the carousel pictures out of page-1 answers and rebuilds the list
 * header around them. A tap on a row opens that product, and a tap on a carousel picture opens the
 * picture's link.
 */
#include "mall/offers/KVTHighQualityViewController.h"

#include "mall/facade/KVTModelView.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/offers/KVTHighQualityTableViewCell.h"
#include "mall/product/MallNavigation.h"
#include "platform/ListHeaderView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/PagedListController.h"
#include "platform/PictureCarousel.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/KVTExtension.h"
#include "ui/CarouselSetup.h"
#include "ui/LinkOpener.h"
#include "ui/ListViews.h"

#include <QJsonArray>
#include <QListView>
#include <QVBoxLayout>

namespace {
// Lets Storyboard create this screen by the names PointMarket and highQuality; the registration is
// made during static initialisation.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("highQuality"),
                                            [] { return new KVTHighQualityViewController; });
} // namespace

KVTHighQualityViewController::KVTHighQualityViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("精品推荐"));
}

RowListModel *KVTHighQualityViewController::products() const
{
    // Null until viewDidLoad has created the list.
    return m_list ? m_list->model() : nullptr;
}

void KVTHighQualityViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // The first header built below therefore has no carousel.
    m_rollImageArray.clear();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_baseTabelView = ListViews::plainList(view());
    m_baseTabelView->setObjectName(QStringLiteral("baseTabelView"));
    m_baseTabelView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_baseTabelView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_baseTabelView, 1);
    // products() is read when the tap happens, so the row index refers to the rows shown at that
    // moment, even after a refresh.
    auto *cell = new KVTHighQualityTableViewCell(m_baseTabelView);
    connect(cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        MallNavigation::openProduct(this, products()->rowAs<KVTProductModel>(index.row()));
    });

    m_list = new PagedListController(nullptr, this);
    m_baseTabelView->setModel(m_list->model());
    // Each answer's rows are read from data.hotList, and the parser below turns each element into
    // a KVTProductModel row.
    m_list->setRowsPath({QStringLiteral("data"), QStringLiteral("hotList")});
    m_list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const QJsonValue &item : items)
            rows << QVariant::fromValue(KVTProductModel::fromJson(item.toObject()));
        return rows;
    });
    // The sender can be called after this screen is gone; the guard then skips the request. The
    // screen is also passed on with the request.
    QPointer<KVTHighQualityViewController> self(this);
    m_list->setSender([self](int pageIndex, const PagedListController::Completion &done) {
        if (self)
            KVTModelView::getboutiquepageWithIndex(QString::number(pageIndex), done.answered, done.failed, self);
    });
    m_header = new PullToRefreshHeader(m_baseTabelView);
    m_footer = new LoadMoreFooter(m_baseTabelView);
    m_list->setHeader(m_header);
    m_list->setFooter(m_footer);
    // pageArrived handles the carousel and the end-of-list message; the rows come through the path
    // and parser set above.
    connect(m_list, &PagedListController::pageArrived, this, &KVTHighQualityViewController::pageArrived);
    connect(m_list, &PagedListController::refused, this,
            [this](int, const QString &message) { makeToastTip(message); });
    connect(m_list, &PagedListController::failed, this,
            [this](int, const RequestError &) { makeToastTip(KVTExtension::networkFailure()); });

    // Installs a picture-less header before any answer, so the list has its strip from the start.
    rebuildHeader();
    // The page-1 answer fills the rows and, through pageArrived, the carousel.
    m_list->refresh();
}

void KVTHighQualityViewController::pageArrived(int page, const QJsonObject &answer)
{
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    // Only page 1 replaces the pictures; later pages never touch the carousel.
    if (page == 1) {
        m_rollImageArray.clear();
        for (const QJsonValue &v : data.value(QStringLiteral("rollImageList")).toArray())
            m_rollImageArray.append(KVTRollImageModel::fromJson(v.toObject()));
        rebuildHeader();
        // The end-of-list check below applies only to later pages.
        return;
    }
    // An empty hotList on a later page means there is nothing more to append.
    if (PagedListController::arrayAt(answer, {QStringLiteral("data"), QStringLiteral("hotList")}).isEmpty()) {
        // The end of the list, told in the service's words when it has any.
        const QJsonValue message = answer.value(QStringLiteral("errorMessage"));
        if (message.isString() && !message.toString().isEmpty())
            makeToastTip(message.toString());
    }
}

void KVTHighQualityViewController::rebuildHeader()
{
    // A whole new header is built on each call rather than the old one being changed.
    const int width = MainScreen::width();
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("headView"));
    head->resize(width, kHeaderHeight);
    head->setStyleSheet(QStringLiteral("QWidget#headView { background: rgb(241, 242, 246); }"));
    head->setAttribute(Qt::WA_StyledBackground);
    auto *pictures = new QWidget(head);
    pictures->setGeometry(0, 0, width, kCarouselHeight);
    PictureCarousel *carousel = nullptr;
    // With no pictures, the 145-high area stays empty grey; the 10 points left to the 155-high
    // header show as a gap under it.
    if (!m_rollImageArray.isEmpty()) {
        carousel = new PictureCarousel(pictures);
        carousel->setObjectName(QStringLiteral("carousel"));
        carousel->setGeometry(0, 0, width, kCarouselHeight);
        QStringList urls;
        for (const KVTRollImageModel &picture : std::as_const(m_rollImageArray))
            urls.append(picture.imageUrl);
        // Pictures load into the carousel by URL, with the image named "placeholder" shown until
        // they arrive.
        CarouselSetup::apply(carousel, urls, QStringLiteral("placeholder"));
        connect(carousel, &PictureCarousel::tapped, this,
                &KVTHighQualityViewController::cycleScrollViewDidSelectItemAtIndex);
    }
    // Scrolls away with the rows; the list deletes the header before.
    ListHeaderView::set(m_baseTabelView, head, kHeaderHeight);
    // Both fields are QPointers, so they turn null once the list deletes this header on the next
    // rebuild.
    m_headView = head;
    m_carousel = carousel;
}

void KVTHighQualityViewController::cycleScrollViewDidSelectItemAtIndex(int index)
{
    // The index comes from the carousel and is checked against the current picture list before
    // use.
    if (index < 0 || index >= m_rollImageArray.size())
        return;
    const KVTRollImageModel &picture = m_rollImageArray.at(index);
    LinkOpener::openPictureLink(this, picture.tProductId, picture.linkUrl);
}
