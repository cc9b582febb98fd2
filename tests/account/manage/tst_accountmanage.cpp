/*
 * Tests the account management page: its labels, its reloads, the rows that open other screens,
 * the avatar upload and logout. A local fake service plays the server, and the saved session and
 * per-member settings files are checked in the documents folder. Each test starts from an empty
 * documents folder and a session saved for kUid. It opens the page through the open helper, which
 * queues the page's first accountManagement answer and waits until it has been shown. The page
 * reloads when it appears again, so every test that pops back to it queues another
 * accountManagement answer first.
 */
#include "account/gesture/KVTGesturePassWordController.h"
#include "account/manage/KVTAccountMangerController.h"
#include "account/manage/KVTAvatarUploadClient.h"
#include "ResidentMemory.h"
#include "account/realname/KVTRealNameAuthController.h"
#include "account/realname/KVTidentifyViewController.h"
#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTManageAddressController.h"
#include "mall/address/KVTSelectProvinceController.h"
#include "app/AppDelegate.h"
#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "MultipartForm.h"
#include "platform/ActionSheet.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PhotoLibraryPicker.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/ArchiveFile.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The uid saved as the session in init. The settings file is expected under this name.
const QString kUid = QStringLiteral("u1001");

// The base answer is a verified man with an 11-digit mobile. An entry in overrides replaces or
// adds its key: {{"sex", 1}} gives a numeric sex, and {{"mobile", Null}} a null mobile.
QJsonObject member(const QJsonObject &overrides = {})
{
    // Every field is a string, as the server sends them.
    QJsonObject data{{"uid", kUid},          {"userName", "demo"}, {"realName", "张三"},
                     {"mobile", "13800138000"}, {"sex", "1"},      {"isVerify", "1"},
                     {"cardNumber", "440306199001010014"}};
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        data.insert(it.key(), it.value());
    return data;
}

// The user id in the session file as it is on disk.
QString storedUid()
{
    const auto root = ArchiveFile::read(QDir(AppConfig::shared().documentsDir()).filePath("KVTUserModelFile"));
    return root ? root->value("KVTUserModelKey").toObject().value("uid").toString() : QString("<none>");
}
} // namespace

class TestAccountManage : public QObject
{
    Q_OBJECT

    FakeService m_service;
    // Pictures made by the tests live here and go when the test object is destroyed.
    QTemporaryDir m_files;

    // Saves a session to disk with the given uid, the token "stored-token" and the device token
    // "dev". The upload and logout tests check for these values in their requests.
    void login(const QString &uid)
    {
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *session = KVTUserModel::sharedUserModel();
        session->setUid(uid);
        session->setAccess_token(QStringLiteral("stored-token"));
        session->setDevice_token(QStringLiteral("dev"));
        KVTUserModel::saveModel(session);
    }

    // The answer is queued before the page is pushed, because the page asks as soon as it appears.
    // Push and settle run without animation. Neither wait's outcome is checked here; the callers
    // check the page itself.
    KVTAccountMangerController *open(GuiFixture &f, const QJsonObject &answer = member())
    {
        m_service.enqueueEnvelope("accountManagement", answer);
        auto *page = new KVTAccountMangerController;
        f.topScreen()->navigationController()->pushViewController(page, false);
        GuiFixture::settle();
        m_service.waitForRequest("accountManagement");
        GuiFixture::waitFor([page] { return !page->progressOverlay(); });
        return page;
    }

