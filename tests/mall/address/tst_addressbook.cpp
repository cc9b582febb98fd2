// The address form and the address book in one test: the book's cases open the
// form from it and check what the form's save does to the book's rows.

#include "FakeService.h"
#include "GuiFixture.h"
#include "mall/address/KVTAddAddressController.h"
#include "mall/address/KVTManageAddressCell.h"
#include "mall/address/KVTManageAddressController.h"
#include "mall/address/KVTSelectCityController.h"
#include "mall/address/KVTSelectProvinceController.h"
#include "platform/AppWindow.h"
#include "platform/EmptyView.h"
#include "platform/FilteredLineEdit.h"
#include "platform/NavigationContainer.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Toast.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {
// Each test's init sets this uid on the shared user model. The rows built by address() carry the
// same literal as their userId, and the save and default tests expect it as the sent userId.
const QString kUid = QStringLiteral("u1001");

// Builds one address-book row in the shape the service returns. In these tests status "1" marks
// the default address and "0" any other: defaultIsMarkedOnlyWhenTaken starts with a1 as "1" and
// expects the mark to move to a3.
QJsonObject address(const QString &id, const QString &status, const QString &name = QStringLiteral("张三"))
{
    return QJsonObject{{"addrId", id},          {"status", status},   {"name", name},
                       {"mobile", "13800138000"}, {"postCode", "200000"}, {"userId", "u1001"},
                       {"fullAddress", "上海市/上海市 浦东新区世纪大道100号"}};
}

// The getSSQ answer: a province with one city, a province with two cities, and a third province
// whose city list is empty. In the city list the province's own header sits at row 0, so the
// second city of the second province is row 2.
QJsonArray regions()
{
    return QJsonArray{
        QJsonObject{{"provinceId", "31"},
                    {"name", "上海市"},
                    {"list", QJsonArray{QJsonObject{{"cityId", "3101"}, {"name", "上海市"}}}}},
        QJsonObject{{"provinceId", "44"},
                    {"name", "广东省"},
                    {"list", QJsonArray{QJsonObject{{"cityId", "4401"}, {"name", "广州市"}},
                                        QJsonObject{{"cityId", "4403"}, {"name", "深圳市"}}}}},
        QJsonObject{{"provinceId", "99"}, {"name", "空省"}, {"list", QJsonArray{}}}};
}

// Forms and books are pushed onto the navigation container that holds the fixture's top screen.
// Checks of topViewController and topScreen then show what the screen under test pushed or popped.
NavigationContainer *stackOf(const GuiFixture &f)
{
    return f.topScreen()->navigationController();
}

// doItemsLayout forces a layout first, because a list whose model was just filled can give an
// empty visualRect. The optional at picks a point inside the row's rect, such as a button's
// centre. Without it the row's centre is used.
QPoint rowPoint(QListView *list, int row, const std::function<QPoint(const QRect &)> &at = {})
{
    list->doItemsLayout();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return at ? at(rect) : rect.center();
}

// visualRect is in viewport coordinates, and QListView takes its mouse input on the viewport. So
// the tap goes there and not to the list widget itself.
void tapRow(QListView *list, int row, const std::function<QPoint(const QRect &)> &at = {})
{
    GuiFixture::tap(list->viewport(), rowPoint(list, row, at));
}

// The tests compare this with an empty string when no toast should show. So a screen with no toast
// is expected to give empty text here.
QString toastOn(Screen *screen)
{
    return Toast::currentText(screen->view());
}

// Gives the status of each row in list order, so one comparison checks both which row is default
// and that no other row is.
QStringList statuses(const QList<KVTAddressModel> &book)
{
    QStringList out;
    for (const KVTAddressModel &a : book)
        out << a.status;
    return out;
}

// Gives the form's keys in the order they were sent. The tests compare the whole list, so both a
// reordered key and an extra key fail.
QStringList formKeys(const FakeService::Request &r)
{
    QStringList keys;
    for (const auto &pair : r.form)
        keys << pair.first;
    return keys;
}
} // namespace

