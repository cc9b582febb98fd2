/*
 * Builds the points home screen as a two-row, one-column table whose cells hold widgets: row 0
 * holds the total and three link buttons, and row 1 holds the activity picture. Each appearance
 * posts "getTotalntegral" with the user id and phone model, then writes the formatted total and
 * the picture address from the answer's data. The rules button posts "integralRule" and opens the
 * returned contract. The links push screens made by Storyboard under "Mine", or hand over to the
 * mall. viewDidLoad must have run before any answer arrives, since the callbacks write to the
 * labels it creates.
 */
#include "member/points/KVTMineGradesViewController.h"

#include "mall/facade/KVTModelView.h"
#include "platform/NavigationContainer.h"
#include "platform/RemoteImageLoader.h"
#include "platform/Storyboard.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/JsonMapper.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTContractController.h"
#include "ui/ShellHooks.h"

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("grades"),
                                             [] { return new KVTMineGradesViewController; });

constexpr int kHeaderRowHeight = 220;
constexpr int kActivityRowHeight = 145;

QPushButton *linkButton(const QString &title, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // A 44-pixel minimum height and a top border, so the three stacked buttons are separated by
    // lines.
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #353535; border: none;"
                                         " border-top: 1px solid #eaeaea; font-size: 15px; text-align: left;"
                                         " padding-left: 15px; min-height: 44px; }"
                                         "QPushButton:pressed { background: #f1f2f6; }"));
    return button;
}
} // namespace

KVTMineGradesViewController::KVTMineGradesViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
{
    setTitle(QStringLiteral("我的积分"));
}

QString KVTMineGradesViewController::totalText(const QString &totalIntegral, const QLocale &locale)
{
    QLocale grouping = locale;
    // The copy has OmitGroupSeparator cleared, so separators appear even when the caller's locale
    // omits them. Example: 12345 gives "12,345" in an English locale and "12.345" in a German one.
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = grouping.toString(JsonMapper::wholeNumber(totalIntegral));
    text.remove(QLatin1Char('$'));
    return text;
}

void KVTMineGradesViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    // Headers, grid, frame and the scrolling by pixel come with the base.
    QTableView *table = tableView();
    // Whole-row single selection with no editing: rows only react to taps.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows light up only while tapped, never as the keyboard's current row.
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral("QTableView { background: #f1f2f6; selection-background-color: #d9d9d9; }"));

    // Section 0: the total and the ways on; section 1: the activity picture.
    m_rows = new QStandardItemModel(2, 1, this);
    table->setModel(m_rows);
    table->setRowHeight(0, kHeaderRowHeight);
    table->setRowHeight(1, kActivityRowHeight + 10);

    auto *header = new QWidget(table);
    header->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *column = new QVBoxLayout(header);
    // The page starts 30 points below the bar.
    column->setContentsMargins(0, 30, 0, 10);
    column->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("可用积分"), header);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: #999999; font-size: 13px;"));
    m_totalGradesLabel = new QLabel(QStringLiteral("--"), header);
    m_totalGradesLabel->setObjectName(QStringLiteral("totalGradesLabel"));
    m_totalGradesLabel->setTextFormat(Qt::PlainText);
    m_totalGradesLabel->setAlignment(Qt::AlignCenter);
    m_totalGradesLabel->setStyleSheet(QStringLiteral("color: #ff8a0f; font-size: 30px;"));
    column->addWidget(caption);
    column->addWidget(m_totalGradesLabel);
    column->addSpacing(12);
    auto *detail = linkButton(QStringLiteral("积分明细"), QStringLiteral("gradesDetail"), header);
    auto *records = linkButton(QStringLiteral("兑换记录"), QStringLiteral("convertsRecord"), header);
    auto *goods = linkButton(QStringLiteral("兑换商品"), QStringLiteral("convertGoods"), header);
    connect(detail, &QPushButton::clicked, this, &KVTMineGradesViewController::gradesDetail);
    connect(records, &QPushButton::clicked, this, &KVTMineGradesViewController::convertsRecord);
    connect(goods, &QPushButton::clicked, this, &KVTMineGradesViewController::convertGoods);
    column->addWidget(detail);
    column->addWidget(records);
    column->addWidget(goods);
    // The table places this widget over cell (0,0), so the total and the links scroll with the
    // table.
    table->setIndexWidget(m_rows->index(0, 0), header);

    m_activityImage = new QLabel(table);
    m_activityImage->setObjectName(QStringLiteral("activityImage"));
    m_activityImage->setScaledContents(true);
    m_activityImage->setContentsMargins(0, 10, 0, 0);
    // Clicks pass through the picture to the table, which emits clicked for row 1 and so opens the
    // activity list.
    m_activityImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    table->setIndexWidget(m_rows->index(1, 0), m_activityImage);
    // Asked with an empty address and the named placeholder until an answer brings the picture's
    // address.
    RemoteImageLoader::setImage(m_activityImage, QString(), QStringLiteral("活动@2"));

    connect(table, &QTableView::clicked, this, [this](const QModelIndex &index) { didSelectRow(index.row()); });

    auto *rule = new QPushButton(QStringLiteral("积分规则"));
    rule->setObjectName(QStringLiteral("gradesRule"));
    rule->setFlat(true);
    rule->setCursor(Qt::PointingHandCursor);
    rule->setStyleSheet(QStringLiteral("QPushButton { color: rgb(85, 162, 255); font-size: 14px; border: none;"
                                       " background: transparent; }"));
    // Sized to its text before it goes into the bar.
    rule->adjustSize();
    connect(rule, &QPushButton::clicked, this, &KVTMineGradesViewController::gradesRuleBtnClick);
    setRightBarItem(rule);
}

