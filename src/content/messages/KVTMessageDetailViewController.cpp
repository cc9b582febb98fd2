/*
 * Shows one message as a single painted row in a plain list, and the message can be set before or
 * after the view is built.
 */
#include "content/messages/KVTMessageDetailViewController.h"

#include "content/messages/KVTMessageCellTableViewCell.h"
#include "platform/RowListModel.h"
#include "platform/Storyboard.h"
#include "ui/ListViews.h"

#include <QListView>
#include <QVBoxLayout>

namespace {
Storyboard::Registration registration(QStringLiteral("PointMarket"), QStringLiteral("messageDetail"),
                                      [] { return new KVTMessageDetailViewController; });
} // namespace

KVTMessageDetailViewController::KVTMessageDetailViewController(QObject *parent)
    : KVTBaseViewController(parent)
{
    setTitle(QStringLiteral("消息详情"));
}

// Before viewDidLoad only the copy is stored and viewDidLoad puts it into the row model; after
// that, the single row is replaced at once.
void KVTMessageDetailViewController::setMessageModel(const KVTMyMessageModel &message)
{
    m_messageModel = message;
    if (m_rows)
        m_rows->setRows({QVariant::fromValue(message)});
}

void KVTMessageDetailViewController::viewDidLoad()
{
    KVTBaseViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_baseTableView = ListViews::plainList(view(), QColor(0xf1f2f6));
    m_baseTableView->setObjectName(QStringLiteral("baseTableView"));
    m_rows = new RowListModel(this);
    // Uses the message set earlier, or a default-constructed message if none was set.
    m_rows->setRows({QVariant::fromValue(m_messageModel)});
    m_baseTableView->setModel(m_rows);
    new KVTMessageCellTableViewCell(m_baseTableView);
    layout->addWidget(m_baseTableView);
}
