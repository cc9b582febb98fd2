/*
 * The time-limited rush screen, registered with Storyboard as PointMarket/timeLimitRush. Two
 * PagedListControllers, type "1" for now and type "2" for coming, share one list view and one row
 * delegate; the switch bar swaps which model the view shows. A pull-down reloads the carousel
 * pictures and both lists together, and the strip closes only once all three are idle. Rows of the
 * now list get countdowns that run only while the screen is shown with the now tab selected, and
 * one shared second tick repaints them.
 */
#include "mall/offers/KVTTimeLimitRushViewController.h"

#include "mall/facade/KVTCountdownClock.h"
#include "mall/facade/KVTModelView.h"
#include "mall/offers/KVTTimeLimitRushTableViewCell.h"
#include "mall/product/MallNavigation.h"
#include "platform/ListHeaderView.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/PagedListController.h"
#include "platform/PictureCarousel.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/SharedTick.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "ui/CarouselSetup.h"
#include "ui/LinkOpener.h"
#include "ui/ListViews.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("timeLimitRush"),
                                            [] { return new KVTTimeLimitRushViewController; });

// The failure text is read once, during static initialisation.
const QString kNetworkFailure = KVTExtension::networkFailure();
const QColor kMarked(28, 181, 242);
const QColor kPlain(53, 53, 53);
} // namespace

KVTTimeLimitRushViewController::KVTTimeLimitRushViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("限时抢兑"));
}

KVTTimeLimitRushViewController::~KVTTimeLimitRushViewController()
{
    // The countdowns end with the page.
    for (const KVTProductModel &product : std::as_const(m_counting))
        product.stopTime();
}

RowListModel *KVTTimeLimitRushViewController::currentProductsArray() const
{
    // Both accessors return null until viewDidLoad creates the lists.
    return m_now ? m_now->model() : nullptr;
}

RowListModel *KVTTimeLimitRushViewController::furtureProductsArray() const
{
    return m_coming ? m_coming->model() : nullptr;
}

// The two lists differ only in the type each one sends, which its own sender keeps by value.
PagedListController *KVTTimeLimitRushViewController::makeList(const QString &type)
{
    auto *list = new PagedListController(nullptr, this);
    list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const QJsonValue &item : items)
            rows << QVariant::fromValue(KVTProductModel::fromJson(item.toObject()));
        return rows;
    });
    QPointer<KVTTimeLimitRushViewController> self(this);
    list->setSender([self, type](int pageIndex, const PagedListController::Completion &done) {
        if (self)
            KVTModelView::getSpecialProducttype(type, pageIndex, done.answered, done.failed, self);
    });
    // A refused or failed page from either list shows a toast.
    connect(list, &PagedListController::refused, this, [this](int, const QString &message) { makeToastTip(message); });
    connect(list, &PagedListController::failed, this,
            [this](int, const RequestError &) { makeToastTip(kNetworkFailure); });
    // A busy change in either list rechecks both the strip and the footer.
    connect(list, &PagedListController::busyChanged, this, &KVTTimeLimitRushViewController::endIndicators);
    return list;
}

void KVTTimeLimitRushViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // 0 selects the now list and 1 the coming list; the delegate and the bar marks below start
    // from this.
    m_switchon = 0;

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_baseTabelView = ListViews::plainList(view(), QColor(241, 242, 246));
    m_baseTabelView->setObjectName(QStringLiteral("baseTabelView"));
    m_baseTabelView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_baseTabelView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_baseTabelView, 1);
    // buildHeader must run first, since ListHeaderView::set needs m_headView.
    buildHeader();
    // Carousel and switch bar scroll away with the rows of either list.
    ListHeaderView::set(m_baseTabelView, m_headView, kHeaderHeight);
    // One delegate draws both lists; sitchList switches its countdown flag with the tab.
    m_cell = new KVTTimeLimitRushTableViewCell(m_baseTabelView);
    connect(m_cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        // shownList() is read at tap time, so the row index refers to whichever model the view
        // shows.
        MallNavigation::openProduct(this, shownList()->model()->rowAs<KVTProductModel>(index.row()));
    });

    m_now = makeList(QStringLiteral("1"));
    m_coming = makeList(QStringLiteral("2"));
    // Only the now list gets page handling, because only its rows count down.
    connect(m_now, &PagedListController::pageArrived, this, &KVTTimeLimitRushViewController::nowPageArrived);
    // The view starts on the now list, matching m_switchon 0.
    m_baseTabelView->setModel(m_now->model());

    m_header = new PullToRefreshHeader(m_baseTabelView);
    m_footer = new LoadMoreFooter(m_baseTabelView);
    connect(m_header, &PullToRefreshHeader::refreshRequested, this, &KVTTimeLimitRushViewController::headRefresh);
    connect(m_footer, &LoadMoreFooter::loadMoreRequested, this, &KVTTimeLimitRushViewController::footerMore);

    // Loading starts through the header so its strip shows; the header's request then reaches
    // headRefresh.
    m_header->beginRefreshing();
}

void KVTTimeLimitRushViewController::viewDidAppear(bool animated)
{
    KVTBaseViewController::viewDidAppear(animated);
    // Countdowns resume when the screen appears and pause when it goes, through the isAppeared
    // check in updateCountdowns.
    updateCountdowns();
}

void KVTTimeLimitRushViewController::viewDidDisappear(bool animated)
{
    KVTBaseViewController::viewDidDisappear(animated);
    updateCountdowns();
}

void KVTTimeLimitRushViewController::headRefresh()
{
    // The three loads start only while the strip is shown, so endIndicators always has an open
    // strip to close.
    if (!m_header->isRefreshing()) {
        // Shows the strip, which comes back here.
        m_header->beginRefreshing();
        return;
    }
    // Pictures and both lists load at once; each one calls endIndicators as it finishes.
    loadPictures();
    m_now->refresh();
    m_coming->refresh();
}

void KVTTimeLimitRushViewController::footerMore()
{
    // If loadMore starts nothing (the list is not busy), the endIndicators call right after closes
    // the footer at once.
    shownList()->loadMore();
    endIndicators();
}

void KVTTimeLimitRushViewController::endIndicators()
{
    // The strip stays open until the pictures and both lists are all idle.
    if (!m_picturesBusy && !m_now->isBusy() && !m_coming->isBusy())
        m_header->endRefreshing();
    // The footer ends when the shown list is idle, or when its busy state comes from a refresh
    // rather than a load-more.
    if (!shownList()->isBusy() || shownList()->isRefreshing())
        m_footer->endLoading();
}

void KVTTimeLimitRushViewController::loadPictures()
{
    // As with the lists, a newer request makes an older one's answer ignored, so m_picturesBusy
    // always belongs to the latest request.
    const quint64 serial = ++m_pictureSerial;
    m_picturesBusy = true;
    QPointer<KVTTimeLimitRushViewController> self(this);
    KVTModelView::getBackgroundWithType(
        QStringLiteral("3"),
        [self, serial](const QJsonObject &answer) {
            if (!self || serial != self->m_pictureSerial)
                return;
            self->m_picturesBusy = false;
            // A refused answer shows its message and keeps the current carousel.
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
            } else {
                self->m_rollImageArray = answer.value(QStringLiteral("data"))
                                             .toObject()
                                             .value(QStringLiteral("rollImage"))
                                             .toArray();
                self->rebuildCarousel();
            }
            // Called after every outcome, so the strip can close once this was the last load
            // running.
            self->endIndicators();
        },
        [self, serial](const RequestError &) {
            if (!self || serial != self->m_pictureSerial)
                return;
            self->m_picturesBusy = false;
            self->makeToastTip(kNetworkFailure);
            self->endIndicators();
        },
        this);
}

