/*
 * Shows the member's verified name and card number, masked, as a read-only table of two rows, each
 * under a 5-pixel gap. The user arrives through the user property. Each time the screen appears,
 * the masked texts are rebuilt from that user and the rows are reloaded.
 */
#include "account/realname/KVTidentifyViewController.h"

#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "platform/TitleValueRowDelegate.h"
#include "ui/MaskedText.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QTableView>

namespace {
Storyboard::Registration registration(QStringLiteral("Mine"), QStringLiteral("identifyName"),
                                      [] { return new KVTidentifyViewController; });
} // namespace

KVTidentifyViewController::KVTidentifyViewController(QObject *parent)
    : KVTBaseTableViewController(parent)
{
    setTitle(QStringLiteral("实名认证"));
}

void KVTidentifyViewController::viewDidLoad()
{
    KVTBaseTableViewController::viewDidLoad();
    QTableView *table = tableView();
    m_rows = new RowListModel(this);
    table->setModel(m_rows);
    new TitleValueRowDelegate(table);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setStyleSheet(QStringLiteral("QTableView { background: #f1f2f6; }"));
    showRows();
}

void KVTidentifyViewController::viewWillAppear(bool animated)
{
    KVTBaseTableViewController::viewWillAppear(animated);
    // A null realName keeps the previous texts, empty at first, so an unset user shows blank
    // values.
    if (!m_user.realName.isNull()) {
        m_realNameText = MaskedText::realName(m_user.realName);
        m_cardNumberText = MaskedText::cardNumber(m_user.cardNumber);
    }
    showRows();
}

void KVTidentifyViewController::showRows()
{
    // Returns early if viewDidLoad has not built the model yet.
    if (!m_rows)
        return;
    const auto row = [](const QString &title, const QString &value) {
        return QJsonObject{{"title", title}, {"value", value}, {"chevron", false}};
    };
    // Gap, name, gap, card: four model rows, of which only the second and fourth carry text, with
    // no chevron.
    m_rows->setRows({QJsonObject{{"gap", true}, {"height", 5}},
                     row(QStringLiteral("真实姓名"), m_realNameText),
                     QJsonObject{{"gap", true}, {"height", 5}},
                     row(QStringLiteral("身份证号"), m_cardNumberText)});
}
