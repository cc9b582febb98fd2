/*
 * Builds the "我的消息" page: a tab bar over a paging area that holds four message lists, one per
 * message type, plus a manage bar and a right bar button that steps through manage, select-all and
 * unselect-all. Each list reports its selection through its change block to changeButton, which
 * enables, recolours and re-images the bar's two buttons, and the bar's buttons act only on the
 * current list. A list loads when its tab becomes current or a drag reveals its page. Leaving
 * manage mode, whether by the cancel icon, a tab change, a successful delete or a list's manage
 * block, goes through cancelDetail, which resets every list and the bar items.
 */
#include "content/messages/KVTMineNewsController.h"

#include "content/messages/KVTMessageTableViewController.h"
#include "content/news/TabbedPages.h"
#include "content/news/KVTNewsButton.h"
#include "platform/ImageButton.h"
#include "platform/NamedImage.h"
#include "platform/Storyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Registers a factory for this page under the storyboard "PointMarket" with the identifier "news",
// so the storyboard can build it by name.
const Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("news"),
                                            [] { return new KVTMineNewsController; });

// Bar label colour when its action is available; kInactive greys it out when not, and kTabTitle is
// the tabs' normal title colour.
const QColor kActive(114, 180, 251);
const QColor kInactive(228, 228, 228);
const QColor kTabTitle(53, 53, 53);

// An icon over a label, the whole a button.
QPushButton *barButton(QWidget *parent, const QString &name, const QString &text, QLabel **icon, QLabel **label)
{
    // Flat and transparent, so only the icon and label show; both are returned through the
    // out-parameters so the caller can change them later.
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The stretches on both sides keep the icon-and-label pair centred, and the labels ignore the
    // mouse so a click anywhere lands on the button.
    layout->addStretch(1);
    *icon = new QLabel(button);
    (*icon)->setAlignment(Qt::AlignCenter);
    (*icon)->setAttribute(Qt::WA_TransparentForMouseEvents);
    *label = new QLabel(text, button);
    (*label)->setAlignment(Qt::AlignCenter);
    (*label)->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(*icon);
    layout->addWidget(*label);
    layout->addStretch(1);
    return button;
}

void colour(QLabel *label, const QColor &color)
{
    // Replaces the label's whole style sheet, so the 15px font size has to be restated on every
    // colour change.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 15px; }").arg(color.name()));
}
} // namespace

KVTMineNewsController::KVTMineNewsController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("我的消息"));
}

QStringList KVTMineNewsController::listTitles()
{
    // Parallel to mesTypes: the tab at index i shows listTitles()[i] and loads type mesTypes()[i].
    return {QStringLiteral("全部"), QStringLiteral("交易信息"), QStringLiteral("为您推荐"), QStringLiteral("系统消息")};
}

