/*
 * Runs the goods search screen: a top bar with a back button and a line edit, above a result list
 * that a PagedListController fills page by page with the current text. updateViewMode switches
 * between two modes. Hot word mode, used while both text and results are empty, shows a background
 * and a cloud of hot word buttons, with no pull header or load-more footer. Results mode attaches
 * both to the paged list. Hot words are fetched once per view load and placed in rows by
 * hotWordFrames. Typing cancels a request for different text, and clearing the text resets the
 * list.
 */
#include "mall/browse/KVTSearchGoodsViewController.h"

#include "mall/browse/KVTSearchGoodsTableViewCell.h"
#include "mall/facade/KVTModelView.h"
#include "mall/facade/KVTProductModel.h"
#include "mall/product/MallNavigation.h"
#include "platform/EmptyView.h"
#include "platform/ImageButton.h"
#include "platform/LoadMoreFooter.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "ui/ListViews.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("searchGoods"),
                                            [] { return new KVTSearchGoodsViewController; });

const QString kNetworkFailure = KVTExtension::networkFailure();
constexpr int kBarHeight = 50;
} // namespace

KVTSearchGoodsViewController::KVTSearchGoodsViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("搜索"));
}

// Rows start at x 15, y 30. Each button is 20 wider than its word and 30 high, the next starts 35
// further, and a word wraps 40 lower when x+width+35 passes the screen. With screen 320 and widths
// 100, 120, 90: (15,30,120,30), (150,30,140,30), then 305+90+35 > 320 gives (15,70,110,30).
QList<QRect> KVTSearchGoodsViewController::hotWordFrames(int screenWidth, const QList<int> &wordWidths)
{
    QList<QRect> frames;
    int x = 15;
    int y = 30;
    for (int width : wordWidths) {
        // The line test takes the word's own width, also when it is clamped.
        if (x + width + 35 > screenWidth) {
            x = 15;
            y += 40;
        }
        // A word whose width+35 exceeds screenWidth-50 is shown at screenWidth-50.
        const int shown = width + 35 > screenWidth - 50 ? screenWidth - 50 : width;
        frames.append(QRect(x, y, shown + 20, 30));
        x += shown + 35;
    }
    return frames;
}

QList<KVTSearchGoodsViewController::HotWord> KVTSearchGoodsViewController::hotWords(int screenWidth,
                                                                                  const QStringList &words,
                                                                                  const QFont &font)
{
    // Whole pixels rounded up: a width rounded down cuts the last letter's
    // edge ("VR" read "VF").
    const QFontMetricsF metrics(font);
    QList<int> widths;
    widths.reserve(words.size());
    for (const QString &word : words)
        widths.append(int(std::ceil(metrics.horizontalAdvance(word))));
    const QList<QRect> frames = hotWordFrames(screenWidth, widths);
    QList<HotWord> out;
    out.reserve(frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        // The text is cut with an ellipsis to fit the frame minus padding on both sides.
        const qreal room = frames.at(i).width() - 2 * kWordPadding;
        out.append({frames.at(i), metrics.elidedText(words.at(i), Qt::ElideRight, room)});
    }
    return out;
}

RowListModel *KVTSearchGoodsViewController::results() const
{
    // Null until viewDidLoad creates the paged list.
    return m_list ? m_list->model() : nullptr;
}

QList<QAbstractButton *> KVTSearchGoodsViewController::hotWordButtons() const
{
    QList<QAbstractButton *> out;
    if (!m_hotWordView)
        return out;
    for (int i = 0; i < m_hotSearhArray.size(); ++i) {
        // Buttons are found by the object names layoutHotWords gives them; names not found are
        // skipped.
        if (auto *button = m_hotWordView->findChild<QAbstractButton *>(QStringLiteral("word%1").arg(kFirstWordTag + i)))
            out.append(button);
    }
    return out;
}

void KVTSearchGoodsViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    m_hotSearhArray.clear();

    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(view());
    bar->setObjectName(QStringLiteral("searchTopBar"));
    bar->setFixedHeight(kBarHeight);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QWidget#searchTopBar { background: rgb(28, 143, 208); }"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 8, 12, 8);
    barLayout->setSpacing(6);
    auto *back = new ImageButton(bar);
    back->setObjectName(QStringLiteral("getBack"));
    back->setImage(NamedImage::pixmap(QStringLiteral("login@2_11")), NamedImage::pixmap(QStringLiteral("login@2_15")));
    back->setFixedSize(34, 34);
    connect(back, &QAbstractButton::clicked, this, &KVTSearchGoodsViewController::getBack);
    m_backButton = back;
    barLayout->addWidget(back);
    m_searchBar = new QLineEdit(bar);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(QStringLiteral("搜索你想要的商品"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchBar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 4px;"
                                              " padding: 4px 8px; font-size: 14px; }"));
    barLayout->addWidget(m_searchBar, 1);
    layout->addWidget(bar);
    // Every edit goes through textChanged, and Enter starts a search.
    connect(m_searchBar, &QLineEdit::textChanged, this, &KVTSearchGoodsViewController::textChanged);
    connect(m_searchBar, &QLineEdit::returnPressed, this,
            &KVTSearchGoodsViewController::searchBarSearchButtonClicked);

    m_baseTableView = ListViews::plainList(view());
    m_baseTableView->setObjectName(QStringLiteral("baseTableView"));
    m_baseTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_baseTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_baseTableView, 1);
    auto *cell = new KVTSearchGoodsTableViewCell(m_baseTableView);
    connect(cell, &PaintedRowDelegate::rowTapped, this, [this](const QModelIndex &index) {
        MallNavigation::openProduct(this, results()->rowAs<KVTProductModel>(index.row()));
    });
    // Scrolling the results puts the keyboard away.
    connect(m_baseTableView->verticalScrollBar(), &QScrollBar::valueChanged, m_searchBar, &QWidget::clearFocus);

    // The background is a child of the list's viewport, sized to the whole screen, and shown only
    // in hot word mode.
    m_bgImageView = new QLabel(m_baseTableView->viewport());
    m_bgImageView->setObjectName(QStringLiteral("bgImageView"));
    m_bgImageView->setPixmap(NamedImage::pixmap(QStringLiteral("searchBackground")));
    m_bgImageView->setScaledContents(true);
    m_bgImageView->setGeometry(0, 0, MainScreen::width(), MainScreen::height());

    m_noDataView = new EmptyView(view());
    m_noDataView->setObjectName(QStringLiteral("noDataView"));
    // The 147 px picture is centred; the 157 px text starts 5 px further left, so it is centred
    // too. For a width of 375, imageX is 114 and the text starts at 109.
    const int imageX = (MainScreen::width() - 147) / 2;
    m_noDataView->setPicture(QStringLiteral("me@2_135"), QRect(imageX, 125, 147, 92));
    m_noDataView->setText(QStringLiteral("^_^没有任何数据"), QRect(imageX - 5, 242, 157, 20));
    m_noDataView->overlay(m_baseTableView);

    m_list = new PagedListController(nullptr, this);
    m_baseTableView->setModel(m_list->model());
    // Each page's items become KVTProductModel variants for the list model.
    m_list->setRowParser([](const QJsonArray &items) {
        QVariantList rows;
        for (const QJsonValue &item : items)
            rows << QVariant::fromValue(KVTProductModel::fromJson(item.toObject()));
        return rows;
    });
    QPointer<KVTSearchGoodsViewController> self(this);
    m_list->setSender([self](int pageIndex, const PagedListController::Completion &done) {
        if (!self)
            return;
        // The text is recorded at send time so textChanged can tell whether later text differs
        // from what is loading.
        self->m_requestText = self->m_searchBar->text();
        KVTModelView::getProductListId(QStringLiteral("0"), self->m_requestText, QString::number(pageIndex),
                                       done.answered, done.failed, self);
    });
    m_list->setEmptyView(m_noDataView);
    // Whatever the outcome, an empty result list says so.
    connect(m_list, &PagedListController::refused, this, [this](int, const QString &message) {
        makeToastTip(message);
        m_noDataView->setVisible(results()->isEmpty());
    });
    connect(m_list, &PagedListController::failed, this, [this](int, const RequestError &) {
        makeToastTip(kNetworkFailure);
        m_noDataView->setVisible(results()->isEmpty());
    });

    updateViewMode();
    loadHotWords();
}

