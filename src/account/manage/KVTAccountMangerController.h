#pragma once

#include "service/KVTUser.h"
#include "ui/KVTBaseTableViewController.h"

#include <QImage>
#include <QPointer>

class ActionSheet;
class AlertPanel;
class KVTAvatarUploadClient;
class KVTUserModel;
class RowListModel;
class STAlertView;
class QLabel;
class QPushButton;

// The account page: avatar, name, sex, masked login name and verification
// state, reloaded on every appearance; leads to the password, gesture,
// real-name and address pages, uploads a new avatar and logs out.
class KVTAccountMangerController : public KVTBaseTableViewController
{
    Q_OBJECT
    Q_PROPERTY(KVTUser user READ user WRITE setUser)
public:
    // Rows of the list, in order (sections are split by gap rows).
    enum Row { NameRow, SexRow, LoginNameRow, PasswordRow, GestureRow, RealNameRow, AddressRow };

    explicit KVTAccountMangerController(QObject *parent = nullptr);
    ~KVTAccountMangerController() override;

    KVTUser user() const { return m_user; }
    void setUser(const KVTUser &user) { m_user = user; }
    KVTUserModel *userM() const { return m_userM; }
    bool isUploadImage() const { return m_isUploadImage; }
    STAlertView *alertView() const { return m_alertView; }
    ActionSheet *photoSheet() const { return m_photoSheet; }

    // What the labels show.
    QString name() const { return m_name; }
    QString sex() const { return m_sex; }
    QString loginName() const { return m_loginName; }
    QString identification() const { return m_identification; }
    QPointer<QLabel> headImageView;
    QPointer<QPushButton> headRow;
    QPointer<QPushButton> outLoginBtn;

    void getUserInfoData();
    void actionButton();
    void outLoginBtnClick();
    void didSelectRow(Row row);
    // A picture file chosen for the avatar.
    void didFinishPickingMediaWithPath(const QString &path);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showRows();
    void logout();
    void uploadImage(const QImage &square);
    void pushScreen(Screen *screen);
    void holdScreen(bool hold);

    KVTUser m_user;
    KVTUserModel *m_userM = nullptr;
    bool m_isUploadImage = false;
    bool m_loggingOut = false;
    int m_reloads = 0;
    bool m_swipeWasEnabled = true;
    QPointer<STAlertView> m_alertView;
    QPointer<ActionSheet> m_photoSheet;
    QPointer<AlertPanel> m_cameraAlert;
    RowListModel *m_rows = nullptr;
    KVTAvatarUploadClient *m_upload = nullptr;
    QString m_name;
    QString m_sex;
    QString m_loginName;
    QString m_identification;
};