QStringList KVTMineNewsController::mesTypes()
{
    // Order follows the tabs, not the codes: "系统消息" is type "1" but comes last.
    return {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
}

KVTNewsButton *KVTMineNewsController::selectedButton() const
{
    // Null when the title bar is gone or its selected button is not a KVTNewsButton.
    return m_headScrollView ? qobject_cast<KVTNewsButton *>(m_headScrollView->selectedButton()) : nullptr;
}

KVTMessageTableViewController *KVTMineNewsController::currentList() const
{
    // Null when the title bar is gone or its index is out of range, so every caller checks before
    // use.
    const int index = m_headScrollView ? m_headScrollView->selectedIndex() : -1;
    return index >= 0 && index < m_lists.size() ? m_lists.at(index) : nullptr;
}

bool KVTMineNewsController::isManaging() const
{
    // Manage mode is read from the right button's text: "全选" or "取消全选" mean managing; false once
    // the button is gone.
    return m_manageItem && m_manageItem->text() != QStringLiteral("管理");
}

QList<Screen *> KVTMineNewsController::visibleChildScreens() const
{
    // Only the current list counts as a visible child, so screens on other tabs are not treated as
    // showing.
    if (KVTMessageTableViewController *list = currentList())
        return {list};
    return {};
}

void KVTMineNewsController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    m_tabbedPages = new TabbedPages(view(), QStringLiteral("headScrollView"), QStringLiteral("bodyScrollView"),
                                    QStringLiteral("messagePages"), kTitleBarHeight);
    m_headScrollView = m_tabbedPages->titleBar();
    m_bodyScrollView = m_tabbedPages->area();
    QVBoxLayout *layout = m_tabbedPages->layout();

    // The manage bar: shown (49 high) only in manage mode.
    m_tabView = new QWidget(view());
    m_tabView->setObjectName(QStringLiteral("tabView"));
    m_tabView->setAttribute(Qt::WA_StyledBackground);
    m_tabView->setStyleSheet(QStringLiteral("#tabView { background: white; border-top: 1px solid #e5e5e5; }"));
    auto *bar = new QHBoxLayout(m_tabView);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    QLabel *signIcon = nullptr;
    QLabel *signText = nullptr;
    QLabel *delIcon = nullptr;
    QLabel *delText = nullptr;
    m_signButton = barButton(m_tabView, QStringLiteral("signButton"), QStringLiteral("标为已读"), &signIcon, &signText);
    m_deleteButton = barButton(m_tabView, QStringLiteral("deleteButton"), QStringLiteral("删除"), &delIcon, &delText);
    m_signImageView = signIcon;
    m_signLabel = signText;
    m_delImageView = delIcon;
    m_delLabel = delText;
    bar->addWidget(m_signButton);
    bar->addWidget(m_deleteButton);
    layout->addWidget(m_tabView);
    // Starts hidden, with zero height, until administrationMessage enters manage mode.
    setManageBarShown(false);
    connect(m_signButton, &QPushButton::clicked, this, &KVTMineNewsController::signRead);
    connect(m_deleteButton, &QPushButton::clicked, this, &KVTMineNewsController::deleteMessage);

    m_manageItem = new QPushButton(QStringLiteral("管理"));
    m_manageItem->setObjectName(QStringLiteral("manageItem"));
    m_manageItem->setFlat(true);
    m_manageItem->setStyleSheet(QStringLiteral("QPushButton { border: none; color: #232323; font-size: 15px; }"));
    m_manageItem->setMinimumWidth(64);
    connect(m_manageItem, &QPushButton::clicked, this, &KVTMineNewsController::administrationMessage);
    setRightBarItem(m_manageItem);

    // The four lists, built now; they ask for nothing until shown.
    QPointer<KVTMineNewsController> self(this);
    const QStringList titles = listTitles();
    const QStringList types = mesTypes();
    QList<SyncedTitleButton *> buttons;
    for (int i = 0; i < titles.size(); ++i) {
        // Used without a null check: the "MessageTable" entry must build a
        // KVTMessageTableViewController.
        auto *list = qobject_cast<KVTMessageTableViewController *>(
            Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("MessageTable")));
        list->setTitle(titles.at(i));
        list->setMesType(types.at(i));
        list->setChangeBlock([self](bool unread, bool any) {
            if (self)
                self->changeButton(unread, any);
        });
        list->setManageBlock([self] {
            if (self)
                self->cancelDetail();
        });
        addChildScreen(list);
        m_lists << list;
        m_tabbedPages->place(i, list->view());
        // The list's table viewport also feeds gestures to the body area, so drags that start on
        // rows can still turn pages.
        m_bodyScrollView->addGestureSource(list->tableView()->viewport());
        auto *button = new KVTNewsButton;
        button->setText(titles.at(i));
        button->setNormalTitleColor(kTabTitle);
        buttons << button;
    }
    m_headScrollView->setButtons(buttons);
    // "全部" is short: its tab is half as wide, the others stand 90 apart.
    QList<QPair<int, int>> places;
    for (int i = 0; i < buttons.size(); ++i)
        places << (i == 0 ? qMakePair(31, 40) : qMakePair(102 + 90 * (i - 1), 80));
    m_headScrollView->setButtonPlaces(places, places.last().first + 80);
    m_headScrollView->setPages(m_bodyScrollView);
    connect(m_headScrollView, &SyncedTitleBar::pageSelected, this, &KVTMineNewsController::listBecameCurrent);
    // A list a drag brings into view loads, so it slides in with its rows.
    connect(m_bodyScrollView, &PagingScrollArea::pageRevealed, this, &KVTMineNewsController::refreshMessageData);
    // The lambda indexes m_lists without a bounds check, so the page count it is given must stay
    // equal to m_lists.size().
    m_tabbedPages->setPages(int(m_lists.size()), [this](int index) -> QWidget * { return m_lists.at(index)->view(); });
    // The bar starts with both actions disabled and greyed before the first tab is selected.
    changeButton(false, false);
    labelClick(0);
}

