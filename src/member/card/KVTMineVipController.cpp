/*
 * Builds the member card screen: a card filled from a member-info answer, then two modes switched
 * by two buttons. When m_state is true the screen is in rights mode, where a rights cell shows the
 * content text. When it is false the screen is in gifts mode, where a list shows gift records
 * sorted into tickets, vouchers and unusable ones, with a tab strip for usable or unusable.
 * reloadTable rebuilds the rows from these lists, the chosen tab and the fold flags, and recordOf
 * maps a header's tag back to its record, so both must number sections the same way.
 */
#include "member/card/KVTMineVipController.h"

#include "member/card/KVTCardPicture.h"
#include "member/card/KVTVipRightsCell.h"
#include "member/card/KVTVipTicketsController.h"
#include "member/card/KVTVipTicketsTable.h"
#include "platform/EmptyView.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationContainer.h"
#include "platform/RemoteImageLoader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTContractController.h"
#include "ui/KVTContractModel.h"
#include "ui/ListViews.h"
#include "ui/ShellHooks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPalette>
#include <QListView>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
// Registers a factory under the storyboard name Mine and the identifier vip, so the controller can
// be created by those names.
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("vip"),
                                            [] { return new KVTMineVipController; });

const QColor kChosen(28, 181, 242);
const QColor kPlain(53, 53, 53);

// Formats a colour as a style-sheet value: kChosen, for example, gives rgb(28, 181, 242).
QString colorText(const QColor &c)
{
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Sets *out only when the answer holds a text for key.
bool readText(const QJsonObject &data, const QString &key, QString *out)
{
    QString value;
    if (!JsonMapper::textFromJson(data.value(key), &value))
        return false;
    *out = value;
    return true;
}
} // namespace

KVTMineVipController::KVTMineVipController(QObject *parent)
    : KVTBaseViewController(parent)
    , m_memberInfo(this)
    , m_giftList(this)
{
    m_memberInfo.setOverlay(true);
    m_giftList.setOverlay(true);
    setTitle(QStringLiteral("会员卡"));
}

KVTMineVipController::Sorted KVTMineVipController::sort(const QList<KVTVipTicketsModel> &records)
{
    // A record whose status is not 1 goes to unuseful whatever its gift type. A record with status
    // 1 goes to tickets for gift type 1 or to vouchers for type 2, and is dropped for any other
    // type.
    Sorted sorted;
    for (const KVTVipTicketsModel &record : records) {
        if (record.status != QLatin1String("1"))
            sorted.unuseful.append(record);
        else if (record.giftType == QLatin1String("1"))
            sorted.tickets.append(record);
        else if (record.giftType == QLatin1String("2"))
            sorted.vouchers.append(record);
    }
    return sorted;
}

