/*
 * Declares the message detail page, which keeps its own copy of the message and a one-row model
 * that viewDidLoad creates.
 */
#pragma once

#include "content/messages/KVTMyMessageModel.h"
#include "ui/KVTBaseViewController.h"

class QListView;
class RowListModel;

// One message in full.
class KVTMessageDetailViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTMessageDetailViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTMessageDetailViewController"); }

    void setMessageModel(const KVTMyMessageModel &message);
    KVTMyMessageModel messageModel() const { return m_messageModel; }
    QListView *baseTableView() const { return m_baseTableView; }

protected:
    void viewDidLoad() override;

private:
    // Kept apart from the model, so a message set before the view exists is not lost.
    KVTMyMessageModel m_messageModel;
    QListView *m_baseTableView = nullptr;
    RowListModel *m_rows = nullptr;
};