void KVTMineNewsController::labelClick(int index)
{
    if (m_headScrollView)
        m_headScrollView->select(index);
}

void KVTMineNewsController::listBecameCurrent(int index)
{
    // Order matters: load, leave manage mode, then have the new list report its own selection so
    // the bar matches it.
    refreshMessageData(index);
    cancelDetail();
    // The bar shows what this list has selected, never another list's.
    if (index >= 0 && index < m_lists.size())
        m_lists.at(index)->changeButtonStatus();
}

void KVTMineNewsController::refreshMessageData(int index)
{
    if (index >= 0 && index < m_lists.size())
        m_lists.at(index)->refreshData();
}

void KVTMineNewsController::setManageBarShown(bool shown)
{
    // Zero height as well as hidden, so the layout gives the bar no room when it is off.
    m_tabView->setFixedHeight(shown ? kManageBarHeight : 0);
    m_tabView->setVisible(shown);
}

void KVTMineNewsController::administrationMessage()
{
    // Runs on every press, so all four lists are in manage mode whichever tab is shown.
    for (KVTMessageTableViewController *list : std::as_const(m_lists))
        list->editing(true);
    const QString title = m_manageItem->text();
    // Cycle: "管理" enters manage mode (bar shown, cancel icon on the left); "全选" selects all in the
    // current list; "取消全选" clears it and goes back to "全选".
    if (title == QStringLiteral("管理")) {
        m_manageItem->setText(QStringLiteral("全选"));
        setManageBarShown(true);
        auto *cancel = new ImageButton;
        cancel->setObjectName(QStringLiteral("cancelItem"));
        cancel->setImage(NamedImage::pixmap(QStringLiteral("login@2_13")));
        // At least 30×30, so the cancel icon stays easy to tap even when its image is small.
        cancel->resize(cancel->sizeHint().expandedTo(QSize(30, 30)));
        connect(cancel, &ImageButton::clicked, this, &KVTMineNewsController::cancelDetail);
        setLeftBarItem(cancel);
    } else if (title == QStringLiteral("全选")) {
        if (KVTMessageTableViewController *list = currentList())
            list->allSelect();
        m_manageItem->setText(QStringLiteral("取消全选"));
    } else if (title == QStringLiteral("取消全选")) {
        if (KVTMessageTableViewController *list = currentList())
            list->cancelAllSelect();
        m_manageItem->setText(QStringLiteral("全选"));
    }
}

void KVTMineNewsController::cancelDetail()
{
    if (!m_manageItem)
        return;
    // Read before the text is reset, since isManaging reads that text; only a real exit swaps the
    // cancel icon back for the normal left item.
    const bool wasManaging = isManaging();
    for (KVTMessageTableViewController *list : std::as_const(m_lists))
        list->editing(false);
    m_manageItem->setText(QStringLiteral("管理"));
    setManageBarShown(false);
    if (wasManaging) {
        setLeftBarItem(nullptr);
        addNavLeftItem();
    }
}

void KVTMineNewsController::changeButton(bool unreadSelected, bool anySelected)
{
    // Mark-read is enabled only when a selected message is unread, delete when any is selected;
    // each icon and label follows its button's state.
    m_signButton->setEnabled(unreadSelected);
    m_deleteButton->setEnabled(anySelected);
    m_signImageName = unreadSelected ? QStringLiteral("me@2_17") : QStringLiteral("a@2");
    m_delImageName = anySelected ? QStringLiteral("me@2_19") : QStringLiteral("a@2_05");
    m_signImageView->setPixmap(NamedImage::pixmap(m_signImageName));
    m_delImageView->setPixmap(NamedImage::pixmap(m_delImageName));
    colour(m_signLabel, unreadSelected ? kActive : kInactive);
    colour(m_delLabel, anySelected ? kActive : kInactive);
}

void KVTMineNewsController::signRead()
{
    // Empty handler: marking messages read leaves manage mode on.
    if (KVTMessageTableViewController *list = currentList())
        list->cancelMark([] {});
}

void KVTMineNewsController::deleteMessage()
{
    QPointer<KVTMineNewsController> self(this);
    // After a successful delete the page leaves manage mode, guarded in case the page is gone by
    // then.
    if (KVTMessageTableViewController *list = currentList())
        list->deleteMessage([self] {
            if (self)
                self->cancelDetail();
        });
}