// One FakeService serves every test case. init clears it before each one, so queued answers and
// counted requests don't leak between cases.
class TestAddressBook : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Pushed without animation and then settled, so the form is on top and laid out before a test
    // types into it. In these tests type 1 saves through addAddress and type 2 through
    // modifyAddress. An edit model is set before the type when one is given.
    KVTAddAddressController *openForm(GuiFixture &f, qint64 type,
                                      const std::optional<KVTEditAddressModel> &edit = std::nullopt)
    {
        auto *form = new KVTAddAddressController;
        if (edit)
            form->setEditModel(*edit);
        form->setType(type);
        stackOf(f)->pushViewController(form, false);
        GuiFixture::settle();
        return form;
    }

    // The myaddress answer is queued before the push because the book asks for its list as soon as
    // it is shown. The QVERIFY sits in a void lambda because on failure it returns from the
    // enclosing function, and this one returns a pointer. Waiting for the refresh header to stop
    // means the rows are in place on return.
    KVTManageAddressController *openBook(GuiFixture &f, const QJsonArray &book)
    {
        m_service.enqueueEnvelope(QStringLiteral("myaddress"), book);
        auto *screen = new KVTManageAddressController;
        stackOf(f)->pushViewController(screen, false);
        [&] { QVERIFY(m_service.waitForRequest(QStringLiteral("myaddress")).has_value()); }();
        GuiFixture::waitFor([&] { return !screen->refreshHeader()->isRefreshing(); });
        return screen;
    }

    // Skips the province and city lists and calls the form's delegate methods in the order the
    // lists would. The names are built from the ids, so ids 31 and 3101 show as 省31/市3101.
    static void chooseRegion(KVTAddAddressController *form, const QString &provinceId, const QString &cityId)
    {
        KVTProvinceModel p;
        p.provinceId = provinceId;
        p.name = QStringLiteral("省") + provinceId;
        KVTCityModel c;
        c.cityId = cityId;
        c.name = QStringLiteral("市") + cityId;
        form->KVTSelectProvinceControllerDidChooseProvince(p);
        form->KVTSelectCityControllerDidChooseCity(c);
    }