void KVTTimeLimitRushViewController::nowPageArrived(int page, const QJsonObject &answer)
{
    // Page 1 replaces all rows, so every running timer belongs to a row that is gone.
    if (page == 1) {
        // The rows they belonged to are gone.
        for (const KVTProductModel &product : std::as_const(m_counting))
            product.stopTime();
        m_counting.clear();
    }
    QString currentTime;
    JsonMapper::textFromJson(answer.value(QStringLiteral("currentTime")), &currentTime);
    RowListModel *rows = m_now->model();
    // The newly appended rows are the last `added` ones: with 20 rows after a second page of 10,
    // counting starts at row 10.
    const int added = int(PagedListController::arrayAt(answer, {QStringLiteral("data")}).size());
    addCountdowns(rows, rows->rowCount() - added, currentTime, m_counting);
    // One repaint a second for the whole list, however long.
    connect(KVTCountdownClock::shared()->secondTick(), &SharedTick::ticked, m_baseTabelView->viewport(),
            qOverload<>(&QWidget::update), Qt::UniqueConnection);
    // The new timers take the running or paused state the screen is in now.
    updateCountdowns();
}

void KVTTimeLimitRushViewController::addCountdowns(RowListModel *rows, int first, const QString &currentTime,
                                                   QList<KVTProductModel> &counting)
{
    // qMax keeps the start at 0 when the page's data is longer than the model.
    for (int row = qMax(0, first); row < rows->rowCount(); ++row) {
        KVTProductModel product = rows->rowAs<KVTProductModel>(row);
        product.currentTime = currentTime;
        // The row is written back so the painted copy carries the same currentTime as the counted
        // one.
        rows->replaceRow(row, QVariant::fromValue(product));
        product.addTimer();
        // m_counting keeps each timed product so it can be paused, resumed or stopped later.
        counting.append(product);
    }
}

void KVTTimeLimitRushViewController::updateCountdowns()
{
    // Countdowns run only while the screen is shown and the now tab is selected; the coming tab
    // pauses them.
    const bool run = isAppeared() && m_switchon == 0;
    for (const KVTProductModel &product : std::as_const(m_counting)) {
        if (run)
            product.startTimes();
        else
            product.pauseTime();
    }
}

void KVTTimeLimitRushViewController::sitchList(int tag)
{
    // Any tag other than kComingTag maps to 0 here, but the next line drops every unknown tag.
    const int switchon = tag == kComingTag ? 1 : 0;
    if (tag != kNowTag && tag != kComingTag)
        return;
    // Tapping the tab already selected only refreshes the marks and the timers.
    const bool changed = switchon != m_switchon;
    m_switchon = switchon;
    markBar();
    updateCountdowns();
    if (!changed)
        return;
    // The footer of the list being left is closed before the models swap.
    m_footer->endLoading();
    m_cell->setShowsCountdown(m_switchon == 0);
    // Each list keeps its rows, so switching back shows them at once without a request.
    m_baseTabelView->setModel(shownList()->model());
    // The strip and the footer are rechecked against the list now shown.
    endIndicators();
}

void KVTTimeLimitRushViewController::markBar()
{
    const bool now = m_switchon == 0;
    // The selected tab's label turns blue and the other grey, and the two icons swap to match.
    auto paint = [](QLabel *label, bool marked) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, marked ? kMarked : kPlain);
        label->setPalette(palette);
    };
    paint(m_doingLabel, now);
    paint(m_furtureLabel, !now);
    m_doingImageView->setPixmap(NamedImage::pixmap(now ? QStringLiteral("mall@2_39") : QStringLiteral("mall@2_37")));
    m_furtureImageView->setPixmap(NamedImage::pixmap(now ? QStringLiteral("mall@2_37") : QStringLiteral("mall@2_39")));
}

