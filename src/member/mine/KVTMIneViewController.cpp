/*
 * Builds the member page as a five-row static table whose rows hold widgets rather than item data:
 * the member block, the four buttons, the exchange picture and two activity pictures. Each time
 * the page is about to appear, it reloads the stored settings for the session's user and shows the
 * logged-in or logged-out state at once. It then posts a request whose answer later fills the
 * member block, the badges and the pictures. A serial number lets only the latest request's answer
 * or failure touch the page, and m_noNetWork stays true until an answer brings exactly two
 * activity pictures. Registration, the four buttons, the notice button and the exchange row go
 * through pushPair, which builds a storyboard screen and pushes it; all of them except
 * registration pass the login gate first.
 */
#include "member/mine/KVTMIneViewController.h"

#include "account/login/LoginGate.h"
#include "mall/facade/KVTModelView.h"
#include "member/mine/KVTMineCell.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NamedImage.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationContainer.h"
#include "platform/RemoteImageLoader.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/LinkOpener.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Registers a factory under storyboard "Mine" and identifier "mine", so Storyboard lookups of that
// pair build a fresh instance of this page.
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("mine"),
                                             [] { return new KVTMIneViewController; });

// Indexed by Row, so the order must follow the enum. The member row gets 29 more in viewDidLoad
// (150 + 29 = 179), and the buttons take the ButtonsRow value, 86, as their minimum height.
const int kRowHeights[KVTMIneViewController::RowCount] = {150, 86, 110, 120, 120};

// A scaled picture label that lets mouse events through to the widget beneath, so a tap on the
// picture can still reach the table's clicked signal and didSelectRow. It starts with an empty
// link.
QLabel *pictureLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setScaledContents(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    RemoteImageLoader::setImage(label, QString(), QStringLiteral("活动@2"));
    return label;
}

// Plain text format keeps names and numbers from the service from being read as rich text.
QLabel *textLabel(const QString &name, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}
} // namespace

KVTMIneViewController::KVTMIneViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
    , m_setting(std::make_unique<KVTSetting>())
{
    setTitle(QStringLiteral("会员中心"));
}

// Worked example with 8 characters: "12345678" has 8 - 7 = 1 character at position 3 replaced by
// four asterisks, giving "123****5678", so a short number grows. Seven characters or fewer give an
// empty string.
QString KVTMIneViewController::maskedMobile(const QString &mobile)
{
    if (mobile.size() < 8)
        return QString();
    QString masked = mobile;
    masked.replace(3, mobile.size() - 7, QStringLiteral("****"));
    return masked;
}

QString KVTMIneViewController::nameAndMobileText(const QString &userName, const QString &mobile)
{
    const QString masked = maskedMobile(mobile);
    // When no number can be masked, the name is shown alone; a null name becomes an empty but
    // non-null string.
    if (masked.isEmpty())
        return userName.isNull() ? QStringLiteral("") : userName;
    if (userName.isEmpty())
        return masked;
    return userName + QStringLiteral("   ") + masked;
}