    // QImage::save picks the format from the name's suffix, so "pick.png" becomes a PNG and
    // "pick.jpg" a JPEG.
    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_files.filePath(name);
        image.save(path);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        m_service.reset();
        // Removing the documents folder drops the settings files and the session left by the last
        // test, before a fresh session is saved.
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        login(kUid);
        // No picker handler by default. Only the upload test installs one.
        PhotoLibraryPicker::setHandler(nullptr);
    }

    void labels_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("verified");
        QTest::addColumn<QString>("loginName");
        // A sex of "1", or the number 1, shows as man and "0" as woman; any other value shows
        // nothing. Only isVerify "1" counts as verified. The login name keeps the first 3 and last
        // 4 digits: 13800138000 becomes 138xxxx8000.
        QTest::newRow("man, verified") << member() << "男" << "已认证" << "138xxxx8000";
        QTest::newRow("woman, not verified") << member({{"sex", "0"}, {"isVerify", "0"}}) << "女" << "未认证"
                                             << "138xxxx8000";
        QTest::newRow("odd sex, odd state") << member({{"sex", "2"}, {"isVerify", "x"}}) << "" << "未认证"
                                            << "138xxxx8000";
        QTest::newRow("sex as a number") << member({{"sex", 1}}) << "男" << "已认证" << "138xxxx8000";
        // A 7-digit or null mobile gives an empty login name, not a partly masked one.
        QTest::newRow("short mobile") << member({{"mobile", "1380013"}}) << "男" << "已认证" << "";
        QTest::newRow("no mobile") << member({{"mobile", QJsonValue::Null}}) << "男" << "已认证" << "";
    }

    void labels()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, sex);
        QFETCH(QString, verified);
        QFETCH(QString, loginName);
        GuiFixture f;
        KVTAccountMangerController *page = open(f, data);
        // The page asks with the session's uid as userId.
        const auto request = m_service.requestsFor("accountManagement").value(0);
        QCOMPARE(request.value("userId"), kUid);
        QCOMPARE(page->name(), QString("张三"));
        QCOMPARE(page->sex(), sex);
        QCOMPARE(page->identification(), verified);
        QCOMPARE(page->loginName(), loginName);
        // Saved to the member's settings.
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().realName, QString("张三"));
    }

    // The settings file is named by the session, never by the answer.
    void answerCannotMoveTheSettings()
    {
        // This answer's uid would point at the session file. The name is still saved, but under
        // kUid and with uid kUid, and the session on disk is untouched.
        GuiFixture f;
        open(f, member({{"uid", "../KVTUserModelFile"}, {"realName", "李四"}}));
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().realName, QString("李四"));
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().uid, kUid);
        QCOMPARE(storedUid(), kUid);
        // An answer with another uid creates no file of that name.
        open(f, member({{"uid", "other"}}));
        QVERIFY(!QFile::exists(QDir(AppConfig::shared().documentsDir()).filePath("other")));
    }

    void onlyTheLatestReloadIsShown()
    {
        GuiFixture f;
        // The first answer is held back 150 ms, so it arrives after the second reload's answer.
        m_service.enqueue("accountManagement", FakeService::Answer::envelope(member({{"realName", "李四"}})).after(150));
        m_service.enqueueEnvelope("accountManagement", member({{"realName", "王五"}}));
        auto *page = new KVTAccountMangerController;
        f.topScreen()->navigationController()->pushViewController(page, false);
        QVERIFY(m_service.waitForRequest("accountManagement"));
        // A second reload is started while the first is still waiting for its answer.
        page->getUserInfoData();
        QVERIFY(m_service.waitForRequest("accountManagement"));
        QVERIFY(GuiFixture::waitFor([page] { return page->name() == "王五"; }));
        // The older answer arrives during this wait. It must change neither the label nor the
        // saved settings.
        GuiFixture::waitForInEventLoop([] { return false; }, 300); // the older answer arrives meanwhile
        QCOMPARE(page->name(), QString("王五"));
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().realName, QString("王五"));
        QVERIFY(!page->progressOverlay() || !page->progressOverlay()->isVisible());
    }

    void refusedReload()
    {
        GuiFixture f;
        // A refusal with null data and a message.
        m_service.enqueue("accountManagement", FakeService::Answer::envelope(QJsonValue::Null, 3, "稍后再试"));
        auto *page = new KVTAccountMangerController;
        f.topScreen()->navigationController()->pushViewController(page, false);
        QVERIFY(GuiFixture::waitFor([page] { return Toast::currentText(page->view()) == "稍后再试"; }));
        QVERIFY(!page->progressOverlay());
        // A refusal saves nothing, so no settings file exists for the member.
        QVERIFY(!QFile::exists(QDir(AppConfig::shared().documentsDir()).filePath(kUid)));
    }

    void realNameRow_data()
    {
        QTest::addColumn<QString>("isVerify");
        QTest::addColumn<QString>("opens"); // form, identity, nothing
        // "form" is the real-name form, "identity" the masked identity view, and "nothing" means
        // the page stays on top.
        QTest::newRow("not verified") << "0" << "form";
        QTest::newRow("verified") << "1" << "identity";
        QTest::newRow("odd value") << "2" << "nothing";
        QTest::newRow("missing") << "" << "nothing";
    }

    void realNameRow()
    {
        QFETCH(QString, isVerify);
        QFETCH(QString, opens);
        GuiFixture f;
        KVTAccountMangerController *page = open(f, member({{"isVerify", isVerify}}));
        // The page is driven through its row handler, not by a click.
        page->didSelectRow(KVTAccountMangerController::RealNameRow);
        GuiFixture::settle();
        Screen *top = f.topScreen();
        if (opens == "form") {
            auto *form = qobject_cast<KVTRealNameAuthController *>(top);
            QVERIFY(form);
            // The form is told it was opened by a push.
            QCOMPARE(form->from(), QString("PUSHBACK"));
        } else if (opens == "identity") {
            auto *identity = qobject_cast<KVTidentifyViewController *>(top);
            QVERIFY(identity);
            // The masked view keeps only the name's last character, and the card number's first
            // six and last three digits.
            QCOMPARE(identity->realNameText(), QString("*三"));
            QCOMPARE(identity->cardNumberText(), QString("440306********014"));
        } else {
            QCOMPARE(top, page);
        }
        // Any screen opened from a row hides the bottom bar.
        if (top != page)
            QVERIFY(top->hidesBottomBarWhenPushed());
    }

    // A tap on the last row, partly hidden at 320 x 568, and the road to
    // the region list and back: every return shows the page as it was.
    void looksTheSameOnEveryReturn()
    {
        // A small screen, so that the last row is partly hidden. The guard below puts the size and
        // the fallback back even when a check fails and returns early.
        MainScreen::setSize(QSize(320, 568));
        struct Restore
        {
            FakeService &service;
            ~Restore()
            {
                MainScreen::setSize(QSize(375, 667));
                service.setFallback(nullptr);
            }
        } restore{m_service};
        // The address list: empty.
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(QJsonArray{}); });
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        QTableView *table = page->tableView();
        // Records the head row, the logout button and every row, each in page coordinates. The
        // rows are mapped out of the viewport so that a scrolled table would compare unequal.
        const auto layoutNow = [page, table] {
            QList<QRect> rects{page->headRow->geometry(), page->outLoginBtn->geometry()};
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const QRect r = table->visualRect(table->model()->index(row, 0));
                rects << QRect(table->viewport()->mapTo(page->view(), r.topLeft()), r.size());
            }
            return rects;
        };
        const QList<QRect> first = layoutNow();
        const QImage firstLook = page->view()->grab().toImage();
        // The last row is the address row, the one partly hidden at this size.
        const int addressRow = table->model()->rowCount() - 1;

        for (int round = 0; round < 3; ++round) {
            // Clicks only where the row is on screen. An empty intersection means it has scrolled
            // fully out of view.
            const QRect shown = table->visualRect(table->model()->index(addressRow, 0)) & table->viewport()->rect();
            QVERIFY(!shown.isEmpty());
            GuiFixture::clickInWindow(table->viewport(), shown.center());
            QVERIFY(GuiFixture::waitFor([&f] { return qobject_cast<KVTManageAddressController *>(f.topScreen()); }));
            GuiFixture::waitForInput();
            qobject_cast<KVTManageAddressController *>(f.topScreen())->addBtn();
            QVERIFY(GuiFixture::waitFor([&f] { return qobject_cast<KVTAddAddressController *>(f.topScreen()); }));
            // A single province with no cities is enough to open the province list.
            m_service.enqueueEnvelope("getSSQ", QJsonArray{QJsonObject{{"provinceId", "11"}, {"name", "北京市"},
                                                                       {"list", QJsonArray{}}}});
            GuiFixture::tap(qobject_cast<KVTAddAddressController *>(f.topScreen())->provinceBtn);
            QVERIFY(GuiFixture::waitFor([&f] { return qobject_cast<KVTSelectProvinceController *>(f.topScreen()); }));
            // Queued before the pops, because the page reloads when it is shown again.
            m_service.enqueueEnvelope("accountManagement", member());
            // Three pops go from the province list back through the address form and the address
            // list to the page.
            for (int back = 0; back < 3; ++back) {
                GuiFixture::waitForInput();
                f.topScreen()->navigationController()->popViewControllerAnimated(true);
            }
            QVERIFY(GuiFixture::waitFor([&f, page] { return f.topScreen() == page; }));
            QVERIFY(m_service.waitForRequest("accountManagement"));
            QVERIFY(GuiFixture::waitFor([page] { return !page->progressOverlay(); }));
            GuiFixture::waitForInput();
            QCOMPARE(layoutNow(), first);
            // The page must match both geometry and pixels, three rounds in a row.
            QVERIFY(page->view()->grab().toImage() == firstLook);
        }
    }

    void otherRows()
    {
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        page->didSelectRow(KVTAccountMangerController::PasswordRow);
        GuiFixture::settle();
        // The password row pushes a screen whose "from" is "push" and "fromWhere" is
        // "changeLoginPassword".
        QCOMPARE(f.topScreen()->property("from").toString(), QString("push"));
        QCOMPARE(f.topScreen()->property("fromWhere").toString(), QString("changeLoginPassword"));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        // Each pop returns to the page, which reloads, so an answer is queued each time.
        m_service.enqueueEnvelope("accountManagement", member());
        GuiFixture::settle();

        page->didSelectRow(KVTAccountMangerController::GestureRow);
        GuiFixture::settle();
        QVERIFY(qobject_cast<KVTGesturePassWordController *>(f.topScreen()));
        f.topScreen()->navigationController()->popViewControllerAnimated(false);
        m_service.enqueueEnvelope("accountManagement", member());
        GuiFixture::settle();

        page->didSelectRow(KVTAccountMangerController::AddressRow);
        GuiFixture::settle();
        // The address row opens a screen marked as coming from the mine page.
        QVERIFY(f.topScreen()->property("fromMine").toBool());
    }

    void upload_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("sent");
        // The picture is cut to a square of its shorter side and capped at 1024. 300×200 gives
        // 200×200, and 1500×2600 gives min(1500, 1024) = 1024 on each side.
        QTest::newRow("small landscape") << QSize(300, 200) << QSize(200, 200);
        QTest::newRow("large portrait") << QSize(1500, 2600) << QSize(1024, 1024);
    }

    void upload()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, sent);
        const QString path = picture("pick.png", size);
        // The handler answers at once with the prepared path, so no real picker opens.
        PhotoLibraryPicker::setHandler([path](QWidget *, QObject *, PhotoLibraryPicker::Chosen chosen) { chosen(path); });
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        GuiFixture::tap(page->headRow);
        ActionSheet *sheet = page->photoSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->rowTitles(), (QStringList{"拍照", "从相册选择"}));
        QCOMPARE(sheet->cancelButton()->text(), QString("取消"));
        m_service.enqueueEnvelope("uploadimg", "http://127.0.0.1/avatars/1.jpg");
        // Row 1 is the photo album choice.
        sheet->clickRow(1);
        // While the upload runs, the flag, the busy cursor and the disabled back item are all in
        // place. The head image already shows the picture at the size being sent.
        QVERIFY(page->isUploadImage());
        QVERIFY(QGuiApplication::overrideCursor());
        QVERIFY(page->leftBarItem() && !page->leftBarItem()->isEnabled()); // stays until the outcome shows
        QCOMPARE(page->headImageView->pixmap().size(), sent);

        const auto request = m_service.waitForRequest("uploadimg");
        QVERIFY(request);
        QVERIFY(request->contentType.startsWith("multipart/form-data"));
        const QList<MultipartForm::Part> parts = MultipartForm::decode(request->contentType, request->body);
        // Exactly three parts, in this order. The file part is named avatar.png but carries JPEG
        // data.
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).name, QString("uid"));
        QCOMPARE(parts.at(0).data, kUid.toUtf8());
        QCOMPARE(parts.at(1).name, QString("access_token"));
        QCOMPARE(parts.at(1).data, QByteArray("stored-token"));
        QCOMPARE(parts.at(2).name, QString("fieldName"));
        QCOMPARE(parts.at(2).fileName, QString("avatar.png"));
        QCOMPARE(parts.at(2).contentType, QByteArray("image/jpeg"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(parts.at(2).data, "JPEG"));
        QCOMPARE(decoded.size(), sent);
        // The data is encoded again, never sent as the file's own bytes.
        QVERIFY(parts.at(2).data != QFile(path).readAll());

        // When done, the busy state is cleared and the returned URL is saved as the member's
        // picture.
        QVERIFY(GuiFixture::waitFor([page] { return !page->isUploadImage(); }));
        QVERIFY(!page->progressOverlay());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(page->leftBarItem()->isEnabled());
        QCOMPARE(KVTSetting::userSettingWithUid(kUid)->user().userPic, QString("http://127.0.0.1/avatars/1.jpg"));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<FakeService::Answer>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << FakeService::Answer::envelope(QJsonValue::Null, 1, "图片太大") << "图片太大";
        // The body reads like a success but is sent as text/html, so it is handled like any
        // unreadable answer.
        QTest::newRow("not JSON") << FakeService::Answer::raw("{\"errorCode\":0,\"data\":\"x\"}", "text/html")
                                  << "呀！网络开小差了~";
        QTest::newRow("server error") << FakeService::Answer::raw("oops", "text/plain", 500) << "呀！网络开小差了~";
        // A 256 MiB answer, streamed so that the fake service need not build it.
        QTest::newRow("answer past the body limit")
            << FakeService::Answer::streamed(qint64(256) * 1024 * 1024, "application/json") << "呀！网络开小差了~";
    }

    void uploadFailures()
    {
        QFETCH(FakeService::Answer, answer);
        QFETCH(QString, toast);
        const QString path = picture("pick.jpg", QSize(64, 64));
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        m_service.enqueue("uploadimg", answer);
        // Resident memory is sampled before the upload. When it cannot be read (0 or less), the
        // memory check below is skipped.
        const qint64 before = residentBytes();
        page->didFinishPickingMediaWithPath(path);
        QVERIFY(GuiFixture::waitFor([page] { return !page->isUploadImage(); }));
        QCOMPARE(Toast::currentText(page->view()), toast);
        // An answer of any size is cut off as it comes in.
        if (before > 0)
            QVERIFY2(residentBytes() - before < 48 * 1024 * 1024, "the upload's answer was held whole");
        QVERIFY(!page->progressOverlay());
        QVERIFY(!QGuiApplication::overrideCursor());
        // No failure saves a picture.
        QVERIFY(KVTSetting::userSettingWithUid(kUid)->user().userPic.isEmpty());
    }

    void notAPictureSendsNothing()
    {
        const QString path = m_files.filePath("notes.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The suffix is .png, but the contents are not a picture.
        file.write("not a picture at all");
        file.close();
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        page->didFinishPickingMediaWithPath(path);
        // A toast is shown and nothing is uploaded, and no busy state is left behind.
        QVERIFY(!Toast::currentText(page->view()).isEmpty());
        QCOMPARE(m_service.requestCountOnceAnswered("uploadimg"), 0);
        QVERIFY(!page->isUploadImage());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void uploadWithoutMemberSendsNoIds()
    {
        // An empty uid, though the token is still saved. The request then carries neither the uid
        // nor the token, only the file part.
        login(QString(""));
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        m_service.enqueueEnvelope("uploadimg", "x");
        page->didFinishPickingMediaWithPath(picture("p.png", QSize(20, 20)));
        const auto request = m_service.waitForRequest("uploadimg");
        QVERIFY(request);
        const auto parts = MultipartForm::decode(request->contentType, request->body);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).name, QString("fieldName"));
    }

    void cameraAndBackground()
    {
        // The delegate keeps track of the alert on screen and hides the sheet when the app goes to
        // the background.
        AppDelegate delegate;
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        page->actionButton();
        QCOMPARE(delegate.alert(), page->photoSheet());
        // Row 0 is the camera. With no camera available, the page shows a notice panel with a
        // single button.
        page->photoSheet()->clickRow(0);
        GuiFixture::settle();
        const auto panels = AlertPanel::visiblePanels(f.window());
        QVERIFY(!panels.isEmpty());
        QCOMPARE(panels.last()->title(), QString("温馨提示"));
        QCOMPARE(panels.last()->message(), QString("当前相机不可使用"));
        QCOMPARE(panels.last()->buttonTitles(), QStringList{"知道了"});
        panels.last()->clickButton(0);

        // The sheet goes when the app goes to the background.
        page->actionButton();
        // Guarded: the sheet may be deleted rather than hidden when the app goes to the
        // background.
        QPointer<ActionSheet> sheet = page->photoSheet();
        QVERIFY(sheet && sheet->isVisible());
        delegate.applicationDidEnterBackground();
        GuiFixture::settle();
        QVERIFY(!sheet || !sheet->isVisible());
    }

    // Logout: the session is cleared and saved, then a token is fetched,
    // then a new tab shell is the root.
    void logoutOrder()
    {
        // Both answers are queued before the tap, since logout goes straight on to the token
        // fetch.
        m_service.enqueueEnvelope("logout", QJsonObject{});
        m_service.enqueueEnvelope("accesstoken", QJsonObject{{"access_token", "fresh-token"}});
        QString uidOnDiskAtTokenFetch = "<not asked>";
        // Reads the session on disk at the moment the token request arrives. An empty uid there
        // proves the session was cleared and saved first.
        connect(&m_service, &FakeService::requestReceived, this, [&](const QString &path) {
            if (path == "accesstoken")
                uidOnDiskAtTokenFetch = storedUid();
        });
        GuiFixture f;
        QPointer<Screen> oldShell = f.shell();
        KVTAccountMangerController *page = open(f);
        GuiFixture::tap(page->outLoginBtn);
        AlertPanel *confirm = page->alertView()->alertView();
        QCOMPARE(confirm->title(), QString("温馨提示"));
        QCOMPARE(confirm->message(), QString("您确定退出当前账号吗?"));
        // Button 1 confirms the logout.
        confirm->clickButton(1);
        const auto logout = m_service.waitForRequest("logout");
        QVERIFY(logout);
        QCOMPARE(logout->value("uid"), kUid);
        const auto token = m_service.waitForRequest("accesstoken");
        QVERIFY(token);
        // The fetch sends the device token saved at login.
        QCOMPARE(token->value("imei"), QString("dev"));
        QCOMPARE(uidOnDiskAtTokenFetch, QString(""));
        QVERIFY(GuiFixture::waitFor([&] { return !oldShell; }));
        QVERIFY(qobject_cast<KVTTabBarController *>(f.window()->rootViewController()));
        QCOMPARE(KVTUserModel::sharedUserModel()->access_token(), QString("fresh-token"));
        // The member's settings file stays after logout.
        QVERIFY(QFile::exists(QDir(AppConfig::shared().documentsDir()).filePath(kUid)));
        disconnect(&m_service, &FakeService::requestReceived, this, nullptr);
    }

    void logoutFailures_data()
    {
        QTest::addColumn<bool>("refused");
        // In the refused row, logout is queued a refusal with a message. In the transport row
        // nothing is queued for logout, and the generic network toast is expected.
        QTest::newRow("refused") << true;
        QTest::newRow("transport") << false;
    }

    void logoutFailures()
    {
        QFETCH(bool, refused);
        if (refused)
            m_service.enqueue("logout", FakeService::Answer::envelope(QJsonValue::Null, 1, "退出失败"));
        GuiFixture f;
        KVTAccountMangerController *page = open(f);
        // Here the button handler is called directly, not through a tap.
        page->outLoginBtnClick();
        page->alertView()->alertView()->clickButton(1);
        QVERIFY(GuiFixture::waitFor([page] { return !page->progressOverlay(); }));
        QCOMPARE(Toast::currentText(page->view()), refused ? QString("退出失败") : QString("呀！网络开小差了~"));
        // A failed logout leaves the session on disk as it was and fetches no token.
        QCOMPARE(storedUid(), kUid);
        QCOMPARE(m_service.requestCount("accesstoken"), 0);
    }
};

// The application object that QTEST_MAIN creates is needed for the widgets, cursor and event loop
// used above.
QTEST_MAIN(TestAccountManage)
#include "tst_accountmanage.moc"
