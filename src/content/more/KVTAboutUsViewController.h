#pragma once

#include "ui/KVTBaseViewController.h"

class QListView;
class RowListModel;

// The about page: a header picture and the app's version ("v1.0.0").
class KVTAboutUsViewController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTAboutUsViewController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTAboutUsViewController"); }

    QListView *tableView() const { return m_tableView; }
    // "v" followed by the short version string.
    static QString versionText(const QString &shortVersion);

protected:
    void viewDidLoad() override;

private:
    QListView *m_tableView = nullptr;
    RowListModel *m_rows = nullptr;
};