QString KVTMIneViewController::levelImageName(const QString &memberLevel)
{
    // "12" gives "level@2_12". An empty level, "1234" and "1a" all give an empty name, which
    // applyAnswer turns into an empty pixmap.
    if (memberLevel.isEmpty() || memberLevel.size() > 3)
        return QString();
    for (const QChar c : memberLevel) {
        // Comparing against Latin-1 '0' to '9' refuses digits from other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    return QStringLiteral("level@2_") + memberLevel;
}

const KVTUser &KVTMIneViewController::userInfoM() const
{
    // The reference lives only as long as the current KVTSetting, which viewWillAppear and each
    // accepted answer replace, so callers must not keep it across those.
    return m_setting->user();
}

void KVTMIneViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    // Headers, grid, frame and the scrolling by pixel come with the base.
    QTableView *table = tableView();
    // Selection, focus and editing are all off because the rows only host widgets; taps are read
    // from clicked instead.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setStyleSheet(QStringLiteral("QTableView { background: #f1f2f6; }"));
    // The delegate also strips the selected and hover look when a row is painted.
    table->setItemDelegate(new KVTMineCell(table));
    // The model carries no data: it only supplies the indexes that setIndexWidget and setRowHeight
    // need, one column per row.
    m_rows = new QStandardItemModel(RowCount, 1, this);
    table->setModel(m_rows);
    for (int row = 0; row < RowCount; ++row)
        table->setRowHeight(row, kRowHeights[row] + (row == MemberRow ? 29 : 0));

    table->setIndexWidget(m_rows->index(MemberRow, 0), buildMemberBlock(table));
    table->setIndexWidget(m_rows->index(ButtonsRow, 0), buildButtons(table));

    // Mouse transparency on the holder and on its picture lets a tap fall through to the table, so
    // didSelectRow sees ExchangeRow.
    auto *exchange = new QWidget(table);
    exchange->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *exchangeLayout = new QVBoxLayout(exchange);
    exchangeLayout->setContentsMargins(0, 10, 0, 0);
    m_exchangeImage = pictureLabel(QStringLiteral("exchangeImage"), exchange);
    exchangeLayout->addWidget(m_exchangeImage);
    table->setIndexWidget(m_rows->index(ExchangeRow, 0), exchange);
    // Two holders, for FirstActivityRow and the row after it; index 0 and 1 map to the same
    // members that openActivity reads by index.
    for (int i = 0; i < 2; ++i) {
        auto *holder = new QWidget(table);
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 10, 0, 0);
        QLabel *picture = pictureLabel(i == 0 ? QStringLiteral("activitiyImage1") : QStringLiteral("activityImage2"),
                                       holder);
        column->addWidget(picture);
        (i == 0 ? m_activityImage1 : m_activityImage2) = picture;
        table->setIndexWidget(m_rows->index(FirstActivityRow + i, 0), holder);
    }
    // Only rows whose widgets let mouse events pass produce this signal; the member block and the
    // buttons handle their own taps.
    connect(table, &QTableView::clicked, this, [this](const QModelIndex &index) { didSelectRow(index.row()); });
    // The bar items are built after the table, and showLoggedIn and applyAnswer later depend on
    // all of these widgets existing.
    buildNavigationItems();
}