void KVTMineVipController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    // The window colour matches the list background below, rgb(241, 242, 246).
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, QColor(241, 242, 246));
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(view());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The card.
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("cardView"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#cardView { background: white; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(15, 12, 15, 10);
    m_cardImage = new KVTCardPicture;
    m_cardImage->setObjectName(QStringLiteral("cardImage"));
    m_cardImage->setFixedHeight(160);
    cardLayout->addWidget(m_cardImage);
    auto *nameRow = new QHBoxLayout;
    m_nameLabel = new QLabel;
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setStyleSheet(QStringLiteral("color: rgb(53, 53, 53); font-size: 15px;"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_sexIcon = new QLabel;
    m_sexIcon->setObjectName(QStringLiteral("sexIcon"));
    m_sexIcon->setFixedSize(16, 16);
    m_sexIcon->setScaledContents(true);
    m_cardNumLabel = new QLabel;
    m_cardNumLabel->setObjectName(QStringLiteral("cardNumLabel"));
    m_cardNumLabel->setStyleSheet(QStringLiteral("color: rgb(106, 106, 106); font-size: 14px;"));
    m_cardNumLabel->setTextFormat(Qt::PlainText);
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_sexIcon);
    nameRow->addStretch();
    nameRow->addWidget(m_cardNumLabel);
    cardLayout->addLayout(nameRow);
    // Small phones: tighter margins, and on the smallest a lower card.
    if (MainScreen::width() == 320) {
        nameRow->setSpacing(3);
        cardLayout->setContentsMargins(5, 12, 5, 10);
        if (MainScreen::height() == 480) {
            m_cardImage->setFixedHeight(150);
            card->setFixedHeight(210);
        }
    }
    column->addWidget(card);

    // The two modes.
    auto *modes = new QWidget;
    modes->setAttribute(Qt::WA_StyledBackground);
    modes->setStyleSheet(QStringLiteral("background: white;"));
    modes->setFixedHeight(50);
    auto *modesLayout = new QHBoxLayout(modes);
    modesLayout->setContentsMargins(0, 0, 0, 0);
    m_rightsBtn = new QPushButton(QStringLiteral("会员权益"));
    m_rightsBtn->setObjectName(QStringLiteral("rightsBtn"));
    m_giftsBtn = new QPushButton(QStringLiteral("我的礼品"));
    m_giftsBtn->setObjectName(QStringLiteral("giftsBtn"));
    for (QPushButton *b : {m_rightsBtn, m_giftsBtn}) {
        b->setFlat(true);
        b->setIconSize(QSize(18, 18));
        modesLayout->addWidget(b);
    }
    connect(m_rightsBtn, &QPushButton::clicked, this, &KVTMineVipController::myRightsBtnClick);
    connect(m_giftsBtn, &QPushButton::clicked, this, &KVTMineVipController::myGiftsBtnClick);
    column->addSpacing(8);
    column->addWidget(modes);

    // The tabs of the gifts mode.
    m_tabStrip = new QWidget;
    m_tabStrip->setObjectName(QStringLiteral("tabStrip"));
    m_tabStrip->setAttribute(Qt::WA_StyledBackground);
    m_tabStrip->setStyleSheet(QStringLiteral("QWidget#tabStrip { background: white; }"));
    m_tabStrip->setFixedHeight(40);
    // The counts in the tab titles start at 0 and are replaced when a gift list arrives.
    m_usefulBtn = new QPushButton(QStringLiteral("可用(0)"), m_tabStrip);
    m_usefulBtn->setObjectName(QStringLiteral("usefulBtn"));
    m_unusefulBtn = new QPushButton(QStringLiteral("失效(0)"), m_tabStrip);
    m_unusefulBtn->setObjectName(QStringLiteral("unusefulBtn"));
    auto *tabsLayout = new QHBoxLayout(m_tabStrip);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {m_usefulBtn, m_unusefulBtn}) {
        b->setCheckable(true);
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(53, 53, 53);"
                                        " font-size: 14px; } QPushButton:checked { color: rgb(28, 181, 242); }"));
        tabsLayout->addWidget(b);
    }
    // The underline is a 53×1 child of the strip, placed by hand at y 39, the strip's last pixel
    // row, and not by the layout.
    m_underline = new QWidget(m_tabStrip);
    m_underline->setAttribute(Qt::WA_StyledBackground);
    m_underline->setStyleSheet(QStringLiteral("background: rgb(28, 181, 242);"));
    m_underline->resize(53, 1);
    // Only the underline's x is animated; every value moves it along row 39.
    m_underlineMove = new QVariantAnimation(this);
    m_underlineMove->setDuration(300);
    connect(m_underlineMove, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &x) { m_underline->move(x.toInt(), 39); });
    // Only the useful button is filtered, because its geometry changes are the cue for placing the
    // underline.
    m_usefulBtn->installEventFilter(this);
    connect(m_usefulBtn, &QPushButton::clicked, this, &KVTMineVipController::usefulTickets);
    connect(m_unusefulBtn, &QPushButton::clicked, this, &KVTMineVipController::unusefulTickets);
    column->addSpacing(1);
    column->addWidget(m_tabStrip);

    // The list (gifts) and the rights in its place.
    auto *area = new QWidget;
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 8, 0, 0);
    m_tableView = ListViews::plainList(area, QColor(241, 242, 246));
    m_rows = new RowListModel(this);
    m_tableView->setModel(m_rows);
    new KVTVipTicketsTable(m_tableView, this, this);
    areaLayout->addWidget(m_tableView);
    m_rightsCell = new KVTVipRightsCell(area);
    m_rightsCell->setStyleSheet(QStringLiteral("background: white; padding: 10px;"));
    areaLayout->addWidget(m_rightsCell);
    column->addWidget(area, 1);

    // The empty view is shown only by a gift answer without records while the screen is in gifts
    // mode; every other path hides it.
    m_noGiftView = new EmptyView(view());
    m_noGiftView->setObjectName(QStringLiteral("noGiftView"));
    m_noGiftView->setPicture(QStringLiteral("mall_orders_empty"));
    m_noGiftView->setText(QStringLiteral("暂无礼品"));
    m_noGiftView->overlay(m_tableView);

    auto *notice = new QPushButton(QStringLiteral("持卡须知"));
    notice->setObjectName(QStringLiteral("noticeButton"));
    notice->setFlat(true);
    notice->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; font-size: 14px;"
                                         " color: rgb(85, 162, 255); }"));
    notice->adjustSize();
    connect(notice, &QPushButton::clicked, this, &KVTMineVipController::gradesRuleBtnClick);
    m_noticeButton = notice;
    // The notice button goes into the navigation bar's right item and not into the column.
    setRightBarItem(notice);

    // The screen starts in rights mode with the list hidden.
    showRightsMode();
}

