#pragma once

#include "platform/Screen.h"

#include <QPointer>

#include "platform/ProgressOverlay.h"
class QTableView;

// The base of table screens: bar look, back button, overlay and toasts
// (every toast is shown, lined up); no page views, no keyboard handling.
class KVTBaseTableViewController : public Screen
{
    Q_OBJECT
public:
    explicit KVTBaseTableViewController(QObject *parent = nullptr);

    QTableView *tableView();

    void addNavLeftItem();
    void backBarButtonPressed();
    void showProgressOverlay();
    void hideProgressOverlay();
    ProgressOverlay *progressOverlay() const { return m_progressOverlay; }
    void makeToastTip(const QString &text);

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    QPointer<ProgressOverlay> m_progressOverlay;
    QTableView *m_tableView = nullptr;
};