QWidget *KVTMIneViewController::buildMemberBlock(QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("memberBlock"));
    block->setStyleSheet(QStringLiteral("#memberBlock { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                        " stop:0 #ff8a5c, stop:1 #f55d76); }"));
    auto *grid = new QGridLayout(block);
    // The page starts 29 points below the bar.
    grid->setContentsMargins(15, 29 + 12, 15, 12);
    grid->setHorizontalSpacing(12);

    m_headImage = new QLabel(block);
    m_headImage->setObjectName(QStringLiteral("headImage"));
    // The size is fixed before the mask below is cut from rect(); a later resize would leave a
    // 60-by-60 ellipse mask in place.
    m_headImage->setFixedSize(60, 60);
    m_headImage->setScaledContents(true);
    // A circle: the picture is clipped to it.
    m_headImage->setMask(QRegion(m_headImage->rect(), QRegion::Ellipse));
    RemoteImageLoader::setImage(m_headImage, QString(), QStringLiteral("登陆后"));
    // The avatar spans both grid rows, to the left of the name line and the level line.
    grid->addWidget(m_headImage, 0, 0, 2, 1);

    // This view and m_unLoginView occupy the same cell (0, 1); showLoggedIn makes exactly one of
    // them visible.
    m_nameAndPhoneNumView = new QWidget(block);
    m_nameAndPhoneNumView->setObjectName(QStringLiteral("NameAndPhoneNumView"));
    auto *nameRow = new QHBoxLayout(m_nameAndPhoneNumView);
    nameRow->setContentsMargins(0, 0, 0, 0);
    // A name and the masked number fit beside the account button on the
    // narrowest phone only a size smaller.
    m_nameAndMobileLabel = textLabel(QStringLiteral("nameAndMobileLabel"),
                                     MainScreen::width() <= 320 ? QStringLiteral("color: white; font-size: 14px;")
                                                                : QStringLiteral("color: white; font-size: 16px;"),
                                     m_nameAndPhoneNumView);
    // Stretch factor 1 gives the label the spare width and keeps the account button at its own
    // size.
    nameRow->addWidget(m_nameAndMobileLabel, 1);
    auto *account = new QPushButton(QStringLiteral("账户管理 ›"), m_nameAndPhoneNumView);
    account->setObjectName(QStringLiteral("accountMangerBtn"));
    account->setCursor(Qt::PointingHandCursor);
    account->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; background: transparent;"
                                          " font-size: 13px; }"));
    connect(account, &QPushButton::clicked, this, &KVTMIneViewController::accountMangerBtnClick);
    nameRow->addWidget(account);
    grid->addWidget(m_nameAndPhoneNumView, 0, 1);

    m_unLoginView = new QWidget(block);
    m_unLoginView->setObjectName(QStringLiteral("unLoginView"));
    auto *loginRow = new QHBoxLayout(m_unLoginView);
    loginRow->setContentsMargins(0, 0, 0, 0);
    const QString buttonStyle = QStringLiteral("QPushButton { color: white; border: 1px solid white; border-radius: 4px;"
                                               " background: transparent; font-size: 14px; padding: 4px 14px; }");
    m_loginBtn = new QPushButton(QStringLiteral("登录"), m_unLoginView);
    m_loginBtn->setObjectName(QStringLiteral("loginBtn"));
    m_loginBtn->setStyleSheet(buttonStyle);
    connect(m_loginBtn, &QPushButton::clicked, this, &KVTMIneViewController::loginBtnClick);
    auto *registerBtn = new QPushButton(QStringLiteral("注册"), m_unLoginView);
    registerBtn->setObjectName(QStringLiteral("registerBtn"));
    registerBtn->setStyleSheet(buttonStyle);
    connect(registerBtn, &QPushButton::clicked, this, &KVTMIneViewController::registerBtnClick);
    loginRow->addWidget(m_loginBtn);
    loginRow->addWidget(registerBtn);
    loginRow->addStretch();
    // This is the same cell as the name view; the two widgets overlap and are toggled, never shown
    // together.
    grid->addWidget(m_unLoginView, 0, 1);

    auto *levels = new QWidget(block);
    auto *levelRow = new QHBoxLayout(levels);
    levelRow->setContentsMargins(0, 0, 0, 0);
    // On the narrowest phone the logged-out line ("登录后查看会员等级" and the
    // credit caption) fits only two sizes smaller and closer together.
    const bool narrow = MainScreen::width() <= 320;
    levelRow->setSpacing(narrow ? 6 : 10);
    const QString small = narrow ? QStringLiteral("color: white; font-size: 11px;")
                                 : QStringLiteral("color: white; font-size: 13px;");
    levelRow->addWidget(textLabel(QStringLiteral("gradesCaption"), small, levels));
    // itemAt(0) is the caption added just above, since the row was empty; adding anything before
    // it would move the text to another widget.
    static_cast<QLabel *>(levelRow->itemAt(0)->widget())->setText(QStringLiteral("积分"));
    m_gradesLabel = textLabel(QStringLiteral("gradesLabel"), small, levels);
    levelRow->addWidget(m_gradesLabel);
    // The level button is shown only when logged in and m_noLevelLabel only when logged out; both
    // sit in the same row.
    m_levelBtn = new ImageButton(levels);
    m_levelBtn->setObjectName(QStringLiteral("levelBtn"));
    m_levelBtn->setTitleColor(Qt::white);
    m_levelBtn->setFixedHeight(20);
    levelRow->addWidget(m_levelBtn);
    m_noLevelLabel = textLabel(QStringLiteral("noLevelLabel"), small, levels);
    m_noLevelLabel->setText(QStringLiteral("登录后查看会员等级"));
    levelRow->addWidget(m_noLevelLabel);
    auto *creditCaption = textLabel(QStringLiteral("creditCaption"), small, levels);
    creditCaption->setText(QStringLiteral("信用等级"));
    levelRow->addWidget(creditCaption);
    m_creditLevelLabel = textLabel(QStringLiteral("creditLevelLabel"), small, levels);
    levelRow->addWidget(m_creditLevelLabel);
    levelRow->addStretch();
    grid->addWidget(levels, 1, 1);
    return block;
}

