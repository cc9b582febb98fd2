#pragma once

#include "ui/KVTAlertView.h"
#include "ui/KVTBaseTableViewController.h"

#include <QPointer>
#include <QPushButton>

class RowListModel;

// The menu behind the tabs' "more" button: hotline, help centre,
// invitation, feedback and about, one section each. Invitation and
// feedback need a member.
class KVTMoreViewController : public KVTBaseTableViewController
{
    Q_OBJECT
public:
    enum Section { Hotline = 0, Help = 1, Invite = 2, Feedback = 3, About = 4 };

    explicit KVTMoreViewController(QObject *parent = nullptr);
    ~KVTMoreViewController() override;

    static QStringList sectionTitles();
    RowListModel *rows() const { return m_rows; }

    // A tap on a section (the row plays no part).
    void didSelectSection(int section);

    // The hotline prompt and its actions.
    void addAlertView();
    void cancel();
    void confirm();
    void remove();
    KVTAlertView *alert() const { return m_alert; }
    QPushButton *removeBtn() const { return m_removeBtn; }
    QWidget *alphaView() const { return m_alpha; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void push(const QString &identifier);

    RowListModel *m_rows = nullptr;
    QPointer<KVTAlertView> m_alert;
    QPointer<QPushButton> m_removeBtn;
    QPointer<QWidget> m_alpha;
};