private Q_SLOTS:
    // The service must listen before any screen sends a request. Every later request in this class
    // is then expected to reach m_service.
    void initTestCase()
    {
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    // Clears queued answers and recorded requests and rebuilds the shared user model with kUid.
    // Each case then starts from the same user and an empty request log.
    void init()
    {
        m_service.reset();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel::sharedUserModel()->setUid(kUid);
    }

    // ---- address form ----

    void saveChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("region");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("postCode");
        // An empty toast means every check passed and the form is expected to send addAddress.
        QTest::addColumn<QString>("toast"); // empty: the address is sent

        // Twenty copies of one non-ASCII character. "limits exactly" passes with it, so the limit
        // is 20 characters of the string, whatever their encoding.
        const QString name20(20, QChar(0x5f20));
        const QString street40(40, QChar('x'));
        // The rows follow the form's order of checks: name, name length, mobile, mobile format,
        // region, street, street length, postcode. Here every field is wrong, including a
        // one-digit postcode, and the name toast still wins.
        QTest::newRow("all empty: name first") << "" << "" << false << "" << "1" << "请输入收货人姓名!";
        QTest::newRow("name over 20") << name20 + "x" << "" << false << "" << "" << "收货人姓名最多支持20个字符";
        QTest::newRow("mobile empty") << "李四" << "" << false << "" << "" << "请输入收货人手机号!";
        // Eleven digits but still refused, so the mobile check looks at more than length.
        QTest::newRow("mobile malformed") << "李四" << "12345678901" << false << "" << "" << "手机号码格式不正确！";
        // The street is filled but no region is chosen, which shows that the region is checked
        // before the street.
        QTest::newRow("no region chosen") << "李四" << "13800138000" << false << "路1号" << "" << "请输入收货地址！";
        QTest::newRow("street empty") << "李四" << "13800138000" << true << "" << "" << "请输入详细地址!";
        QTest::newRow("street over 40") << "李四" << "13800138000" << true << street40 + "y" << ""
                                        << "收货地址最多支持40个字符";
        // One- and five-digit postcodes are refused. An empty postcode and a six-digit one both
        // pass.
        QTest::newRow("postcode of 1") << "李四" << "13800138000" << true << "路1号" << "2" << "邮编编码格式不正确!";
        QTest::newRow("postcode of 5") << "李四" << "13800138000" << true << "路1号" << "20000" << "邮编编码格式不正确!";
        QTest::newRow("postcode empty passes") << "李四" << "13800138000" << true << "路1号" << "" << "";
        QTest::newRow("postcode of 6 passes") << "李四" << "13800138000" << true << "路1号" << "200000" << "";
        QTest::newRow("limits exactly") << name20 << "13800138000" << true << street40 << "" << "";
    }

    // An addAddress answer is queued even when a toast is expected. If the form sent anyway, the
    // request would be answered and counted, and requestCountOnceAnswered would not be 0.
    void saveChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(bool, region);
        QFETCH(QString, street);
        QFETCH(QString, postCode);
        QFETCH(QString, toast);

        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        form->nameLabel->setText(name);
        form->mobileLabel->setText(mobile);
        form->detialAddressLabel->setText(street);
        form->postNOLabel->setText(postCode);
        if (region)
            chooseRegion(form, "31", "3101");
        m_service.enqueueEnvelope(QStringLiteral("addAddress"), QJsonValue());
        GuiFixture::tap(form->OKBtn);

        if (!toast.isEmpty()) {
            QCOMPARE(toastOn(form), toast);
            QCOMPARE(m_service.requestCountOnceAnswered(QStringLiteral("addAddress")), 0);
            return;
        }
        const auto sent = m_service.waitForRequest(QStringLiteral("addAddress"));
        QVERIFY(sent.has_value());
        // shr carries the name field and address carries the street.
        QCOMPARE(sent->value("shr"), name);
        QCOMPARE(sent->value("address"), street);
        QCOMPARE(sent->value("postCode"), postCode);
        // value("postCode") alone can't tell an empty field from a missing one. has() proves the
        // key is sent even when the postcode is empty.
        QVERIFY(sent->has("postCode"));
    }

    void saveSendsTheWholeForm_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");

        QTest::newRow("new address") << qint64(1) << "addAddress"
                                     << QStringList{"access_token", "userId", "shr",   "phone", "province",
                                                    "city",         "address", "postCode", "county", "tz"}
                                     << QStringList{kUid, "王五", "13912345678", "44", "4403", "科技路8号", "", "", "lb"};
        // The region fields still hold the edit model's 31/3101 because no region is chosen again.
        // The postcode is sent empty because the test clears it.
        QTest::newRow("edit, region unchanged")
            << qint64(2) << "modifyAddress"
            << QStringList{"access_token", "userId", "shr", "phone", "province", "city", "address", "postCode", "addrId", "tz"}
            << QStringList{kUid, "王五", "13912345678", "31", "3101", "科技路8号", "", "a7", "lb"};
    }

    // The edit model is passed only for type 2. The postcode is cleared after opening, so both
    // rows expect an empty postCode even though the edit model had one.
    void saveSendsTheWholeForm()
    {
        QFETCH(qint64, type);
        QFETCH(QString, path);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);

        KVTEditAddressModel edit;
        edit.addrId = "a7";
        edit.name = "旧名";
        edit.mobile = "13800138000";
        edit.address = "旧路";
        edit.postCode = "200000";
        edit.provinceName = "上海市";
        edit.cityName = "上海市";
        edit.provinceId = "31";
        edit.cityId = "3101";

        GuiFixture f;
        KVTAddAddressController *form = openForm(f, type, type == 2 ? std::optional(edit) : std::nullopt);
        if (type == 2) {
            QCOMPARE(form->nameLabel->text(), QString("旧名"));
            QCOMPARE(form->provinceLabel->text(), QString("上海市/上海市"));
        } else {
            QCOMPARE(form->provinceLabel->text(), QString("收货地址"));
            chooseRegion(form, "44", "4403");
        }
        form->nameLabel->setText("王五");
        form->mobileLabel->setText("13912345678");
        form->detialAddressLabel->setText("科技路8号");
        form->postNOLabel->clear();

        // The answer comes 150 ms late, so the direct OKBtnClick lands while the first save is
        // still pending. requestCount of 1 at the end shows the second one sent nothing.
        m_service.enqueue(path, FakeService::Answer::envelope(QJsonValue()).after(150));
        GuiFixture::tap(form->OKBtn);
        form->OKBtnClick(); // ignored while the first is on its way
        const auto sent = m_service.waitForRequest(path);
        QVERIFY(sent.has_value());
        QCOMPARE(formKeys(*sent), keys);
        QCOMPARE(sent->form.mid(1).size(), values.size());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(sent->form.at(i + 1).second, values.at(i));

        // Once the form leaves the stack it may be deleted. The QPointer then reads as null
        // instead of dangling, and the loop waits until the form is no longer on top after a
        // successful save.
        QPointer<KVTAddAddressController> guard(form);
        QVERIFY(GuiFixture::waitFor([&] { return f.topScreen() != guard.data(); }));
        QCOMPARE(m_service.requestCount(path), 1);
    }

    // Region names from the service show as they are written, markup included.
    void markupRegionNameShowsAsText()
    {
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1, std::nullopt);
        KVTProvinceModel province;
        province.provinceId = "31";
        // If the label showed rich text, this would become a tiny image and the city bold, and the
        // width check below would fail.
        province.name = "<img src='/tmp/kvt-region.png' width=1 height=1>";
        KVTCityModel city;
        city.cityId = "3101";
        city.name = "<b>市</b>";
        form->KVTSelectProvinceControllerDidChooseProvince(province);
        form->KVTSelectCityControllerDidChooseCity(city);
        const QString shown = province.name + "/" + city.name;
        // The label text is compared exactly, and then its width is checked against the plain
        // text's advance, with 2 pixels of slack.
        QCOMPARE(form->provinceLabel->text(), shown);
        // Laid out character by character, not as a picture and bold text.
        QVERIFY(form->provinceLabel->sizeHint().width()
                >= form->provinceLabel->fontMetrics().horizontalAdvance(shown) - 2);
    }

    // A refused save shows the service's message, leaves the form on top with what was typed, and
    // must not keep the form locked against a second save.
    void refusedSaveKeepsTheForm()
    {
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        form->nameLabel->setText("王五");
        form->mobileLabel->setText("13912345678");
        form->detialAddressLabel->setText("科技路8号");
        chooseRegion(form, "44", "4401");
        // errorCode 3 with a message stands for a refused save.
        m_service.enqueue("addAddress", FakeService::Answer::envelope(QJsonValue(), 3, "地址数量已达上限"));
        GuiFixture::tap(form->OKBtn);
        QVERIFY(m_service.waitForRequest("addAddress").has_value());
        QVERIFY(GuiFixture::waitFor([&] { return toastOn(form) == "地址数量已达上限"; }));
        QCOMPARE(f.topScreen(), form);
        QCOMPARE(form->nameLabel->text(), QString("王五"));

        // Saving again is possible once the answer is in.
        form->setIsShowToast(true);
        // A second request arriving shows the form cleared its in-flight state when the refusal
        // came back.
        m_service.enqueueEnvelope("addAddress", QJsonValue());
        GuiFixture::tap(form->OKBtn);
        QVERIFY(m_service.waitForRequest("addAddress").has_value());
    }

    // Empty ids in an otherwise full form. Province or city ids give the region toast, and a
    // missing addrId on an edit gives kIncompleteAddress.
    void missingIdsAreRefusedLocally_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("provinceId");
        QTest::addColumn<QString>("cityId");
        QTest::addColumn<QString>("addrId");
        QTest::addColumn<QString>("toast");
        QTest::newRow("new, province without id") << qint64(1) << "" << "3101" << "" << "请输入收货地址！";
        QTest::newRow("new, city without id") << qint64(1) << "31" << "" << "" << "请输入收货地址！";
        QTest::newRow("edit, record without province id") << qint64(2) << "" << "3101" << "a1" << "请输入收货地址！";
        QTest::newRow("edit, record without address id") << qint64(2) << "31" << "3101" << ""
                                                         << KVTAddAddressController::kIncompleteAddress;
    }

    // Nothing is queued for either endpoint. Waiting for answers and then counting both paths
    // shows that the tap sent nothing.
    void missingIdsAreRefusedLocally()
    {
        QFETCH(qint64, type);
        QFETCH(QString, provinceId);
        QFETCH(QString, cityId);
        QFETCH(QString, addrId);
        QFETCH(QString, toast);

        KVTEditAddressModel edit;
        edit.addrId = addrId;
        edit.name = "王五";
        edit.mobile = "13912345678";
        edit.address = "科技路8号";
        edit.provinceName = "上海市";
        edit.cityName = "上海市";
        edit.provinceId = provinceId;
        edit.cityId = cityId;
        GuiFixture f;
        // The edit model is passed for type 1 too. For a new address the typed fields and
        // chooseRegion then carry the possibly empty ids.
        KVTAddAddressController *form = openForm(f, type, edit);
        if (type == 1) {
            form->nameLabel->setText(edit.name);
            form->mobileLabel->setText(edit.mobile);
            form->detialAddressLabel->setText(edit.address);
            chooseRegion(form, provinceId, cityId);
            // chooseRegion names them after their ids; keep the ids as given.
        }
        GuiFixture::tap(form->OKBtn);
        QCOMPARE(toastOn(form), toast);
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(m_service.requestCount("addAddress") + m_service.requestCount("modifyAddress"), 0);
    }

    // textField is asked whether replacing length characters at start with replacement may go
    // ahead. In these rows mobile stops at 11 and postcode at 6, while name and street have no
    // limit while typing.
    void typingLimits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("accepted");
        const QString eleven = "13800138000";
        QTest::newRow("mobile: 11th digit") << "mobile" << "1380013800" << 10 << 0 << "0" << true;
        QTest::newRow("mobile: 12th digit") << "mobile" << eleven << 11 << 0 << "1" << false;
        // 11 digits minus 3 selected plus "139" is 11, so it fits. With "1390" it would be 12 and
        // is refused.
        QTest::newRow("mobile: paste over selection, fits") << "mobile" << eleven << 0 << 3 << "139" << true;
        QTest::newRow("mobile: paste over selection, too long") << "mobile" << eleven << 0 << 3 << "1390" << false;
        // A 12-digit paste into an empty field is refused whole, not cut down to 11.
        QTest::newRow("mobile: long paste refused whole") << "mobile" << "" << 0 << 0 << "138001380001" << false;
        // The text is already 13 long and still over 11 after the deletion, yet deleting is
        // accepted.
        QTest::newRow("mobile: delete always") << "mobile" << eleven + "99" << 12 << 1 << "" << true;
        QTest::newRow("postcode: 6th digit") << "postCode" << "20000" << 5 << 0 << "0" << true;
        QTest::newRow("postcode: 7th digit") << "postCode" << "200000" << 6 << 0 << "1" << false;
        QTest::newRow("postcode: delete a selection") << "postCode" << "200000" << 0 << 6 << "" << true;
        QTest::newRow("name: no limit while typing") << "name" << QString(30, 'a') << 30 << 0 << "b" << true;
        QTest::newRow("street: no limit while typing") << "street" << QString(50, 'a') << 50 << 0 << "b" << true;
    }

    void typingLimits()
    {
        QFETCH(QString, field);
        QFETCH(QString, current);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(bool, accepted);
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        const QHash<QString, QLineEdit *> fields{{"mobile", form->mobileLabel},
                                                 {"postCode", form->postNOLabel},
                                                 {"name", form->nameLabel},
                                                 {"street", form->detialAddressLabel}};
        QCOMPARE(form->textField(fields.value(field), current, start, length, replacement), accepted);
    }

    // Key clicks and paste reach the field only in an active window, so the test waits for
    // activation first.
    void typedTextObeysTheLimits()
    {
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        form->mobileLabel->setFocus();
        // Twelve digits are typed and the twelfth is refused, leaving 11.
        QTest::keyClicks(form->mobileLabel, "138001380001");
        QCOMPARE(form->mobileLabel->text(), QString("13800138000"));
        form->mobileLabel->setSelection(0, 3);
        QGuiApplication::clipboard()->setText("1390");
        // The selection is replaced by a four-digit paste, which would make 12, so the whole paste
        // is refused and the text is unchanged.
        form->mobileLabel->paste();
        QCOMPARE(form->mobileLabel->text(), QString("13800138000"));
        QGuiApplication::clipboard()->setText("139");
        form->mobileLabel->setSelection(0, 3);
        form->mobileLabel->paste();
        // The three-digit paste fits exactly and replaces the first three digits.
        QCOMPARE(form->mobileLabel->text(), QString("13900138000"));
        form->postNOLabel->setFocus();
        // Seven digits typed leave six, so the seventh keystroke is refused.
        QTest::keyClicks(form->postNOLabel, "2000001");
        QCOMPARE(form->postNOLabel->text(), QString("200000"));
    }

    // Tapping a field while another field's text is over its limit shows that field's toast and
    // keeps focus away. The over-long field itself can still be edited so it can be fixed.
    void beginEditingWaitsForLongTexts_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("streetLength");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("toast"); // empty: editing starts

        QTest::newRow("long street blocks the name") << 2 << 41 << "name" << "收货地址最多支持40个字符";
        QTest::newRow("long street: street itself editable") << 2 << 41 << "street" << "";
        // Both texts are over the limit, and the street's toast wins, so the street is checked
        // before the name.
        QTest::newRow("street checked before name") << 21 << 41 << "mobile" << "收货地址最多支持40个字符";
        QTest::newRow("long name blocks the postcode") << 21 << 4 << "postCode" << "收货人姓名最多支持20个字符";
        QTest::newRow("long name: name itself editable") << 21 << 4 << "name" << "";
        QTest::newRow("at the limits") << 20 << 40 << "mobile" << "";
    }

    void beginEditingWaitsForLongTexts()
    {
        QFETCH(int, nameLength);
        QFETCH(int, streetLength);
        QFETCH(QString, target);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        form->nameLabel->setText(QString(nameLength, 'n'));
        form->detialAddressLabel->setText(QString(streetLength, 's'));
        const QHash<QString, QLineEdit *> fields{{"mobile", form->mobileLabel},
                                                 {"postCode", form->postNOLabel},
                                                 {"name", form->nameLabel},
                                                 {"street", form->detialAddressLabel}};
        QLineEdit *field = fields.value(target);
        GuiFixture::tap(field);
        // A field takes focus only when no toast is expected.
        QCOMPARE(field->hasFocus(), toast.isEmpty());
        QCOMPARE(toastOn(form), toast);
    }

    void doneKeepsTheKeyboardOverTheLimit_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("toast");
        QTest::newRow("name of 20") << "name" << 20 << "";
        QTest::newRow("name of 21") << "name" << 21 << "收货人姓名最多支持20个字符";
        QTest::newRow("street of 40") << "street" << 40 << "";
        QTest::newRow("street of 41") << "street" << 41 << "收货地址最多支持40个字符";
    }

    // Return in a name or street over its limit keeps focus and shows the toast. At the limit,
    // focus leaves the field.
    void doneKeepsTheKeyboardOverTheLimit()
    {
        QFETCH(QString, target);
        QFETCH(int, length);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        QLineEdit *field = target == "name" ? form->nameLabel.data() : form->detialAddressLabel.data();
        GuiFixture::tap(field);
        QVERIFY(field->hasFocus());
        field->setText(QString(length, 'x'));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(field->hasFocus(), !toast.isEmpty());
        QCOMPARE(toastOn(form), toast);
    }

    // Province, then a city; again another province but back out of its
    // city list: the saved pair is still the first one.
    void backingOutOfTheCityListKeepsAConsistentPair()
    {
        GuiFixture f;
        KVTAddAddressController *form = openForm(f, 1);
        form->nameLabel->setText("王五");
        form->mobileLabel->setText("13912345678");
        form->detialAddressLabel->setText("科技路8号");
        NavigationContainer *nav = stackOf(f);

        // Returns nullptr on any failure, because a QVERIFY can't return from a lambda that
        // returns a pointer. It also checks that getSSQ carries only access_token.
        auto pickProvince = [&](int row) -> KVTSelectCityController * {
            m_service.enqueueEnvelope("getSSQ", regions());
            GuiFixture::tap(form->provinceBtn);
            auto sent = m_service.waitForRequest("getSSQ");
            if (!sent || sent->keys() != QStringList{"access_token"})
                return nullptr;
            if (!GuiFixture::waitFor([&] { return qobject_cast<KVTSelectProvinceController *>(nav->topViewController()); }))
                return nullptr;
            auto *provinces = qobject_cast<KVTSelectProvinceController *>(nav->topViewController());
            GuiFixture::settle();
            // In the province list, row indexes match regions() directly, so row 1 is the second
            // province.
            tapRow(provinces->mainTableView, row);
            return qobject_cast<KVTSelectCityController *>(nav->topViewController());
        };

        KVTSelectCityController *cities = pickProvince(1);
        QVERIFY(cities);
        QCOMPARE(cities->province(), QString("广东省"));
        GuiFixture::settle();
        // In the city list, row 0 is the province header, and tapping it leaves the city list on
        // top.
        tapRow(cities->mainTableView, 0); // the province header chooses nothing
        QCOMPARE(nav->topViewController(), cities);
        // Row 2 is the second city, 4403. Choosing it pops both lists and goes back to the form.
        tapRow(cities->mainTableView, 2);
        QCOMPARE(nav->topViewController(), form); // past the province list
        QCOMPARE(form->provinceLabel->text(), QString("广东省/深圳市"));

        cities = pickProvince(0);
        QVERIFY(cities);
        nav->popViewControllerAnimated(false);
        nav->popViewControllerAnimated(false);
        GuiFixture::settle();
        QCOMPARE(nav->topViewController(), form);
        QCOMPARE(form->provinceLabel->text(), QString("广东省/深圳市"));

        m_service.enqueueEnvelope("addAddress", QJsonValue());
        GuiFixture::tap(form->OKBtn);
        const auto sent = m_service.waitForRequest("addAddress");
        QVERIFY(sent.has_value());
        QCOMPARE(sent->value("province"), QString("44"));
        QCOMPARE(sent->value("city"), QString("4403"));
    }

    // With the empty third province of regions(), the city list has only its header row.
    void emptyProvinceShowsOnlyItsHeader()
    {
        GuiFixture f;
        auto *cities = new KVTSelectCityController;
        cities->setProvince("空省");
        stackOf(f)->pushViewController(cities, false);
        QCOMPARE(cities->mainTableView->model()->rowCount(), 1);
    }

    // ---- address book ----

    void emptyViewFollowsTheList_data()
    {
        QTest::addColumn<QJsonArray>("first");
        // second is answered as raw JSON, so the test sets errorCode, errorMessage and data
        // itself.
        QTest::addColumn<QJsonObject>("second"); // a full envelope
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("emptyView");
        QTest::addColumn<QString>("toast");

        const QJsonArray two{address("a1", "1"), address("a2", "0")};
        auto envelope = [](const QJsonValue &data, int code, const QString &message) {
            return QJsonObject{{"errorCode", code}, {"errorMessage", message}, {"data", data}};
        };
        QTest::newRow("rows, then empty") << two << envelope(QJsonArray{}, 0, "") << 0 << true << "";
        QTest::newRow("empty, then rows") << QJsonArray{} << envelope(two, 0, "") << 2 << false << "";
        // A refusal (code 5) shows its message and keeps whatever rows were there before.
        QTest::newRow("rows, then refused: rows stay") << two << envelope(QJsonValue(), 5, "稍后再试") << 2 << false
                                                       << "稍后再试";
        QTest::newRow("empty, then refused") << QJsonArray{} << envelope(QJsonValue(), 5, "稍后再试") << 0 << true
                                             << "稍后再试";
        // A success whose data isn't an array clears the rows and shows the empty view.
        QTest::newRow("data not a list counts as empty") << two << envelope(QJsonObject{}, 0, "") << 0 << true << "";
    }

    void emptyViewFollowsTheList()
    {
        QFETCH(QJsonArray, first);
        QFETCH(QJsonObject, second);
        QFETCH(int, rows);
        QFETCH(bool, emptyView);
        QFETCH(QString, toast);

        GuiFixture f;
        KVTManageAddressController *book = openBook(f, first);
        QCOMPARE(book->noAddressView->isVisible(), first.isEmpty());
        QCOMPARE(book->mainTableView->model()->rowCount(), first.size());

        m_service.enqueue("myaddress", FakeService::Answer::json(second));
        // A pull-to-refresh sends a second myaddress, answered with second, and then the rows,
        // empty view and toast are checked.
        book->refreshHeader()->beginRefreshing();
        QVERIFY(m_service.waitForRequest("myaddress").has_value());
        QVERIFY(GuiFixture::waitFor([&] { return !book->refreshHeader()->isRefreshing(); }));
        QCOMPARE(book->addressArray().size(), rows);
        QCOMPARE(book->mainTableView->model()->rowCount(), rows);
        QCOMPARE(book->noAddressView->isVisible(), emptyView);
        QCOMPARE(toastOn(book), toast);
    }

    void confirmButtonOnlyOutsideTheAccountPage_data()
    {
        QTest::addColumn<bool>("fromMine");
        QTest::newRow("from the account page") << true;
        QTest::newRow("from the chooser") << false;
    }

    void confirmButtonOnlyOutsideTheAccountPage()
    {
        QFETCH(bool, fromMine);
        GuiFixture f;
        Screen *below = f.topScreen();
        auto *book = new KVTManageAddressController;
        book->setFromMine(fromMine);
        // The fallback answers any request with an empty list, so the book's first load needs no
        // queued answer. It is unset at the end of the test.
        m_service.setFallback([](const FakeService::Request &) { return FakeService::Answer::envelope(QJsonArray{}); });
        stackOf(f)->pushViewController(book, false);
        QVERIFY(m_service.waitForRequest("myaddress").has_value());
        // The confirm button shows only when the book is not opened from the account page. Tapping
        // it pops back to the screen below.
        QCOMPARE(book->confirmBtn->isVisible(), !fromMine);
        if (!fromMine) {
            GuiFixture::tap(book->confirmBtn);
            QCOMPARE(f.topScreen(), below);
        }
        m_service.setFallback({});
    }

    void defaultIsMarkedOnlyWhenTaken_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QString>("toast");
        QTest::newRow("taken") << 0 << QStringList{"0", "0", "1"} << "";
        // Code 4 leaves a1 as default and shows the refusal message.
        QTest::newRow("refused: marks stay") << 4 << QStringList{"1", "0", "0"} << "设置失败";
    }

    void defaultIsMarkedOnlyWhenTaken()
    {
        QFETCH(int, errorCode);
        QFETCH(QStringList, marks);
        QFETCH(QString, toast);
        GuiFixture f;
        KVTManageAddressController *book =
            openBook(f, QJsonArray{address("a1", "1"), address("a2", "0"), address("a3", "0")});
        m_service.enqueue("setDefaultAddr", FakeService::Answer::envelope(QJsonValue(), errorCode, "设置失败"));
        // Row 2 is a3, tapped at its default button, so addrId a3 is expected.
        tapRow(book->mainTableView, 2, [](const QRect &r) { return KVTManageAddressCell::isDefaultBtnRect(r).center(); });
        const auto sent = m_service.waitForRequest("setDefaultAddr");
        QVERIFY(sent.has_value());
        QCOMPARE(sent->keys(), (QStringList{"access_token", "userId", "addrId"}));
        QCOMPARE(sent->value("userId"), kUid);
        QCOMPARE(sent->value("addrId"), QString("a3"));
        // Marks stay in the refused row: only the delivered answer tells.
        QVERIFY(m_service.waitForAnswers());
        GuiFixture::settle();
        QCOMPARE(statuses(book->addressArray()), marks);
        QCOMPARE(toastOn(book), toast);
        // A single myaddress shows the marks changed in place, with no reload.
        QCOMPARE(m_service.requestCount("myaddress"), 1); // marked in place, not fetched again
    }

    void deleteAsksThenReplacesTheList_data()
    {
        // 0 cancels the alert and 1 confirms it.
        QTest::addColumn<int>("answerButton"); // 0 cancel, 1 confirm
        QTest::addColumn<QJsonArray>("remaining");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("emptyView");
        // When cancelled, remaining is never sent and both rows stay.
        QTest::newRow("cancelled") << 0 << QJsonArray{} << 2 << false;
        QTest::newRow("one left") << 1 << QJsonArray{address("a2", "0")} << 1 << false;
        QTest::newRow("last one gone: empty view") << 1 << QJsonArray{} << 0 << true;
    }

    // The deleteAddr answer is the remaining list, which replaces the rows. It is queued even for
    // cancel, so an unwanted request would still be answered and counted.
    void deleteAsksThenReplacesTheList()
    {
        QFETCH(int, answerButton);
        QFETCH(QJsonArray, remaining);
        QFETCH(int, rows);
        QFETCH(bool, emptyView);
        GuiFixture f;
        KVTManageAddressController *book = openBook(f, QJsonArray{address("a1", "1"), address("a2", "0")});
        m_service.enqueueEnvelope("deleteAddr", remaining);
        tapRow(book->mainTableView, 0, [](const QRect &r) { return KVTManageAddressCell::deleteBtnRect(r).center(); });
        // The delete button opens a confirmation alert. Its button order is why index 1 confirms.
        QVERIFY(book->alert());
        QCOMPARE(book->alert()->alertView()->title(), QString("提示"));
        QCOMPARE(book->alert()->alertView()->message(), QString("是否删除该地址"));
        QCOMPARE(book->alert()->alertView()->buttonTitles(), (QStringList{"取消", "确定"}));
        book->alert()->alertViewClickedButtonAtIndex(answerButton);
        if (answerButton == 0) {
            QVERIFY(m_service.waitForAnswers());
            GuiFixture::settle();
            QCOMPARE(m_service.requestCount("deleteAddr"), 0);
        } else {
            const auto sent = m_service.waitForRequest("deleteAddr");
            QVERIFY(sent.has_value());
            QCOMPARE(sent->keys(), (QStringList{"access_token", "userId", "addrId"}));
            QCOMPARE(sent->value("addrId"), QString("a1"));
            QVERIFY(GuiFixture::waitFor([&] { return book->addressArray().size() == rows; }));
        }
        QCOMPARE(book->mainTableView->model()->rowCount(), rows);
        QCOMPARE(book->noAddressView->isVisible(), emptyView);
    }

    void rowTapOpensTheAddressOnce()
    {
        GuiFixture f;
        KVTManageAddressController *book = openBook(f, QJsonArray{address("a1", "1"), address("a2", "0")});
        const QJsonObject record{{"addrId", "a2"},       {"name", "李四"},  {"mobile", "13912345678"},
                                 {"address", "科技路8号"}, {"postCode", ""}, {"provinceName", "广东省"},
                                 {"cityName", "深圳市"},   {"provinceId", "44"}, {"cityId", "4403"}};
        // The answer comes 200 ms late, so the second tap lands while the first editAddress is
        // pending. requestCount of 1 shows it was ignored.
        m_service.enqueue("editAddress", FakeService::Answer::envelope(record).after(200));
        tapRow(book->mainTableView, 1);
        tapRow(book->mainTableView, 1); // ignored while the first is on its way
        const auto sent = m_service.waitForRequest("editAddress");
        QVERIFY(sent.has_value());
        QCOMPARE(sent->value("addrId"), QString("a2"));
        // The answered record opens a type 2 form filled from it, with the region label joined as
        // in the edit case.
        QVERIFY(GuiFixture::waitFor([&] { return qobject_cast<KVTAddAddressController *>(f.topScreen()); }));
        auto *form = qobject_cast<KVTAddAddressController *>(f.topScreen());
        QCOMPARE(form->type(), qint64(2));
        QCOMPARE(form->nameLabel->text(), QString("李四"));
        QCOMPARE(form->provinceLabel->text(), QString("广东省/深圳市"));
        QCOMPARE(form->provinceId(), QString("44"));
        QCOMPARE(m_service.requestCount("editAddress"), 1);
    }

    void addressWithoutIdIsNotSent_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("open") << "open";
        QTest::newRow("default") << "default";
        QTest::newRow("delete") << "delete";
    }

    void addressWithoutIdIsNotSent()
    {
        QFETCH(QString, action);
        GuiFixture f;
        // The row keeps every field but addrId.
        QJsonObject broken = address("x", "0");
        broken.remove("addrId");
        KVTManageAddressController *book = openBook(f, QJsonArray{broken});
        std::function<QPoint(const QRect &)> at;
        if (action == "default")
            at = [](const QRect &r) { return KVTManageAddressCell::isDefaultBtnRect(r).center(); };
        else if (action == "delete")
            at = [](const QRect &r) { return KVTManageAddressCell::deleteBtnRect(r).center(); };
        // Opening, marking default and deleting are each refused on the spot with
        // kIncompleteAddress. Delete shows no alert, and no request reaches any of the three
        // endpoints.
        tapRow(book->mainTableView, 0, at);
        QCOMPARE(toastOn(book), KVTAddAddressController::kIncompleteAddress);
        QVERIFY(!book->alert());
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(m_service.requestCount("editAddress") + m_service.requestCount("setDefaultAddr")
                     + m_service.requestCount("deleteAddr"),
                 0);
    }
};

// These tests build widgets, so they need a full application and not QTEST_APPLESS_MAIN.
QTEST_MAIN(TestAddressBook)
#include "tst_addressbook.moc"