QWidget *KVTMIneViewController::buildButtons(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QStringList titles{QStringLiteral("我的积分"), QStringLiteral("我的订单"), QStringLiteral("我的消息"),
                             QStringLiteral("会员卡")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), row);
        // The tag links each button to a case of fourBtnClick: 1000 + i, so the order of titles
        // and the order of the cases must agree.
        const int tag = 1000 + i;
        button->setObjectName(QStringLiteral("fourBtn%1").arg(tag));
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(kRowHeights[ButtonsRow]);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; color: #353535;"
                                             " font-size: 14px; } QPushButton:pressed { background: #f1f2f6; }"));
        connect(button, &QPushButton::clicked, this, [this, tag] { fourBtnClick(tag); });
        layout->addWidget(button);
        // Only the third button, tag 1002, gets the unread count and the dot. Both are children
        // placed at fixed offsets over it and ignore the mouse, so taps still reach the button.
        if (tag == 1002) {
            m_unReadMessageNum = new QPushButton(button);
            m_unReadMessageNum->setObjectName(QStringLiteral("unReadMessageNum"));
            m_unReadMessageNum->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_unReadMessageNum->setStyleSheet(QStringLiteral("QPushButton { background: rgb(245, 93, 118); color: white;"
                                                             " border: none; border-radius: 8px; font-size: 10px;"
                                                             " padding: 0 4px; min-width: 8px; min-height: 16px; }"));
            m_unReadMessageNum->move(56, 18);
            m_popNewsImage = new QLabel(button);
            m_popNewsImage->setObjectName(QStringLiteral("popNewsImage"));
            m_popNewsImage->setFixedSize(6, 6);
            m_popNewsImage->setStyleSheet(QStringLiteral("background: rgb(245, 93, 118); border-radius: 3px;"));
            m_popNewsImage->move(50, 20);
            // Both stay hidden until applyAnswer finds a count other than empty or "0".
            m_unReadMessageNum->hide();
            m_popNewsImage->hide();
        }
    }
    return row;
}

void KVTMIneViewController::buildNavigationItems()
{
    // The badge sits partly outside the 24-point button, so both lie in a
    // holder large enough to show it whole.
    auto *holder = new QWidget;
    holder->setFixedSize(30, 30);
    m_noticeButton = new ImageButton(holder);
    m_noticeButton->setObjectName(QStringLiteral("noticeButton"));
    m_noticeButton->setGeometry(0, 6, 24, 24);
    m_noticeButton->setBackgroundImage(NamedImage::pixmap(QStringLiteral("me@2_09")),
                                       NamedImage::pixmap(QStringLiteral("mall@2_46")));
    connect(m_noticeButton, &QAbstractButton::clicked, this, &KVTMIneViewController::careBtnClick);
    m_noticeImageView = new QLabel(holder);
    m_noticeImageView->setObjectName(QStringLiteral("noticeImageView"));
    // Placed at (16, 3) and 12 wide, the badge reaches x 28 and rises 3 points above the button's
    // top at y 6: outside the button but inside the 30-by-30 holder.
    m_noticeImageView->setGeometry(16, 3, 12, 12);
    m_noticeImageView->setScaledContents(true);
    m_noticeImageView->setPixmap(NamedImage::pixmap(QStringLiteral("me@2_41")));
    m_noticeImageView->hide();
    // As a child of the image view, the count is hidden whenever the image view is, even after
    // showLoggedIn(true) shows the label itself.
    m_noticeLabel = new QLabel(m_noticeImageView);
    m_noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    m_noticeLabel->setGeometry(0, 0, 12, 12);
    m_noticeLabel->setTextFormat(Qt::PlainText);
    m_noticeLabel->setAlignment(Qt::AlignCenter);
    m_noticeLabel->setStyleSheet(QStringLiteral("color: white; font-size: 9px; background: transparent;"));
    setRightBarItem(holder);
}

// Does nothing without a navigation controller. The empty pixmap clears the bar's shadow image.
void KVTMIneViewController::setBarBackground(const QString &imageName)
{
    if (NavigationContainer *nav = navigationController()) {
        nav->navigationBar()->setBackgroundImage(NamedImage::pixmap(imageName));
        nav->navigationBar()->setShadowImage(QPixmap());
    }
}

void KVTMIneViewController::viewWillAppear(bool animated)
{
    KVTBaseTableViewController::viewWillAppear(animated);
    m_levelBtn->setImageInsets(QMargins(0, 0, 8, 0));
    setBarBackground(QStringLiteral("me@2_01"));
    // Settings are read again for the current uid, so a login or logout made elsewhere is picked
    // up before anything is shown.
    m_setting = KVTSetting::userSettingWithUid(KVTUserModel::sharedUserModel()->uid());
    // Set until an answer brings exactly two pictures, so taps on the activity rows cannot open
    // links from an earlier answer in the meantime.
    m_noNetWork = true;
    getUserInfoData();
    KVTBaseMethod::fetchTokenWhenNoneStored();
    // The logged-in state is applied at once; the request above answers later and may then fill
    // the member block.
    showLoggedIn(LoginGate::isLoggedIn());
}

void KVTMIneViewController::viewWillDisappear(bool animated)
{
    // The default bar background is restored before the base class handles the disappearance.
    setBarBackground(QStringLiteral("navBack"));
    KVTBaseTableViewController::viewWillDisappear(animated);
}