void KVTMineVipController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // All folds close on each appearance, so records kept from the last gift answer show folded
    // until a new answer replaces them.
    m_isVisible = false;
    for (QList<KVTVipTicketsModel> *list : {&m_totalUsefulType1Gifts, &m_tototalType2Gifts, &m_unusefulGifts})
        for (KVTVipTicketsModel &record : *list)
            record.isVisible = false;
    // Member info is refetched each time, the tab returns to usable and the mode to rights. The
    // gift list is therefore fetched only when the gifts button is pressed.
    requestMemberInfo();
    chooseTab(true);
    showRightsMode();
}

void KVTMineVipController::requestMemberInfo()
{
    m_noGiftView->hide();
    // The list is visible only while m_state is false, which is gifts mode.
    m_tableView->setVisible(!m_state);
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid());
    // The first lambda sends the POST with the form captured by value; the second receives the
    // answer's data. Each field is applied only when it reads as text, so a missing field keeps
    // what the screen showed before.
    m_memberInfo.run(
        [form](const PageReload::Answered &answered, const PageReload::Failed &failed, QObject *context) {
            KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(QStringLiteral("memberInfo")), form,
                                                   answered, failed, context);
        },
        [this](const QJsonObject &data) {
            QString img;
            if (readText(data, QStringLiteral("img"), &img))
                RemoteImageLoader::setImage(m_cardImage, img, QStringLiteral("vip@2_05"));
            QString text;
            if (readText(data, QStringLiteral("userName"), &text))
                m_nameLabel->setText(text);
            if (readText(data, QStringLiteral("cardId"), &text))
                m_cardNumLabel->setText(text);
            readText(data, QStringLiteral("content"), &m_content);
            readText(data, QStringLiteral("memberNum"), &m_memberNum);
            QString sex;
            readText(data, QStringLiteral("sex"), &sex);
            // Sex 1 picks me@2_35 and 0 picks me@2_33; any other value, or none, leaves the icon
            // and its name as they were.
            if (sex == QLatin1String("1") || sex == QLatin1String("0")) {
                m_sexIconName = sex == QLatin1String("1") ? QStringLiteral("me@2_35") : QStringLiteral("me@2_33");
                m_sexIcon->setPixmap(NamedImage::pixmap(m_sexIconName));
            }
            // In rights mode, the reload passes the newly read content to the rights cell.
            reloadTable();
        });
}

void KVTMineVipController::requestGiftList()
{
    // sendGiftList serves as the request step, and the answer's data is parsed into records and
    // sorted.
    m_giftList.run(&KVTVipTicketsController::sendGiftList, [this](const QJsonObject &data) {
            const QList<KVTVipTicketsModel> records = KVTVipTicketsModel::listFromData(data);
            Sorted sorted = sort(records);
            m_totalUsefulType1Gifts = sorted.tickets;
            m_tototalType2Gifts = sorted.vouchers;
            m_unusefulGifts = sorted.unuseful;
            // New records come folded; the group folds with them.
            m_isVisible = false;
            // The usable count is tickets plus vouchers: 3 tickets and 2 vouchers read 可用(5),
            // although the tickets share one section.
            m_usefulBtn->setText(QStringLiteral("可用(%1)").arg(sorted.tickets.size() + sorted.vouchers.size()));
            m_unusefulBtn->setText(QStringLiteral("失效(%1)").arg(sorted.unuseful.size()));
            // What is on screen follows a gift answer in the gifts mode only.
            if (!m_state) {
                // The no-gift view lies over the (then empty) list.
                m_noGiftView->setVisible(records.isEmpty());
            }
            reloadTable();
        });
}