void KVTMineGradesViewController::viewWillAppear(bool animated)
{
    KVTBaseTableViewController::viewWillAppear(animated);
    // Fetched on every appearance, so the total is current again after coming back from the ledger
    // or exchange screens.
    getTotalIntegral();
}

void KVTMineGradesViewController::getTotalIntegral()
{
    // Both callbacks hide the overlay again.
    showProgressOverlay();
    FormParameters form;
    form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
        .add(QStringLiteral("phoneModel"), KVTModelView::phoneModel());
    QPointer<KVTMineGradesViewController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("getTotalntegral")), form,
        [self](const QJsonObject &answer) {
            self->hideProgressOverlay();
            // On a nonzero error code the service's message is shown, and the label keeps its last
            // text ("--" before any success).
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
            // The text is formatted in the default locale.
            self->m_totalGradesLabel->setText(totalText(JsonMapper::textOf(data.value(QStringLiteral("totalIntegral"))), QLocale()));
            RemoteImageLoader::setImage(self->m_activityImage, JsonMapper::textOf(data.value(QStringLiteral("activityPic"))),
                                        QStringLiteral("活动@2"));
        },
        [self](const RequestError &) {
            self->hideProgressOverlay();
            // A transport failure shows the generic network message and leaves the total as it
            // was.
            self->makeToastTip(KVTExtension::networkFailure());
        },
        this);
}

void KVTMineGradesViewController::gradesRuleBtnClick()
{
    // One rules request at a time.
    if (m_ruleOut)
        return;
    // Set before posting and cleared in both callbacks, so the button works again after any answer
    // or failure.
    m_ruleOut = true;
    showProgressOverlay();
    QPointer<KVTMineGradesViewController> self(this);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("integralRule")), FormParameters(),
        [self](const QJsonObject &answer) {
            self->m_ruleOut = false;
            self->hideProgressOverlay();
            if (KVTExtension::errorCode(answer) != 0) {
                self->makeToastTip(KVTExtension::errorMessage(answer));
                return;
            }
            // The answer's data object is mapped to a KVTContractModel and shown from this
            // controller.
            KVTContractController::open(
                self, JsonMapper::fromJson<KVTContractModel>(answer.value(QStringLiteral("data")).toObject()));
        },
        [self](const RequestError &) {
            // Fails silently.
            self->m_ruleOut = false;
            self->hideProgressOverlay();
        },
        this);
}

void KVTMineGradesViewController::push(Screen *screen)
{
    // Does nothing for a null screen or when there is no navigation controller; otherwise pushes
    // with the bottom bar hidden.
    if (!screen || !navigationController())
        return;
    screen->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(screen, true);
}

void KVTMineGradesViewController::gradesDetail()
{
    push(Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("gradesDetail")));
}

void KVTMineGradesViewController::convertsRecord()
{
    push(Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("convertRecord")));
}

void KVTMineGradesViewController::convertGoods()
{
    // No push here: control goes back to the mall through ShellHooks for this window.
    ShellHooks::backToMall(window());
}

void KVTMineGradesViewController::didSelectRow(int section)
{
    // The timer has this controller as its context, so it is dropped if the controller goes first.
    // The view check covers a view that is no longer loaded.
    QTimer::singleShot(500, this, [this] {
        if (isViewLoaded())
            tableView()->clearSelection();
    });
    // Only section 1 navigates; taps on row 0 mostly land on its buttons.
    if (section == 1)
        push(Storyboard::instantiate(QStringLiteral("Mine"), QStringLiteral("activityList")));
}
