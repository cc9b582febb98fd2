/*
 * Builds the ledger screen: a 44-pixel bar of four checkable filter buttons with a pink underline,
 * above a list fed by a PagedListController. Pages of the "getlntegralRecord" request are turned
 * into KVTGradesDetailModel rows in the list's model. A KindFilter proxy between that model and
 * the view hides rows whose lx is not the chosen kind. A click goes through gradesBtnClick, which
 * stores the mark, checks one button, moves the underline and resets the filter. Bar resizes,
 * caught in eventFilter, re-place the underline. viewDidLoad must run before the other methods,
 * since they use the objects it creates.
 */
#include "member/points/KVTGradesDetailController.h"

#include "member/points/KVTGradesDetailCell.h"
#include "member/points/KVTGradesDetailModel.h"
#include "platform/LoadMoreFooter.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "service/JsonMapper.h"
#include "ui/ListViews.h"
#include "ui/PagedListBinding.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The key KVTMineGradesViewController::gradesDetail asks Storyboard for.
const Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("gradesDetail"),
                                             [] { return new KVTGradesDetailController; });

constexpr int kBarHeight = 44;

// Entries of one kind; the empty kind passes every entry.
class KindFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setKind(const QString &kind)
    {
        m_kind = kind;
        // Re-runs filterAcceptsRow over every source row, so the view changes at once without a
        // new request.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (m_kind.isEmpty())
            return true;
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        // The match is on the exact string, so an entry of any other kind is shown only under the
        // empty kind.
        return index.data(RowListModel::RowRole).value<KVTGradesDetailModel>().lx == m_kind;
    }

private:
    QString m_kind;
};
} // namespace

KVTGradesDetailController::KVTGradesDetailController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("积分明细"));
}

QString KVTGradesDetailController::kindOfMark(int mark)
{
    // Mark 0, and any value outside 1 to 3, gives the empty string, which KindFilter takes as
    // "pass everything".
    switch (mark) {
    case 1:
        return QStringLiteral("收入");
    case 2:
        return QStringLiteral("支出");
    case 3:
        return QStringLiteral("扣减");
    default:
        return QString();
    }
}

RowListModel *KVTGradesDetailController::totalDataArray() const
{
    // Null until viewDidLoad has made m_list.
    return m_list ? m_list->model() : nullptr;
}

void KVTGradesDetailController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(view());
    bar->setObjectName(QStringLiteral("filterBar"));
    bar->setFixedHeight(kBarHeight);
    // Opaque, and above the list: rows dragged up pass under it.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("#filterBar { background: white; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QStringList titles{QStringLiteral("全部"), QStringLiteral("收入"), QStringLiteral("支出"),
                             QStringLiteral("扣减")};
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QPushButton(titles.at(i), bar);
        // Names run gradesBtn2000 to gradesBtn2003, matching the tag each click hands to
        // gradesBtnClick.
        button->setObjectName(QStringLiteral("gradesBtn%1").arg(kFirstTag + i));
        button->setCheckable(true);
        button->setFixedHeight(kBarHeight);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; color: #353535;"
                                             " font-size: 15px; }"
                                             "QPushButton:checked { color: rgb(245, 93, 118); }"));
        const int tag = kFirstTag + i;
        // The tag is captured by value per button; gradesBtnClick subtracts kFirstTag to get back
        // the index 0 to 3.
        connect(button, &QPushButton::clicked, this, [this, tag] { gradesBtnClick(tag); });
        row->addWidget(button);
        m_buttons << button;
    }
    m_pinkLine = new QFrame(bar);
    m_pinkLine->setObjectName(QStringLiteral("pinkLine"));
    m_pinkLine->setStyleSheet(QStringLiteral("background: rgb(245, 93, 118);"));
    // Only a starting size; placePinkLine sets the real width from the bar's width.
    m_pinkLine->resize(60, 2);
    // The controller watches the bar itself; see eventFilter for the resize handling.
    bar->installEventFilter(this);
    layout->addWidget(bar);

    m_tableView = ListViews::plainList(view(), Qt::white);
    layout->addWidget(m_tableView);
    bar->raise();
    new KVTGradesDetailCell(m_tableView);

    m_list = new PagedListController(nullptr, this);
    m_list->setRowParser([](const QJsonArray &items) {
        // Each page's JSON array becomes one batch of KVTGradesDetailModel rows in m_list's model.
        return RowListModel::wrap(JsonMapper::listFromJson<KVTGradesDetailModel>(items));
    });
    PagedListBinding::bind(this, m_list, QStringLiteral("getlntegralRecord"), kPageSize);
    m_filter = new KindFilter(this);
    // All loaded pages stay in the source model; switching filters only changes what the proxy
    // passes.
    m_filter->setSourceModel(m_list->model());
    m_tableView->setModel(m_filter);
    m_list->setHeader(new PullToRefreshHeader(m_tableView));
    m_list->setFooter(new LoadMoreFooter(m_tableView));
}

