/*
 * Base for table screens. loadView puts a frameless, headerless table filling the view.
 * viewDidLoad applies the bar look and back item, and the overlay and toast calls go to shared
 * helpers.
 */
#include "ui/KVTBaseTableViewController.h"

#include "platform/NavigationContainer.h"
#include "platform/Toast.h"
#include "ui/BaseScreenSupport.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

KVTBaseTableViewController::KVTBaseTableViewController(QObject *parent)
    : Screen(parent)
{
}

QWidget *KVTBaseTableViewController::loadView()
{
    QWidget *v = Screen::loadView();
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tableView = new QTableView(v);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->horizontalHeader()->hide();
    m_tableView->verticalHeader()->hide();
    // With the headers hidden, stretching the last section makes the content span the full width.
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setShowGrid(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Per-pixel scrolling, so tall rows do not jump a whole row at a time.
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(m_tableView);
    return v;
}

QTableView *KVTBaseTableViewController::tableView()
{
    // view() is called for its loading side effect; m_tableView stays null until loadView has run.
    view();
    return m_tableView;
}

void KVTBaseTableViewController::viewDidLoad()
{
    Screen::viewDidLoad();
    BaseScreenSupport::applyBarLook(this);
    addNavLeftItem();
}

void KVTBaseTableViewController::addNavLeftItem()
{
    BaseScreenSupport::addNavLeftItem(this);
}

void KVTBaseTableViewController::backBarButtonPressed()
{
    // A screen outside any navigation stack ignores the back press.
    if (NavigationContainer *nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void KVTBaseTableViewController::showProgressOverlay()
{
    BaseScreenSupport::showProgressOverlay(m_progressOverlay, view());
}

void KVTBaseTableViewController::hideProgressOverlay()
{
    BaseScreenSupport::hideProgressOverlay(m_progressOverlay);
}

void KVTBaseTableViewController::makeToastTip(const QString &text)
{
    // Every call goes straight to Toast::show; nothing here drops a toast.
    Toast::show(view(), text, Toast::Position::Center);
}
