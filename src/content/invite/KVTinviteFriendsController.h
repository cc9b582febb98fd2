#pragma once

#include "content/invite/KVTShareModel.h"
#include "platform/ShareClient.h"
#include "ui/KVTBaseViewController.h"

#include <QPixmap>

class QLabel;
class QListView;
class QPushButton;
class RowListModel;

// The member's invitation: QR code, the friends invited so far, and the
// invitation link shared through the share client or copied. Reloaded each
// time it comes on screen.
class KVTinviteFriendsController : public KVTBaseViewController
{
    Q_OBJECT
public:
    explicit KVTinviteFriendsController(QObject *parent = nullptr);
    QString pageName() const override { return QStringLiteral("KVTinviteFriendsController"); }

    RowListModel *dataArray() const { return m_dataArray; }
    KVTShareModel shareModel() const { return m_shareModel; }
    bool hasShareContent() const { return m_hasShareContent; }
    QString qrcodeddrStr() const { return m_qrcodeddrStr; }
    QLabel *qrcodeddrImage() const { return m_qrcodeddrImage; }
    QListView *friendListTabelView() const { return m_friendListTabelView; }
    QPushButton *shareButton() const { return m_shareButton; }
    // The share picture as far as it has loaded (null before).
    QPixmap shareImage() const { return m_shareImage; }

    // The targets offered, in this order.
    static QList<ShareClient::Target> shareTargets();

    void loadInvitation();
    void shareBtn();
    void copyLink();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void applyAnswer(const QJsonObject &data);

    RowListModel *m_dataArray = nullptr;
    KVTShareModel m_shareModel;
    bool m_hasShareContent = false;
    QString m_qrcodeddrStr;
    QLabel *m_qrcodeddrImage = nullptr;
    QListView *m_friendListTabelView = nullptr;
    QPushButton *m_shareButton = nullptr;
    QPixmap m_shareImage;
    quint64 m_loadSerial = 0;
    quint64 m_imageSerial = 0;
};