void KVTGradesDetailController::viewWillAppear(bool animated)
{
    KVTBaseViewController::viewWillAppear(animated);
    // Resetting to "all" before the refresh means the first page arrives unfiltered.
    gradesBtnClick(kFirstTag);
    getHeaderGradesDetaiData();
}

void KVTGradesDetailController::gradesBtnClick(int tag)
{
    // For example, tag 2002 gives mark 2, and kindOfMark(2) selects the spending kind. Tags
    // outside 2000 to 2003 are ignored.
    const int mark = tag - kFirstTag;
    if (mark < 0 || mark >= m_buttons.size())
        return;
    m_mark = mark;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == mark);
    placePinkLine(true);
    static_cast<KindFilter *>(m_filter)->setKind(kindOfMark(mark));
}

void KVTGradesDetailController::placePinkLine(bool animated)
{
    // The buttons share the bar evenly; reckoned from the bar's width, since
    // on the first appearance the buttons are not laid out yet and the bar's
    // own resize puts the line right again.
    QWidget *bar = m_pinkLine->parentWidget();
    // Worked example: a bar 375 wide with 4 buttons gives buttonW 93. For mark 2, buttonX is 186
    // and the line is 63 wide. The target x is 186 + 15 - 1.5 = 199.5, truncated to 199. The
    // target y is 42, so the 2-pixel line sits on the bar's bottom edge.
    const int buttonW = bar->width() / int(m_buttons.size());
    const int buttonX = buttonW * m_mark;
    m_pinkLine->resize(std::max(buttonW - 30, 0), 2);
    const QPoint target(buttonX + 15 - 1.5, kBarHeight - 2);
    if (m_pinkMove)
        m_pinkMove->stop();
    if (!animated) {
        m_pinkLine->move(target);
        return;
    }
    // No start value is set, so the move runs from the line's current position to the target over
    // 300 ms.
    m_pinkMove = new QPropertyAnimation(m_pinkLine, "pos", m_pinkLine);
    m_pinkMove->setDuration(300);
    m_pinkMove->setEndValue(target);
    m_pinkMove->start(QAbstractAnimation::DeleteWhenStopped);
}

bool KVTGradesDetailController::eventFilter(QObject *watched, QEvent *event)
{
    // m_pinkLine is checked first because the bar can still send events while its children are
    // being destroyed.
    if (event->type() == QEvent::Resize && m_pinkLine && watched == m_pinkLine->parentWidget())
        placePinkLine(false);
    return KVTBaseViewController::eventFilter(watched, event);
}

void KVTGradesDetailController::getHeaderGradesDetaiData()
{
    m_list->refresh();
}

void KVTGradesDetailController::getFooterGradesDetailData()
{
    // Rows of the new page pass through the proxy as they are inserted, so the current filter
    // applies to them too.
    m_list->loadMore();
}
