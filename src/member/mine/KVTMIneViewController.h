#pragma once

#include "service/KVTSetting.h"
#include "ui/KVTBaseTableViewController.h"

#include <QJsonArray>
#include <memory>

class ImageButton;
class QLabel;
class QPushButton;
class QStandardItemModel;

// The member page: avatar, name and masked mobile, points, level and credit
// level, badges for unread messages and new favourites, the exchange picture
// and two activity pictures, and the ways to the member's screens (all but
// login, registration and the activity pictures behind the login gate).
// Asks the service again each time it is about to appear.
class KVTMIneViewController : public KVTBaseTableViewController
{
    Q_OBJECT
public:
    // The static rows: the member block, the four buttons, the exchange
    // picture (section 2) and the two activity pictures (section 3).
    enum Row { MemberRow, ButtonsRow, ExchangeRow, FirstActivityRow, SecondActivityRow, RowCount };

    explicit KVTMIneViewController(QObject *parent = nullptr);

    // "138****8000": the characters from position 3 on, as many as the length
    // less 7, become four asterisks; empty for a mobile shorter than 8.
    static QString maskedMobile(const QString &mobile);
    // Name, three blanks and the masked mobile; either alone when the other
    // is empty.
    static QString nameAndMobileText(const QString &userName, const QString &mobile);
    // "level@2_<n>" for a level of one to three ASCII digits; otherwise no
    // image at all.
    static QString levelImageName(const QString &memberLevel);

    // What the page shows, for tests and the screen tool.
    QLabel *nameAndMobileLabel() const { return m_nameAndMobileLabel; }
    QWidget *nameAndPhoneNumView() const { return m_nameAndPhoneNumView; }
    QWidget *unLoginView() const { return m_unLoginView; }
    QPushButton *loginBtn() const { return m_loginBtn; }
    QLabel *gradesLabel() const { return m_gradesLabel; }
    ImageButton *levelBtn() const { return m_levelBtn; }
    QLabel *creditLevelLabel() const { return m_creditLevelLabel; }
    QLabel *noLevelLabel() const { return m_noLevelLabel; }
    QPushButton *unReadMessageNum() const { return m_unReadMessageNum; }
    QLabel *popNewsImage() const { return m_popNewsImage; }
    QLabel *noticeImageView() const { return m_noticeImageView; }
    QLabel *noticeLabel() const { return m_noticeLabel; }
    ImageButton *noticeButton() const { return m_noticeButton; }
    QLabel *headImage() const { return m_headImage; }
    QLabel *exchangeImage() const { return m_exchangeImage; }
    QLabel *activityImage(int index) const { return index == 0 ? m_activityImage1 : m_activityImage2; }
    bool noNetWork() const { return m_noNetWork; }
    const KVTUser &userInfoM() const;

    void loginBtnClick();
    void registerBtnClick();
    void accountMangerBtnClick();
    void fourBtnClick(int tag);
    void careBtnClick();
    // A tap on a row of the static table.
    void didSelectRow(int row);
    void getUserInfoData();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildNavigationItems();
    QWidget *buildMemberBlock(QWidget *parent);
    QWidget *buildButtons(QWidget *parent);
    void showLoggedIn(bool loggedIn);
    void applyAnswer(const QJsonObject &answer, const QString &sentUid);
    void pushPair(const QString &storyboard, const QString &identifier, bool gated);
    void openActivity(int index);
    void setBarBackground(const QString &imageName);

    QStandardItemModel *m_rows = nullptr;
    std::unique_ptr<KVTSetting> m_setting;
    QJsonArray m_imageArray;
    bool m_noNetWork = true;
    quint64 m_serial = 0;

    ImageButton *m_noticeButton = nullptr;
    QLabel *m_noticeImageView = nullptr;
    QLabel *m_noticeLabel = nullptr;
    QLabel *m_headImage = nullptr;
    QLabel *m_nameAndMobileLabel = nullptr;
    QWidget *m_nameAndPhoneNumView = nullptr;
    QWidget *m_unLoginView = nullptr;
    QPushButton *m_loginBtn = nullptr;
    QLabel *m_gradesLabel = nullptr;
    ImageButton *m_levelBtn = nullptr;
    QLabel *m_creditLevelLabel = nullptr;
    QLabel *m_noLevelLabel = nullptr;
    QPushButton *m_unReadMessageNum = nullptr;
    QLabel *m_popNewsImage = nullptr;
    QLabel *m_exchangeImage = nullptr;
    QLabel *m_activityImage1 = nullptr;
    QLabel *m_activityImage2 = nullptr;
};