void KVTMIneViewController::showLoggedIn(bool loggedIn)
{
    m_nameAndPhoneNumView->setVisible(loggedIn);
    m_unLoginView->setVisible(!loggedIn);
    m_noLevelLabel->setVisible(!loggedIn);
    m_levelBtn->setVisible(loggedIn);
    // When logged in, only the count label is shown; whether it appears still depends on its image
    // view, which applyAnswer sets.
    if (loggedIn) {
        m_noticeLabel->show();
        return;
    }
    m_loginBtn->show();
    // Logged out, every member value reads "--" and every badge is hidden, whatever an earlier
    // answer set.
    m_gradesLabel->setText(QStringLiteral("--"));
    m_levelBtn->setText(QStringLiteral("--"));
    m_creditLevelLabel->setText(QStringLiteral("--"));
    m_noticeLabel->hide();
    m_noticeImageView->hide();
    m_unReadMessageNum->hide();
    m_popNewsImage->hide();
}

void KVTMIneViewController::getUserInfoData()
{
    // Each call takes a new serial, so an answer arriving after a newer request is ignored by both
    // callbacks below.
    const quint64 serial = ++m_serial;
    // The uid is captured at send time and handed to applyAnswer, which compares it with the
    // session's uid at answer time.
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    FormParameters form;
    form.add(QStringLiteral("userId"), uid).add(QStringLiteral("phoneModel"), KVTModelView::phoneModel());
    QPointer<KVTMIneViewController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("myPages")), form,
        [self, serial, uid](const QJsonObject &answer) {
            // Only the latest request's answer counts.
            if (serial != self->m_serial)
                return;
            // A nonzero error code shows the message as a toast and leaves the page and
            // m_noNetWork as they were.
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            self->applyAnswer(answer.value(QStringLiteral("data")).toObject(), uid);
        },
        [self, serial](const RequestError &) {
            if (serial != self->m_serial)
                return;
            // On a network failure, every badge is hidden and the activity taps stay blocked.
            self->makeToastTip(KVTExtension::networkFailure());
            self->m_noticeImageView->hide();
            self->m_popNewsImage->hide();
            self->m_noticeLabel->hide();
            self->m_unReadMessageNum->hide();
            self->m_noNetWork = true;
        },
        this);
}

void KVTMIneViewController::applyAnswer(const QJsonObject &data, const QString &sentUid)
{
    // Logging out or switching user while the request was in flight skips the member part below
    // but still updates the pictures.
    const QString uid = KVTUserModel::sharedUserModel()->uid();
    // The member part only for the member it was asked for.
    if (LoginGate::isLoggedIn() && uid == sentUid) {
        // The settings file is read again so that a pattern or switch saved
        // meanwhile stays; only its member record is replaced, and the user
        // id stays the session's whatever the answer says.
        std::unique_ptr<KVTSetting> fresh = KVTSetting::userSettingWithUid(uid);
        KVTUser user = fresh->user();
        JsonMapper::fill(user, data.value(QStringLiteral("userInfo")).toObject());
        user.uid = uid;
        fresh->setUser(user);
        fresh->save();
        // From here on, userInfoM returns the freshly saved user.
        m_setting = std::move(fresh);

        RemoteImageLoader::setImage(m_headImage, user.userPic, QStringLiteral("登陆后"));
        m_gradesLabel->setText(user.totalIntegral);
        const QString level = levelImageName(user.memberLevel);
        // A level that is not one to three digits gets an empty pixmap, leaving only its text.
        m_levelBtn->setImage(level.isEmpty() ? QPixmap() : NamedImage::pixmap(level));
        m_levelBtn->setText(user.memberLevel);
        m_creditLevelLabel->setText(user.creditLevel);
        m_nameAndMobileLabel->setText(nameAndMobileText(user.userName, user.mobile));

        const QString unread = JsonMapper::textOf(data.value(QStringLiteral("unreadMessageNum")));
        // An empty or "0" count hides both the number and the dot; "3", for example, shows "3" on
        // the badge.
        const bool noUnread = unread.isEmpty() || unread == QLatin1String("0");
        m_unReadMessageNum->setVisible(!noUnread);
        m_popNewsImage->setVisible(!noUnread);
        if (!noUnread) {
            m_unReadMessageNum->setText(unread);
            // The badge is resized to fit the text, so "12" gets a wider pill than "3".
            m_unReadMessageNum->adjustSize();
        }
        const QString favourites = JsonMapper::textOf(data.value(QStringLiteral("newProductFavoriteNum")));
        // The same rule drives the notice badge on the bar: an empty or "0" count hides it.
        const bool noFavourites = favourites.isEmpty() || favourites == QLatin1String("0");
        m_noticeLabel->setVisible(!noFavourites);
        m_noticeImageView->setVisible(!noFavourites);
        if (!noFavourites)
            m_noticeLabel->setText(favourites);
    }

    // The exchange picture is updated even when the member part was skipped, including when logged
    // out.
    RemoteImageLoader::setImage(m_exchangeImage, JsonMapper::textOf(data.value(QStringLiteral("exchangePic"))),
                                QStringLiteral("活动@2"));
    const QJsonArray pictures = data.value(QStringLiteral("rollImageList")).toArray();
    // Exactly two entries are needed. One or three entries set m_noNetWork and leave m_imageArray
    // as it was, so the activity rows ignore taps.
    if (pictures.size() == 2) {
        m_noNetWork = false;
        m_imageArray = pictures;
        RemoteImageLoader::setImage(m_activityImage1, JsonMapper::textOf(pictures.at(0).toObject().value(QStringLiteral("imageUrl"))),
                                    QStringLiteral("活动@2"));
        RemoteImageLoader::setImage(m_activityImage2, JsonMapper::textOf(pictures.at(1).toObject().value(QStringLiteral("imageUrl"))),
                                    QStringLiteral("活动@2"));
    } else {
        m_noNetWork = true;
    }
}