void KVTMineVipController::setModeLook()
{
    // The button of the current mode takes kChosen and the icon mall@2_39, and the other takes
    // kPlain and mall@2_37. The tab strip shows only in gifts mode.
    const QColor rights = m_state ? kChosen : kPlain;
    const QColor gifts = m_state ? kPlain : kChosen;
    const QString style = QStringLiteral("QPushButton { border: none; background: transparent; font-size: 15px;"
                                         " color: %1; }");
    m_rightsBtn->setStyleSheet(style.arg(colorText(rights)));
    m_giftsBtn->setStyleSheet(style.arg(colorText(gifts)));
    m_rightsBtn->setIcon(NamedImage::icon(m_state ? QStringLiteral("mall@2_39") : QStringLiteral("mall@2_37")));
    m_giftsBtn->setIcon(NamedImage::icon(m_state ? QStringLiteral("mall@2_37") : QStringLiteral("mall@2_39")));
    m_tabStrip->setVisible(!m_state);
}

void KVTMineVipController::placeUnderline(bool animated)
{
    QPushButton *chosen = m_usefulState ? m_usefulBtn : m_unusefulBtn;
    // Centres the underline under the chosen button: a button at x 180 that is 180 wide gives 180
    // + (180 − 53) / 2 = 243, with integer division.
    const int target = chosen->x() + (chosen->width() - m_underline->width()) / 2;
    m_underlineMove->stop();
    // The underline jumps straight there when no animation is asked for or while the strip is
    // hidden, where a slide would not be seen.
    if (!animated || !m_tabStrip->isVisible()) {
        m_underline->move(target, 39);
        return;
    }
    m_underlineMove->setStartValue(m_underline->x());
    m_underlineMove->setEndValue(target);
    m_underlineMove->start();
}

