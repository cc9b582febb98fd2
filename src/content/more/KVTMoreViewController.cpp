/*
 * Builds the "more" page as a table of five titled rows painted by a custom delegate, and sends a
 * tapped row through didSelectSection by its row number, which matches the Section enum because
 * sectionTitles lists the titles in that order. Help and About push a screen from the "More"
 * storyboard, Invite and Feedback push one only when LoginGate::passes lets them, and Hotline puts
 * a prompt on the key window. The prompt is three widgets parented to the window (a dimming layer,
 * a full-window transparent button and the alert), held in QPointer fields. remove() hides and
 * deletes them and takes off the application-wide event filter that addAlertView installs; cancel,
 * confirm, a backdrop tap, Escape and the destructor all go through it.
 */
#include "content/more/KVTMoreViewController.h"

#include "account/login/LoginGate.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PaintedRowDelegate.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/UrlOpener.h"
#include "ui/Hotline.h"
#include "ui/KVTAlertView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>

namespace {
// Lets the storyboard build this controller by the name "More" and the identifier "more"; the
// lambda creates a new controller on each call.
Storyboard::Registration registration(QStringLiteral("More"), QStringLiteral("more"),
                                      [] { return new KVTMoreViewController; });

constexpr int kGap = 5;
constexpr int kRowHeight = 50;

// One section: a 5-high header and footer around a single row.
class MoreRow : public PaintedRowDelegate
{
public:
    using PaintedRowDelegate::PaintedRowDelegate;

protected:
    // Row 0 gets 10 extra on top, so it is 5 + 50 + 5 + 10 = 70 high and every other row is 60;
    // the unnamed int parameter plays no part.
    int rowHeight(const QModelIndex &index, int) const override
    {
        return kGap + kRowHeight + kGap + (index.row() == 0 ? 10 : 0);
    }

    void paintRow(QPainter *p, const QRect &rect, const QModelIndex &index) const override
    {
        p->save();
        p->fillRect(rect, QColor(241, 242, 246));
        // Matches rowHeight: the white band starts 15 below the top of row 0 and 5 below the top
        // of the other rows, leaving 5 of grey below it.
        const int top = rect.y() + (index.row() == 0 ? 10 : 0) + kGap;
        const QRect row(rect.x(), top, rect.width(), kRowHeight);
        p->fillRect(row, Qt::white);
        p->setFont(font(15));
        p->setPen(QColor(53, 53, 53));
        // The 40 kept free on the right stays clear of the chevron, which is drawn 20 in from the
        // right edge.
        p->drawText(row.adjusted(15, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        // Compares the row number with the Section enum, so this depends on the rows being in
        // sectionTitles order.
        if (index.row() == KVTMoreViewController::Hotline) {
            p->setPen(QColor(153, 153, 153));
            p->setFont(font(14));
            // The hotline number shares the title's rect but is aligned right, so both sit in the
            // same band.
            p->drawText(row.adjusted(15, 0, -40, 0), Qt::AlignRight | Qt::AlignVCenter, Hotline::displayText());
        }
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QPen(QColor(199, 199, 204), 2));
        // The chevron runs from (c.x-4, c.y-6) to (c.x+2, c.y) to (c.x-4, c.y+6): a ">" 6 wide and
        // 12 high, centred 20 in from the right.
        const QPoint c(row.right() - 20, row.center().y());
        QPainterPath chevron;
        chevron.moveTo(c.x() - 4, c.y() - 6);
        chevron.lineTo(c.x() + 2, c.y());
        chevron.lineTo(c.x() - 4, c.y() + 6);
        p->drawPath(chevron);
        // Undoes the font, pen and antialiasing changes, so the painter goes back to the caller in
        // the state it came.
        p->restore();
    }
};

class TitleModel : public RowListModel
{
public:
    using RowListModel::RowListModel;
    // The delegate reads the title through Qt::DisplayRole, but setRows stores each value under
    // RowRole; this maps the one role onto the other and passes every other role through
    // unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return RowListModel::data(index, RowRole);
        return RowListModel::data(index, role);
    }
};
} // namespace

KVTMoreViewController::KVTMoreViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
{
    setTitle(QStringLiteral("更多"));
}

// The prompt lives in the window, not in the page: it goes with the page.
KVTMoreViewController::~KVTMoreViewController()
{
    // With no prompt up, all three pointers are null and remove() only takes off the event filter.
    remove();
}

// The order must follow the Section values, because a row's index is used directly as its section.
QStringList KVTMoreViewController::sectionTitles()
{
    return {QStringLiteral("客服热线"), QStringLiteral("帮助中心"), QStringLiteral("邀请好友"),
            QStringLiteral("意见反馈"), QStringLiteral("关于我们")};
}

void KVTMoreViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    QTableView *table = tableView();
    table->setStyleSheet(QStringLiteral("QTableView { background: #f1f2f6; }"));
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // ResizeToContents lets each row take the height the delegate reports for it rather than one
    // fixed height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_rows = new TitleModel(this);
    QVariantList titles;
    for (const QString &title : sectionTitles())
        titles << title;
    m_rows->setRows(titles);
    table->setModel(m_rows);
    // The delegate is parented to the table; its rowTapped index supplies the section number.
    auto *cell = new MoreRow(table);
    connect(cell, &PaintedRowDelegate::rowTapped, this,
            [this](const QModelIndex &index) { didSelectSection(index.row()); });
}