// The screen's own top bar takes the navigation bar's place: the bar is hidden while this screen
// shows and returns when it leaves.
void KVTSearchGoodsViewController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    if (NavigationContainer *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void KVTSearchGoodsViewController::viewWillDisappear(bool animated)
{
    KVTBaseViewController::viewWillDisappear(animated);
    if (NavigationContainer *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void KVTSearchGoodsViewController::loadHotWords()
{
    // Cleared before the request, so a second load does not append to the old words.
    m_hotSearhArray.clear();
    QPointer<KVTSearchGoodsViewController> self(this);
    KVTModelView::getSearchProductWithWordsSuccess(
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            // Entries are kept as raw objects; word_name is read at layout time and again on each
            // tap.
            for (const QJsonValue &word : data.value(QStringLiteral("hotwordList")).toArray())
                self->m_hotSearhArray.append(word.toObject());
            self->layoutHotWords();
        },
        [self](const RequestError &) {
            if (self)
                self->makeToastTip(kNetworkFailure);
        },
        this);
}

void KVTSearchGoodsViewController::layoutHotWords()
{
    const int width = MainScreen::width();
    // The previous cloud is removed with deleteLater and replaced below.
    if (m_hotWordView)
        m_hotWordView->deleteLater();
    auto *cloud = new QWidget(m_baseTableView->viewport());
    cloud->setObjectName(QStringLiteral("hotWordView%1").arg(kHotWordViewTag));
    cloud->setGeometry(0, 15, width, MainScreen::height() - 104);
    auto *title = new QLabel(QStringLiteral("热门搜索"), cloud);
    title->setObjectName(QStringLiteral("hotWordTitle"));
    title->setGeometry(15, 0, 100, 15);
    title->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 14px; }"));

    // One pixel-sized font serves both measuring and the buttons, so the measured widths match the
    // drawn text.
    QFont font = cloud->font();
    font.setPixelSize(kWordFontPx);
    QStringList words;
    for (const QJsonObject &word : std::as_const(m_hotSearhArray)) {
        QString text;
        JsonMapper::textFromJson(word.value(QStringLiteral("word_name")), &text);
        words.append(text);
    }
    const QList<HotWord> buttons = hotWords(width, words, font);
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons.at(i).title, cloud);
        button->setObjectName(QStringLiteral("word%1").arg(kFirstWordTag + i));
        button->setGeometry(buttons.at(i).frame);
        button->setFont(font);
        // The border's point is part of the padding.
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent;"
                                             " border: 1px solid rgb(226, 226, 228); border-radius: 3px;"
                                             " padding: 0 %1px; text-align: left; }")
                                  .arg(kWordPadding - 1));
        // The tag is captured per button; searchWords turns it back into an index into
        // m_hotSearhArray.
        const int tag = kFirstWordTag + i;
        connect(button, &QPushButton::clicked, this, [this, tag] { searchWords(tag); });
    }
    m_hotWordView = cloud;
    // The new cloud shows only if the screen is still in hot word mode.
    updateViewMode();
}

void KVTSearchGoodsViewController::searchWords(int tag)
{
    const int position = tag - kFirstWordTag;
    // Tags outside the current word list are ignored.
    if (position < 0 || position >= m_hotSearhArray.size())
        return;
    QString word;
    JsonMapper::textFromJson(m_hotSearhArray.at(position).value(QStringLiteral("word_name")), &word);
    // setText emits textChanged, which can cancel a running request for other text before search
    // sends the new one.
    m_searchBar->setText(word);
    updateViewMode();
    search();
}

void KVTSearchGoodsViewController::searchBarSearchButtonClicked()
{
    // Taking the focus away puts the keyboard away before searching.
    m_searchBar->clearFocus();
    search();
}

void KVTSearchGoodsViewController::search()
{
    // Nothing to look for: nothing is sent.
    if (m_searchBar->text().isEmpty())
        return;
    // Switching to results mode first makes sure m_header exists before it is used.
    updateViewMode();
    if (m_header && !m_header->isRefreshing())
        m_header->beginRefreshing(); // which asks for page 1
    else
        m_list->refresh();
}

void KVTSearchGoodsViewController::textChanged(const QString &text)
{
    if (text.isEmpty()) {
        // Everything on its way is dropped with the list.
        m_list->reset();
    } else if (m_list->isBusy() && text != m_requestText) {
        // A running request is kept when the text matches what it was sent with; only a different
        // text cancels it.
        m_list->cancel();
    }
    updateViewMode();
}

void KVTSearchGoodsViewController::updateViewMode()
{
    // Hot word mode needs both an empty text and an empty result list; any typed text, or leftover
    // results, means results mode.
    const bool hotWords = m_searchBar->text().isEmpty() && results()->isEmpty();
    m_showingHotWords = hotWords;
    if (hotWords) {
        if (m_hotWordView) {
            m_hotWordView->show();
            m_hotWordView->raise();
        }
        m_bgImageView->show();
        // Header and footer are destroyed and detached from the list, so nothing can be pulled or
        // loaded in hot word mode.
        delete m_header;
        delete m_footer;
        m_list->setHeader(nullptr);
        m_list->setFooter(nullptr);
        m_noDataView->hide();
        return;
    }
    // Header and footer are created at most once per stay in results mode.
    if (!m_header) {
        m_header = new PullToRefreshHeader(m_baseTableView);
        m_list->setHeader(m_header);
    }
    if (!m_footer) {
        m_footer = new LoadMoreFooter(m_baseTableView);
        m_list->setFooter(m_footer);
    }
    m_bgImageView->hide();
    if (m_hotWordView)
        m_hotWordView->hide();
}

void KVTSearchGoodsViewController::getBack()
{
    // Leaving pops this screen; viewWillDisappear then brings the navigation bar back.
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}
