#pragma once

#include "account/register/KVTActivateControllerDelegate.h"
#include "platform/WeakDelegate.h"
#include "ui/KVTBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class RowListModel;

// Member-card activation, step 1 (the second segment of the registration
// and activation container): the type of identity document and its number,
// which the service checks against the card.
class KVTActivateController : public KVTBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QString registPhone READ registPhone WRITE setRegistPhone)
public:
    explicit KVTActivateController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTActivateController"); }

    void setDelegate(KVTActivateControllerDelegate *delegate) { m_delegate.set(delegate); }
    KVTActivateControllerDelegate *delegate() const { return m_delegate.get(); }

    // The names of the drop-down, in order, and the code each sends.
    static const QStringList &typeNames();
    static int codeForRow(int row);

    QString registPhone() const { return m_registPhone; }
    void setRegistPhone(const QString &value) { m_registPhone = value; }
    int index() const { return m_index; }
    bool isOpen() const { return m_isOpen; }

    QPointer<QLineEdit> numerTextF;
    QPointer<QLabel> typeL;
    QPointer<QPushButton> listBtn;
    QPointer<QPushButton> nextBtn;
    QPointer<QListView> typeTableView;
    QStringList typeArray;

    void openBtnClick();
    // As a tap on the row of the drop-down.
    void didSelectRow(int row);
    void nextBtnClick();

protected:
    void viewDidLoad() override;

private:
    void showAlert(const QString &message, std::function<void()> onButton);

    WeakDelegate<KVTActivateControllerDelegate> m_delegate;
    QString m_registPhone;
    int m_index = 1;
    bool m_isOpen = false;
    RowListModel *m_typeModel = nullptr;
    RequestGuard m_request{this};
};