// A section outside 0 to 4 falls to the default case and does nothing.
void KVTMoreViewController::didSelectSection(int section)
{
    switch (section) {
    case Hotline:
        addAlertView();
        break;
    case Help:
        push(QStringLiteral("help"));
        break;
    case Invite:
        // When LoginGate::passes returns false, nothing is pushed.
        if (LoginGate::passes(this))
            push(QStringLiteral("invite"));
        break;
    case Feedback:
        if (LoginGate::passes(this))
            push(QStringLiteral("feedback"));
        break;
    case About:
        push(QStringLiteral("aboutus"));
        break;
    default:
        break;
    }
}

void KVTMoreViewController::push(const QString &identifier)
{
    // Without a navigation container, no screen is instantiated.
    NavigationContainer *nav = navigationController();
    if (!nav)
        return;
    Screen *screen = Storyboard::instantiate(QStringLiteral("More"), identifier);
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

void KVTMoreViewController::addAlertView()
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return;
    // A prompt already up is replaced by the new one.
    remove();
    const QRect bounds = window->rect();

    // Alpha 102 of 255 dims the window to 40% black.
    m_alpha = new QWidget(window);
    m_alpha->setObjectName(QStringLiteral("hotlineDimming"));
    m_alpha->setGeometry(bounds);
    m_alpha->setAttribute(Qt::WA_StyledBackground);
    m_alpha->setStyleSheet(QStringLiteral("#hotlineDimming { background: rgba(0, 0, 0, 102); }"));

    // This transparent button covers the whole window above the dimming layer, so a tap anywhere
    // outside the alert closes the prompt; NoFocus keeps it from taking keys.
    m_removeBtn = new QPushButton(window);
    m_removeBtn->setObjectName(QStringLiteral("removeBtn"));
    m_removeBtn->setGeometry(bounds);
    m_removeBtn->setFlat(true);
    m_removeBtn->setFocusPolicy(Qt::NoFocus);
    m_removeBtn->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));

    m_alert = KVTAlertView::loadFromNib(window);
    // The prompt shows the number it dials.
    m_alert->setMessage(QStringLiteral("是否拨打客服热线\n") + Hotline::displayText());
    m_alert->confirm->setText(QStringLiteral("拨打"));
    // The alert is 251 wide and centred across the screen width: on a 375-wide screen x is (375 -
    // 251) / 2 = 62. Its top is at 200 and it is 180 high.
    m_alert->setGeometry((MainScreen::width() - 251) / 2, 200, 251, 180);
    m_alert->setFixedWidth(251);
    m_alert->setStyleSheet(m_alert->styleSheet()
                           + QStringLiteral("#KVTAlert { border: 1px solid white; border-radius: 6px; }"));

    connect(m_removeBtn, &QPushButton::clicked, this, &KVTMoreViewController::remove);
    connect(m_alert->cancel, &QPushButton::clicked, this, &KVTMoreViewController::cancel);
    connect(m_alert->confirm, &QPushButton::clicked, this, &KVTMoreViewController::confirm);

    // Each raise puts the widget above the ones raised before it, so the alert ends on top and the
    // button sits between it and the dimming layer, where it catches taps on the dimmed area only.
    for (QWidget *w : {m_alpha.data(), static_cast<QWidget *>(m_removeBtn.data()), static_cast<QWidget *>(m_alert.data())}) {
        AppWindow::markOverlay(w);
        w->show();
        w->raise();
    }
    // The prompt holds focus, none of its buttons: no key dials.
    m_alert->setFocus();
    // Keys belong to the prompt while it is up.
    qApp->installEventFilter(this);
}

void KVTMoreViewController::cancel()
{
    remove();
}

void KVTMoreViewController::confirm()
{
    remove();
    const QUrl tel = Hotline::telUrl();
    if (!tel.isEmpty())
        UrlOpener::openURL(tel);
}

void KVTMoreViewController::remove()
{
    // Takes the filter off first, so keys flow normally again even when there are no widgets to
    // remove.
    qApp->removeEventFilter(this);
    for (QWidget *w : {m_alpha.data(), static_cast<QWidget *>(m_alert.data()),
                       static_cast<QWidget *>(m_removeBtn.data())}) {
        if (w) {
            w->hide();
            // deleteLater rather than delete, because remove runs from the clicked signal of these
            // very buttons.
            w->deleteLater();
        }
    }
    // The deletion is deferred, so the QPointers would not clear yet; they are reset now so that
    // eventFilter and a later addAlertView see no prompt at once.
    m_alpha = nullptr;
    m_alert = nullptr;
    m_removeBtn = nullptr;
}

bool KVTMoreViewController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Only key events, and only while a prompt is up, are handled here; everything else goes to
    // the base class untouched.
    if (m_alert && (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride)) {
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool inPrompt = widget && (widget == m_alert || m_alert->isAncestorOf(widget));
        // Escape closes the prompt wherever the focus is, and the key is consumed.
        if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            remove();
            return true;
        }
        // Keys aimed at anything outside the alert are swallowed, so the page behind cannot be
        // driven from the keyboard; keys inside the alert go on to the base class.
        if (!inPrompt)
            return true;
    }
    return KVTBaseTableViewController::eventFilter(watched, event);
}