bool KVTMineVipController::eventFilter(QObject *watched, QEvent *event)
{
    // The buttons have their places only once the strip is laid out.
    if (watched == m_usefulBtn && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeUnderline(false);
    return KVTBaseViewController::eventFilter(watched, event);
}

void KVTMineVipController::showRightsMode()
{
    m_noGiftView->hide();
    m_state = true;
    setModeLook();
    m_tableView->hide();
    m_rightsCell->show();
    reloadTable();
}

void KVTMineVipController::myRightsBtnClick()
{
    showRightsMode();
}

void KVTMineVipController::myGiftsBtnClick()
{
    // m_state must be set before setModeLook, which reads it to colour the buttons and to show the
    // strip.
    m_state = false;
    setModeLook();
    m_rightsCell->hide();
    m_tableView->show();
    // The gift list is fetched on every switch. The reload right after it shows the records kept
    // from the last answer until the new one arrives.
    requestGiftList();
    reloadTable();
}

void KVTMineVipController::chooseTab(bool useful)
{
    m_usefulState = useful;
    // Switching tabs closes the ticket group's fold, while the per-record flags stay as they are.
    m_isVisible = false;
    m_usefulBtn->setChecked(useful);
    m_unusefulBtn->setChecked(!useful);
    placeUnderline(true);
    reloadTable();
}

void KVTMineVipController::usefulTickets()
{
    chooseTab(true);
}

void KVTMineVipController::unusefulTickets()
{
    chooseTab(false);
}

void KVTMineVipController::reloadTable()
{
    // Nothing is filled before viewDidLoad has created the row model.
    if (!m_rows)
        return;
    // In rights mode the list is emptied and only the content text is passed on.
    if (m_state) {
        m_rightsCell->setContent(m_content);
        m_rows->clear();
        return;
    }
    QVariantList rows;
    // Whether sections get gaps depends only on whether there are vouchers, in either tab.
    const bool gaps = !m_tototalType2Gifts.isEmpty();
    int section = 0;
    auto addSection = [&](const KVTVipTicketsModel &model, bool useState, const QString &giftType,
                          const StyledText &label, bool unfolded) {
        KVTVipHeaderFooterView header;
        header.model = model;
        header.useState = useState;
        header.giftType = giftType;
        header.ticketsLabel = label;
        // Tags number the sections from 0 in the order they are added, and recordOf relies on that
        // order.
        header.tag = section++;
        KVTVipTicketsTable::appendSection(rows, header, unfolded, gaps);
    };
    if (m_usefulState) {
        // All usable type-1 records share one section, headed by the first, labelled with their
        // count and folded by m_isVisible. Each voucher gets its own section with its own flag.
        if (!m_totalUsefulType1Gifts.isEmpty())
            addSection(m_totalUsefulType1Gifts.first(), true, QStringLiteral("1"),
                       KVTVipHeaderFooterView::countText(m_totalUsefulType1Gifts.size()), m_isVisible);
        for (const KVTVipTicketsModel &voucher : m_tototalType2Gifts)
            addSection(voucher, true, QStringLiteral("2"), StyledText(QStringLiteral("点击使用")), voucher.isVisible);
    } else {
        for (const KVTVipTicketsModel &record : m_unusefulGifts) {
            QString label;
            // Status 2 reads 已使用, status 3 reads 已过期, and any other status gives an empty label.
            if (record.status == QLatin1String("2"))
                label = QStringLiteral("已使用");
            else if (record.status == QLatin1String("3"))
                label = QStringLiteral("已过期");
            addSection(record, false, QString(), StyledText(label), record.isVisible);
        }
    }
    m_rows->setRows(rows);
}

KVTVipTicketsModel *KVTMineVipController::recordOf(int tag)
{
    // In the unusable tab the tag indexes the unusable list directly. In the usable tab, tag 0 is
    // the ticket group when there are tickets and the vouchers follow: with tickets, tag 2 gives
    // voucher index 1; without them, voucher index 2.
    if (!m_usefulState)
        return tag >= 0 && tag < m_unusefulGifts.size() ? &m_unusefulGifts[tag] : nullptr;
    if (!m_totalUsefulType1Gifts.isEmpty()) {
        if (tag == 0)
            return &m_totalUsefulType1Gifts[0];
        --tag;
    }
    return tag >= 0 && tag < m_tototalType2Gifts.size() ? &m_tototalType2Gifts[tag] : nullptr;
}

void KVTMineVipController::btnClickLoadDetail(const KVTVipHeaderFooterView &header)
{
    KVTVipTicketsModel *record = recordOf(header.tag);
    if (!record)
        return;
    // For the ticket group, both the first ticket's flag and m_isVisible flip, and reloadTable
    // reads only m_isVisible for that section.
    record->isVisible = !record->isVisible;
    if (m_usefulState && header.tag == 0 && !m_totalUsefulType1Gifts.isEmpty())
        m_isVisible = !m_isVisible;
    reloadTable();
}

void KVTMineVipController::btnClickLoadAllTickets(const KVTVipHeaderFooterView &header)
{
    // A voucher header leads back to the mall instead of to the full ticket list.
    if (header.model.giftType == QLatin1String("2")) {
        ShellHooks::backToMall(window());
        return;
    }
    auto *all = qobject_cast<KVTVipTicketsController *>(
        Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("allTicket")));
    // Returns without a word when the storyboard gives no controller of that type or when there is
    // no navigation controller.
    if (!all || !navigationController())
        return;
    all->setMemberNum(m_memberNum);
    all->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(all, true);
}

void KVTMineVipController::gradesRuleBtnClick()
{
    // The guard lets one notice request run at a time, so a tap while one is pending does nothing.
    if (!m_noticeGuard.begin())
        return;
    // self is a QPointer, so an answer that arrives after the controller is destroyed is dropped.
    QPointer<KVTMineVipController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("cardNotice")), FormParameters(),
        [self](const QJsonObject &answer) {
            if (!self)
                return;
            // The guard is released before the error check, so a later tap can try again whatever
            // the answer was.
            self->m_noticeGuard.end();
            // A nonzero error code shows the answer's message as a toast instead of opening the
            // notice.
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const auto notice =
                JsonMapper::fromJson<KVTContractModel>(answer.value(QStringLiteral("data")).toObject());
            KVTContractController::open(self, notice);
        },
        [self](const RequestError &) {
            if (!self)
                return;
            // A failed request only releases the guard; no message is shown.
            self->m_noticeGuard.end();
        },
        this);
}