void KVTTimeLimitRushViewController::buildHeader()
{
    const int w = MainScreen::width();
    m_headView = new QWidget;
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->resize(w, kHeaderHeight);
    m_headView->setAttribute(Qt::WA_StyledBackground);
    m_headView->setStyleSheet(QStringLiteral("QWidget#headView { background: rgb(241, 242, 246); }"));
    // The carousel host: rebuildCarousel puts each new carousel in here.
    m_pictures = new QWidget(m_headView);
    m_pictures->setGeometry(0, 0, w, kCarouselHeight);

    auto *bar = new QWidget(m_headView);
    bar->setObjectName(QStringLiteral("switchBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#switchBar { background: white; }"));
    // The bar starts at y = 154, under the 145-high carousel area.
    bar->setGeometry(0, 154, w, 40);
    auto *divider = new QWidget(bar);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgb(241, 242, 246);"));
    // A 1-pixel divider, 20 high, sits on the middle line between the two halves.
    divider->setGeometry(w / 2 - 1, 10, 1, 20);
    QFont font = bar->font();
    font.setPixelSize(16);
    // On a 375-wide screen the now label spans x 48 to 117 and its icon 128 to 143, roughly
    // centred on the quarter point at 93.
    auto half = [&](const QString &text, int x, QLabel **label, QLabel **image) {
        *label = new QLabel(text, bar);
        (*label)->setGeometry(x, 10, 70, 20);
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setFont(font);
        *image = new QLabel(bar);
        (*image)->setGeometry((*label)->geometry().right() + 1 + 10, 12, 16, 16);
        (*image)->setScaledContents(true);
    };
    half(QStringLiteral("正在抢兑"), w / 4 - 45, &m_doingLabel, &m_doingImageView);
    half(QStringLiteral("即将上新"), 3 * w / 4 - 45, &m_furtureLabel, &m_furtureImageView);
    // Each transparent button covers a whole half of the bar, so a tap anywhere in that half
    // switches tabs.
    auto button = [&](int tag, int x) {
        auto *b = new QPushButton(bar);
        b->setObjectName(QStringLiteral("switch%1").arg(tag));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        b->setGeometry(x, 0, w / 2, 40);
        connect(b, &QPushButton::clicked, this, [this, tag] { sitchList(tag); });
        return b;
    };
    m_nowButton = button(kNowTag, 0);
    m_comingButton = button(kComingTag, w / 2);
    // Gives the labels and icons their first marks from m_switchon.
    markBar();
}

void KVTTimeLimitRushViewController::rebuildCarousel()
{
    // The old carousel is removed with deleteLater, and its pointer is cleared right away so it is
    // never used again.
    if (m_carousel)
        m_carousel->deleteLater();
    m_carousel = nullptr;
    // With no pictures the host area stays empty grey.
    if (m_rollImageArray.isEmpty())
        return;
    QStringList urls;
    for (const QJsonValue &picture : std::as_const(m_rollImageArray)) {
        QString url;
        JsonMapper::textFromJson(picture.toObject().value(QStringLiteral("imageUrl")), &url);
        urls.append(url);
    }
    auto *carousel = new PictureCarousel(m_pictures);
    carousel->setObjectName(QStringLiteral("carousel"));
    carousel->setGeometry(0, 0, MainScreen::width(), kCarouselHeight);
    CarouselSetup::apply(carousel, urls, QStringLiteral("placeholder"));
    // The host is already visible when this runs, so the new child has to be shown explicitly.
    carousel->show();
    connect(carousel, &PictureCarousel::tapped, this, &KVTTimeLimitRushViewController::cycleScrollViewDidSelectItemAtIndex);
    m_carousel = carousel;
}

void KVTTimeLimitRushViewController::cycleScrollViewDidSelectItemAtIndex(int index)
{
    // The tap index is checked against the picture array the carousel was built from.
    if (index < 0 || index >= m_rollImageArray.size())
        return;
    const QJsonObject picture = m_rollImageArray.at(index).toObject();
    QString productId;
    QString link;
    JsonMapper::textFromJson(picture.value(QStringLiteral("tProductId")), &productId);
    JsonMapper::textFromJson(picture.value(QStringLiteral("linkUrl")), &link);
    LinkOpener::openPictureLink(this, productId, link);
}