void KVTMIneViewController::pushPair(const QString &storyboard, const QString &identifier, bool gated)
{
    // A gated push stops when LoginGate::passes returns false for this page.
    if (gated && !LoginGate::passes(this))
        return;
    Screen *screen = Storyboard::instantiate(storyboard, identifier);
    // An unknown storyboard pair or a missing navigation controller pushes nothing.
    if (!screen || !navigationController())
        return;
    screen->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(screen, true);
}

void KVTMIneViewController::loginBtnClick()
{
    LoginGate::presentLogin(this);
}

void KVTMIneViewController::registerBtnClick()
{
    // Registration is the only push that skips the login gate.
    pushPair(QStringLiteral("Login"), QStringLiteral("RegisterAndActivate"), false);
}

void KVTMIneViewController::accountMangerBtnClick()
{
    if (!LoginGate::passes(this))
        return;
    Screen *account = Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("account"));
    if (!account || !navigationController())
        return;
    // The account screen receives a copy of the current user as its "user" property.
    account->setProperty("user", QVariant::fromValue(userInfoM()));
    account->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(account, true);
}

void KVTMIneViewController::fourBtnClick(int tag)
{
    // Tags 1000 to 1003 come from buildButtons; any other tag does nothing.
    switch (tag) {
    case 1000:
        pushPair(QStringLiteral("Mine"), QStringLiteral("grades"), true);
        break;
    case 1001:
        pushPair(QStringLiteral("Mine"), QStringLiteral("orders"), true);
        break;
    case 1002:
        pushPair(QStringLiteral("PointMarket"), QStringLiteral("news"), true);
        break;
    case 1003:
        pushPair(QStringLiteral("Mine"), QStringLiteral("vip"), true);
        break;
    default:
        break;
    }
}

void KVTMIneViewController::careBtnClick()
{
    pushPair(QStringLiteral("Mine"), QStringLiteral("care"), true);
}

void KVTMIneViewController::didSelectRow(int row)
{
    // The exchange row does not depend on m_noNetWork; it only needs the login gate.
    if (row == ExchangeRow) {
        pushPair(QStringLiteral("Mine"), QStringLiteral("canConvertGoods"), true);
        return;
    }
    // Activity rows need a two-picture answer first; the member and buttons rows do nothing here.
    if (m_noNetWork)
        return;
    if (row == FirstActivityRow)
        openActivity(0);
    else if (row == SecondActivityRow)
        openActivity(1);
}

void KVTMIneViewController::openActivity(int index)
{
    // The bounds check guards against an m_imageArray that has not been filled yet.
    if (index < 0 || index >= m_imageArray.size())
        return;
    const QJsonObject picture = m_imageArray.at(index).toObject();
    // The activity's linkUrl opens as a web page, titled with its title.
    LinkOpener::openWebPage(this, JsonMapper::textOf(picture.value(QStringLiteral("linkUrl"))),
                                JsonMapper::textOf(picture.value(QStringLiteral("title"))));
}
