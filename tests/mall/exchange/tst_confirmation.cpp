// Kept whole: the cases share the confirmation's fake address, gift and order
// answers and follow one submit from the page through its alerts.

#include "app/KVTTabBarController.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "mall/address/KVTChooseAddressController.h"
#include "mall/exchange/KVTViewConMarkMantroller.h"
#include "platform/AlertPanel.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/NavigationContainer.h"
#include "platform/ProgressOverlay.h"
#include "platform/Storyboard.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTUserModel.h"
#include "ui/KVTBaseViewController.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Registers the fake service's answer with Qt's meta-type system, so that
// refusedOrFailedOrder_data can carry an Answer as a QTest column and QFETCH can read it back.
Q_DECLARE_METATYPE(FakeService::Answer)

namespace {
// A page between the tab's first page and the confirmation, as the
// product page is in the app.
class KVTStandInController : public KVTBaseViewController
{
public:
    QString pageName() const override { return QStringLiteral("KVTStandInController"); }
};

// The default address that most cases put in the opening answer. Its addrId "a7" is what
// submitOrderForm expects to see sent, and the chooser should start on it.
const QJsonObject kAddress{{"addrId", "a7"},      {"name", "李四"},   {"mobile", "13900000000"},
                           {"fullAddress", "上海市浦东新区世纪大道1号"}, {"status", "1"}};

// Takes QJsonValue for every field, so rows can send a value as a number, as text or as null, or
// pass a date the page cannot read, and check how each one is shown.
QJsonObject gift(const QJsonValue &id, const QJsonValue &value, const QJsonValue &end = "2017-12-31")
{
    return QJsonObject{{"giftId", id}, {"giftValue", value}, {"validEndTime", end}};
}

// An undefined defaultAddress leaves the key out of the answer, while a null one is inserted as
// null; addressRow expects neither of them to give an address. The errorCode is always 0, and a
// case that wants a refusal has to overwrite it afterwards.
QJsonObject answerWith(const QJsonValue &defaultAddress, const QJsonArray &gifts)
{
    QJsonObject data{{"giftList", gifts}};
    if (!defaultAddress.isUndefined())
        data.insert("defaultAddress", defaultAddress);
    return QJsonObject{{"errorCode", 0}, {"errorMessage", ""}, {"data", data}};
}

// The chosen product variant. Only the first string of each option pair appears in productRow's
// detail text, and "pd-42" is the productDetailId that the order has to carry.
KVTSecondProductModel variant(const QString &points)
{
    KVTSecondProductModel v;
    v.points = points;
    v.productDetailId = "pd-42";
    v.leftNum = "9";
    v.color = {"红色", "red"};
    v.pSize = {"XL", "xl"};
    v.standard = {"64G", "64"};
    v.pattern = {"条纹", "stripe"};
    return v;
}

// Walks the runs while adding up their lengths to find the run that covers position, then reports
// its pixel size and colour. "base" means the run has no colour of its own, and "none" means
// position is past the end. For "共 12 件商品…", run lengths 1, 1, 2 put position 2 in the quantity
// run.
QString runStyle(const StyledText &text, int position)
{
    int start = 0;
    for (const StyledText::Run &run : text.runs()) {
        if (position < start + run.text.size())
            return QString("%1/%2").arg(run.pixelSize).arg(run.color.isValid() ? run.color.name() : "base");
        start += int(run.text.size());
    }
    return "none";
}
} // namespace

// Each case builds a fresh GuiFixture and opens the confirmation through open(). m_service is
// shared by all cases and is reset in init(), so answers queued by one case never reach the next
// one.
class TestConfirmation : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // The confirmation pushed as the product page pushes it, over a
    // stand-in for the product page on the mall tab.
    KVTViewConMarkMantroller *open(GuiFixture &f, const QJsonObject &answer, const QString &numbers = "2",
                                   const QString &points = "150", const QStringList &titles = {"颜色", "尺寸"})
    {
        f.shell()->setSelectedIndex(KVTTabBarController::PointMarket);
        NavigationContainer *nav = f.topScreen()->navigationController();
        nav->pushViewController(new KVTStandInController);
        // The header model supplies only the name and the first picture URL. productRow expects
        // both to show up unchanged in the product row.
        KVTProductDetailsModel header;
        header.name = "保温杯";
        header.picsList = QJsonArray{QJsonObject{{"picUrl", "http://127.0.0.1:1/cup.png"}}};
        Screen *screen = Storyboard::instantiate("PointMarket", "markManm");
        // Hiding the bottom bar on push is what successChoices checks against later: the tab bar
        // stays hidden only while a pushed page is on top.
        screen->setHidesBottomBarWhenPushed(true);
        // These properties take the place of what the product page would pass along. listArray
        // holds the option titles, which decide the detail text, and numbers is the quantity, kept
        // as a string.
        screen->setProperty("responseDic", answer);
        screen->setProperty("listArray", titles);
        screen->setProperty("detailModel", QVariant::fromValue(variant(points)));
        screen->setProperty("productModel", QVariant::fromValue(header));
        screen->setProperty("numbers", numbers);
        nav->pushViewController(screen);
        GuiFixture::settle();
        // Gives null if the storyboard scene is not a KVTViewConMarkMantroller. Only some callers
        // check it with QVERIFY.
        return qobject_cast<KVTViewConMarkMantroller *>(screen);
    }

    static void tapRow(KVTViewConMarkMantroller *page, int section, int row)
    {
        // A failed QVERIFY here returns from this helper only. The failure is still recorded, but
        // the calling case goes on running after it.
        const QRect rect = page->rectForRow(section, row);
        QVERIFY(rect.isValid());
        // Taps the centre of the row's rectangle in viewport coordinates, so the selection goes
        // through the table's own hit-testing, the same way a real tap would.
        GuiFixture::tap(page->tableView()->viewport(), rect.center());
        GuiFixture::settle();
    }

    using Page = KVTViewConMarkMantroller;

    // The first row of each section of these kinds is in the window's shot.
    static void showsRows(GuiFixture &f, Page *page, const QList<Page::SectionKind> &kinds)
    {
        // Finds the first section of each kind by a linear scan. A kind that is missing stops the
        // helper with a message naming the kind's number.
        for (const Page::SectionKind kind : kinds) {
            int section = 0;
            while (section < page->numberOfSections() && page->kindOfSection(section) != kind)
                ++section;
            QVERIFY2(section < page->numberOfSections(), qPrintable(QString("no section of kind %1").arg(kind)));
            // Checks that the first row of the found section lies inside the window's picture.
            PhoneShots::shows(f.window(), page->tableView()->viewport(), page->rectForRow(section, 0));
        }
    }

    // Gives null both when no alert is showing and when more than one is. Callers can therefore
    // treat a non-null result as "exactly one alert".
    static AlertPanel *onlyAlert(GuiFixture &f)
    {
        const QList<AlertPanel *> panels = AlertPanel::visiblePanels(f.window());
        return panels.size() == 1 ? panels.first() : nullptr;
    }

    // Taps submit and confirms; answers the order with the given answer.
    FakeService::Request submitAndConfirm(GuiFixture &f, KVTViewConMarkMantroller *page)
    {
        // Button 1 is "确定" and button 0 is "取消", as submitOrderForm checks. If no alert appears,
        // or no submitOrder request arrives, this returns an empty Request, so callers compare its
        // path instead of using QVERIFY.
        GuiFixture::tap(page->submitButton());
        AlertPanel *confirm = onlyAlert(f);
        if (!confirm)
            return {};
        confirm->clickButton(1);
        return m_service.waitForRequest("submitOrder").value_or(FakeService::Request{});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every request the app makes is routed to this local fake. Nothing can run if it failed
        // to listen.
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        // Any request that has nothing queued for it gets an envelope around an empty array. Pages
        // that load extra data therefore get an empty but well-formed answer and never hang.
        m_service.reset();
        m_service.setFallback([](const FakeService::Request &) {
            return FakeService::Answer::envelope(QJsonArray());
        });
        // Clearing the documents folder and the shared user before saving a fresh one means each
        // case starts with the same logged-in user. submitOrderForm expects uid "u1001" and token
        // "tok" in the order.
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *user = KVTUserModel::sharedUserModel();
        user->setUid("u1001");
        user->setAccess_token("tok");
        KVTUserModel::saveModel(user);
    }

    void total_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("points");
        // A null giftValue leaves the gift list empty, so there is no voucher row to tap.
        QTest::addColumn<QJsonValue>("giftValue"); // null: no voucher
        QTest::addColumn<QString>("shown");
        // The total is quantity times points, less the chosen voucher, and never goes below 0. For
        // example, 2 × 150 = 300, and a 100 voucher gives 200. A 400 or a 300 voucher gives 0. A
        // voucher sent as the text "100" counts the same as the number 100.
        QTest::newRow("no voucher") << "2" << "150" << QJsonValue() << "共 2 件商品  积分总计：300积分";
        QTest::newRow("voucher below the value") << "2" << "150" << QJsonValue(100) << "共 2 件商品  积分总计：200积分";
        QTest::newRow("voucher above the value") << "2" << "150" << QJsonValue(400) << "共 2 件商品  积分总计：0积分";
        QTest::newRow("voucher equal to the value") << "2" << "150" << QJsonValue(300) << "共 2 件商品  积分总计：0积分";
        QTest::newRow("voucher value as text") << "1" << "150" << QJsonValue("100") << "共 1 件商品  积分总计：50积分";
        // 1 × 150 less 49.9 is 100.1, and it is shown as 101.
        QTest::newRow("voucher value with a fraction") << "1" << "150" << QJsonValue(49.9)
                                                      << "共 1 件商品  积分总计：101积分";
        QTest::newRow("two-digit quantity") << "12" << "150" << QJsonValue() << "共 12 件商品  积分总计：1800积分";
        // 3 × 1000000000 = 3000000000, which is more than a 32-bit int can hold. The expected text
        // shows the full figure.
        QTest::newRow("beyond 32 bits") << "3" << "1000000000" << QJsonValue()
                                        << "共 3 件商品  积分总计：3000000000积分";
        // The product of the two eleven-digit figures overflows a 64-bit integer. The expected
        // 9223372036854775806 is the largest signed 64-bit value, 9223372036854775807, less the
        // voucher of 1.
        QTest::newRow("absurd figures saturate") << "99999999999" << "99999999999" << QJsonValue(1)
                                                 << "共 99999999999 件商品  积分总计：9223372036854775806积分";
        // An empty points string counts as 0, so the total is 0 whatever the quantity.
        QTest::newRow("points not given") << "2" << "" << QJsonValue() << "共 2 件商品  积分总计：0积分";
    }

    void total()
    {
        QFETCH(QString, numbers);
        QFETCH(QString, points);
        QFETCH(QJsonValue, giftValue);
        QFETCH(QString, shown);
        GuiFixture f;
        // The single voucher is row 1 of section 2. Row 0 is the row that opens and closes the
        // voucher list.
        const QJsonArray gifts = giftValue.isNull() ? QJsonArray() : QJsonArray{gift("g1", giftValue)};
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, gifts), numbers, points);
        QVERIFY(page);
        if (!gifts.isEmpty())
            tapRow(page, 2, 1);
        QCOMPARE(page->pointSumText().toPlainText(), shown);
    }

    void totalStyling_data()
    {
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("style");
        // "共 12 件商品  积分总计：1800积分"
        QTest::newRow("first character") << "12" << 0 << "13/#353535";
        QTest::newRow("blank before the quantity") << "12" << 1 << "0/base";
        QTest::newRow("first digit of the quantity") << "12" << 2 << "14/#f55d76";
        QTest::newRow("second digit of the quantity") << "12" << 3 << "14/#f55d76";
        QTest::newRow("blank after the quantity") << "12" << 4 << "0/base";
        QTest::newRow("text after the quantity") << "12" << 5 << "13/#353535";
        QTest::newRow("last of the ten characters") << "12" << 14 << "13/#353535";
        QTest::newRow("first digit of the total") << "12" << 15 << "15/#ff8a0f";
        QTest::newRow("last digit of the total") << "12" << 18 << "15/#ff8a0f";
        QTest::newRow("unit") << "12" << 19 << "12/#ff8a0f";
        // With a one-digit quantity everything after it moves left by one, so position 3 is
        // already the blank that follows it.
        QTest::newRow("one-digit quantity") << "1" << 2 << "14/#f55d76";
        QTest::newRow("one-digit quantity, after it") << "1" << 3 << "0/base";
    }

    void totalStyling()
    {
        QFETCH(QString, numbers);
        QFETCH(int, position);
        QFETCH(QString, style);
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}), numbers, "150");
        QCOMPARE(runStyle(page->pointSumText(), position), style);
    }

    void sectionsAndHeights_data()
    {
        QTest::addColumn<int>("gifts");
        QTest::addColumn<bool>("collapse");
        // section: header height, then the row heights
        QTest::addColumn<QString>("layout");
        QTest::newRow("no vouchers") << 0 << false << "10:75 | 10:106 | 1:35";
        QTest::newRow("two vouchers, open at start") << 2 << false << "10:75 | 10:106 | 1:35,44,44 | 1:44";
        // Collapsing keeps the opening row and drops the voucher rows, so section 2 shrinks to
        // "1:35" while the section after it stays.
        QTest::newRow("two vouchers, collapsed") << 2 << true << "10:75 | 10:106 | 1:35 | 1:44";
    }

    void sectionsAndHeights()
    {
        QFETCH(int, gifts);
        QFETCH(bool, collapse);
        QFETCH(QString, layout);
        QJsonArray list;
        for (int i = 0; i < gifts; ++i)
            list.append(gift(QString("g%1").arg(i), 10));
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, list));
        if (collapse)
            tapRow(page, 2, 0);
        QStringList sections;
        for (int s = 0; s < page->numberOfSections(); ++s) {
            QStringList rows;
            for (int r = 0; r < page->numberOfRowsInSection(s); ++r) {
                rows << QString::number(page->heightForRow(s, r));
                // What is drawn has the height the table gives.
                QCOMPARE(page->rectForRow(s, r).height(), page->heightForRow(s, r));
            }
            sections << QString("%1:%2").arg(page->heightForHeaderInSection(s)).arg(rows.join(','));
        }
        QCOMPARE(sections.join(" | "), layout);
    }

    void voucherToggle()
    {
        GuiFixture f;
        KVTViewConMarkMantroller *page =
            open(f, answerWith(kAddress, {gift("g1", 100), gift("g2", 50), gift("g3", 20)}), "2", "150");
        // Builds a mark for each voucher: "x" when its cell shows the chosen image "login@2_09",
        // "-" otherwise. voucherRow shows that an unchosen cell uses "login@2_07".
        auto chosen = [&] {
            QStringList marks;
            for (int i = 0; i < page->gifts().size(); ++i)
                marks << (page->giftCell(i).titleImageView == "login@2_09" ? "x" : "-");
            return marks.join("");
        };
        // Three vouchers plus the opening row make four rows.
        QCOMPARE(page->giftRowCount(), 4);
        QCOMPARE(chosen(), QString("---"));

        tapRow(page, 2, 1);
        QCOMPARE(chosen(), QString("x--"));
        tapRow(page, 2, 2); // another one replaces it
        // Row 2 is g2, worth 50, so the total becomes 2 × 150 − 50 = 250.
        QCOMPARE(chosen(), QString("-x-"));
        QCOMPARE(page->pointSumText().toPlainText(), QString("共 2 件商品  积分总计：250积分"));
        tapRow(page, 2, 2); // the chosen one again clears it
        QCOMPARE(chosen(), QString("---"));
        QCOMPARE(page->pointSumText().toPlainText(), QString("共 2 件商品  积分总计：300积分"));

        // Row 3 is g3, worth 20, which gives 300 − 20 = 280. That total has to survive the
        // collapse that follows.
        tapRow(page, 2, 3);
        tapRow(page, 2, 0); // collapse: the choice stays and still counts
        QCOMPARE(page->giftRowCount(), 1);
        QCOMPARE(page->numberOfRowsInSection(2), 1);
        QCOMPARE(chosen(), QString("--x"));
        QCOMPARE(page->pointSumText().toPlainText(), QString("共 2 件商品  积分总计：280积分"));
        // Opening the list again brings back all four rows, with g3 still marked.
        tapRow(page, 2, 0);
        QCOMPARE(page->giftRowCount(), 4);
        QCOMPARE(chosen(), QString("--x"));
    }

    void voucherRow_data()
    {
        QTest::addColumn<QJsonValue>("giftValue");
        QTest::addColumn<QJsonValue>("validEndTime");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("time");
        // Only a plain "yyyy-MM-dd" date is rewritten with slashes. Any other form, such as text
        // with Chinese date words or a date with a time, is shown exactly as it was sent. A null
        // date leaves only the prefix.
        QTest::newRow("date rewritten") << QJsonValue(100) << QJsonValue("2017-06-30") << "100 积分"
                                        << "有效期至 2017/06/30";
        QTest::newRow("unreadable date as sent") << QJsonValue("80") << QJsonValue("2017年6月30日") << "80 积分"
                                                 << "有效期至 2017年6月30日";
        QTest::newRow("date with a time as sent") << QJsonValue(5) << QJsonValue("2017-06-30 10:00") << "5 积分"
                                                  << "有效期至 2017-06-30 10:00";
        QTest::newRow("no date") << QJsonValue(5) << QJsonValue(QJsonValue::Null) << "5 积分" << "有效期至 ";
    }

    void voucherRow()
    {
        QFETCH(QJsonValue, giftValue);
        QFETCH(QJsonValue, validEndTime);
        QFETCH(QString, title);
        QFETCH(QString, time);
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {gift("g1", giftValue, validEndTime)}));
        const KVTGiftTableViewCell cell = page->giftCell(0);
        QCOMPARE(cell.titlelabel.toPlainText(), title);
        QCOMPARE(cell.timeLabel, time);
        QCOMPARE(cell.titleImageView, QString("login@2_07"));
        // In the voucher title, the figure and the blank after it share the 15-pixel run, and only
        // the unit is 12 pixels. For "100 积分" (length 6), position 3 is the blank and position 5
        // is "分".
        const int length = int(title.size());
        QCOMPARE(runStyle(cell.titlelabel, 0), QString("15/#ff8a0f"));
        QCOMPARE(runStyle(cell.titlelabel, length - 3), QString("15/#ff8a0f"));
        QCOMPARE(runStyle(cell.titlelabel, length - 1), QString("12/#ff8a0f"));
    }

    void productRow_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("detail");
        // Each title maps to its option and adds "title:value " with a trailing blank. With no
        // titles the detail is empty.
        QTest::newRow("no options") << QStringList() << "";
        QTest::newRow("colour and size") << QStringList{"颜色", "尺寸"} << "颜色:红色 尺寸:XL ";
        QTest::newRow("all four in order") << QStringList{"颜色", "尺寸", "规格", "图案"}
                                           << "颜色:红色 尺寸:XL 规格:64G 图案:条纹 ";
        // "规格" picks the standard option. Any title that is not one of the first three is treated
        // as the pattern, so "款式" shows the pattern value 条纹.
        QTest::newRow("any other title is the pattern") << QStringList{"规格", "款式"} << "规格:64G 图案:条纹 ";
    }

    void productRow()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, detail);
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}), "2", "150", titles);
        const KVTOrdersTableViewCell cell = page->productCell();
        QCOMPARE(cell.detailLabel, detail);
        QCOMPARE(cell.titleLabel, QString("保温杯"));
        QCOMPARE(cell.productImageView, QString("http://127.0.0.1:1/cup.png"));
        // The product's points figure is 15 pixels, the blank is 0 pixels and the unit is 12
        // pixels, all in the same colour. This differs from the voucher title, where the blank
        // belongs to the figure's run.
        QCOMPARE(cell.pointLabel.toPlainText(), QString("150 积分"));
        QCOMPARE(runStyle(cell.pointLabel, 0), QString("15/#353535"));
        QCOMPARE(runStyle(cell.pointLabel, 3), QString("0/#353535"));
        QCOMPARE(runStyle(cell.pointLabel, 4), QString("12/#353535"));
    }

    void addressRow_data()
    {
        QTest::addColumn<QJsonValue>("defaultAddress"); // undefined: not in the answer
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        // An addrId that is an empty string, like a null or missing address, counts as no address.
        // A numeric id such as 7 is accepted the same way as a text id.
        QJsonObject noId = kAddress;
        noId["addrId"] = "";
        QJsonObject numericId = kAddress;
        numericId["addrId"] = 7;
        QTest::newRow("default address") << QJsonValue(kAddress) << true << "收件人：李四  13900000000"
                                         << "收货地址：上海市浦东新区世纪大道1号";
        QTest::newRow("numeric id") << QJsonValue(numericId) << true << "收件人：李四  13900000000"
                                    << "收货地址：上海市浦东新区世纪大道1号";
        QTest::newRow("empty id") << QJsonValue(noId) << false << "" << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << "" << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << "" << "";
    }

    void addressRow()
    {
        QFETCH(QJsonValue, defaultAddress);
        QFETCH(bool, hasAddress);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(defaultAddress, {}));
        // Without an address, the cell hides its icon and its recipient text and shows the prompt
        // instead, and submit is disabled. With an address, the reverse holds.
        const KVTAddressMarkTableViewCell cell = page->addressCell();
        QCOMPARE(page->address().has_value(), hasAddress);
        QCOMPARE(cell.titleLabel, title);
        QCOMPARE(cell.detailLabel, detail);
        QCOMPARE(cell.waterImageViewHidden, !hasAddress);
        QCOMPARE(cell.noAddressLabelHidden, hasAddress);
        QCOMPARE(page->submitButton()->isEnabled(), hasAddress);
        if (!hasAddress) {
            QCOMPARE(cell.noAddressLabel.toPlainText(), QString("请添加收货地址 以确保商品顺利到达～"));
            QCOMPARE(runStyle(cell.noAddressLabel, 0), QString("14/#353535"));
            // Characters 2–7 of the prompt, six in all, are coloured and underlined. The
            // characters before and after them keep the base colour.
            QCOMPARE(runStyle(cell.noAddressLabel, 2), QString("14/#55a2ff"));
            QCOMPARE(runStyle(cell.noAddressLabel, 7), QString("14/#55a2ff"));
            QCOMPARE(runStyle(cell.noAddressLabel, 8), QString("14/#353535"));
            QCOMPARE(cell.noAddressUnderlineStart, 2);
            QCOMPARE(cell.noAddressUnderlineLength, 6);
            // Caught before the question, nothing sent.
            page->submitProduct();
            QCOMPARE(Toast::currentText(page->view()), QString("请选择要寄送的地址"));
            QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
        }
    }

    void chooserOpensAndReports()
    {
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        // Row 0 of section 0 is the address row. Tapping it pushes the chooser with the current
        // address and sets the page as the chooser's delegate.
        tapRow(page, 0, 0);
        auto *chooser = qobject_cast<KVTChooseAddressController *>(f.topScreen());
        QVERIFY(chooser);
        QCOMPARE(chooser->address()->addrId, QString("a7"));
        QCOMPARE(chooser->delegate(), static_cast<KVTChooseAddressControllerDelegate *>(page));

        KVTAddressModel other;
        other.addrId = "b9";
        other.name = "王五";
        other.mobile = "13700000000";
        other.fullAddress = "北京市朝阳区1号";
        // The page is used as the chooser's delegate here, without the chooser itself. A chosen
        // address updates the address row and enables submit. std::nullopt clears the address and
        // disables submit again.
        page->KVTChooseAddressControllerDIdChooseAddress(other, 3);
        QCOMPARE(page->addressCell().titleLabel, QString("收件人：王五  13700000000"));
        QVERIFY(page->submitButton()->isEnabled());
        page->KVTChooseAddressControllerDIdChooseAddress(std::nullopt, 0);
        QVERIFY(!page->address());
        QVERIFY(!page->addressCell().noAddressLabelHidden);
        QVERIFY(!page->submitButton()->isEnabled());
    }

    void chooserTapAndBackReportToThePage()
    {
        // The chooser may load more than once; the book answers the same each time.
        const QJsonArray book{QJsonObject{{"addrId", "b9"},
                                          {"name", "王五"},
                                          {"mobile", "13700000000"},
                                          {"fullAddress", "北京市朝阳区1号"},
                                          {"status", "0"}}};
        // Only the "myaddress" path returns the one-entry book. Every other path still gets an
        // empty array.
        m_service.setFallback([book](const FakeService::Request &request) {
            return FakeService::Answer::envelope(request.path == "myaddress" ? book : QJsonArray());
        });
        GuiFixture f;
        // Starts with no address at all, so the chooser opens with none selected and has to load
        // the book.
        KVTViewConMarkMantroller *page = open(f, answerWith(QJsonValue::Undefined, {}));
        QVERIFY(!page->submitButton()->isEnabled());
        tapRow(page, 0, 0);
        auto *chooser = qobject_cast<KVTChooseAddressController *>(f.topScreen());
        QVERIFY(chooser);
        QVERIFY(!chooser->address());
        QCOMPARE(chooser->delegate(), static_cast<KVTChooseAddressControllerDelegate *>(page));
        QVERIFY(m_service.waitForRequest("myaddress"));
        // The request can arrive before the chooser has filled its list, so the case waits for
        // both.
        QVERIFY(GuiFixture::waitFor([&] { return chooser->addressArray().size() == 1; }));

        // Choosing a row reports to the page at once, before the chooser is popped. Popping it
        // afterwards must not undo or repeat that report.
        chooser->didSelectRow(0);
        QCOMPARE(page->address()->addrId, QString("b9"));
        QVERIFY(page->submitButton()->isEnabled());
        page->navigationController()->popViewControllerAnimated(true);
        GuiFixture::settle();
        QCOMPARE(f.topScreen(), page);
        QCOMPARE(page->address()->addrId, QString("b9"));
        QCOMPARE(page->addressCell().titleLabel, QString("收件人：王五  13700000000"));
        QVERIFY(page->submitButton()->isEnabled());
    }

    void submitOrderForm_data()
    {
        QTest::addColumn<QList<int>>("voucherTaps"); // voucher rows tapped in order
        QTest::addColumn<QString>("giftId");
        // Each entry lists the voucher rows tapped and the giftId the order should carry. Tapping
        // row 1 twice chooses g1 and then clears it. Row 3 is the gift whose id is the number 303,
        // which is sent as the text "303".
        QTest::newRow("no voucher") << QList<int>{} << "";
        QTest::newRow("one voucher") << QList<int>{2} << "g2";
        QTest::newRow("chosen, then cleared") << QList<int>{1, 1} << "";
        QTest::newRow("numeric id") << QList<int>{3} << "303";
    }

    void submitOrderForm()
    {
        QFETCH(QList<int>, voucherTaps);
        QFETCH(QString, giftId);
        GuiFixture f;
        KVTViewConMarkMantroller *page =
            open(f, answerWith(kAddress, {gift("g1", 10), gift("g2", 20), gift(303, 30)}), "3");
        for (int row : voucherTaps)
            tapRow(page, 2, row);

        // "取消" sends nothing.
        GuiFixture::tap(page->submitButton());
        AlertPanel *confirm = onlyAlert(f);
        QVERIFY(confirm);
        QCOMPARE(confirm->title(), QString("确认提交订单?"));
        QCOMPARE(confirm->message(), QString());
        QCOMPARE(confirm->buttonTitles(), QStringList({"取消", "确定"}));
        // Button 0 is "取消". It must send nothing and must leave submit enabled.
        confirm->clickButton(0);
        QCOMPARE(m_service.requestCountOnceAnswered("submitOrder"), 0);
        QVERIFY(page->submitButton()->isEnabled());

        // The 300 ms delay keeps the order in flight long enough to see the busy state: submit
        // disabled and the progress overlay present.
        m_service.enqueue("submitOrder", FakeService::Answer::envelope(QJsonObject{{"orderno", "NO1"}}).after(300));
        GuiFixture::tap(page->submitButton());
        confirm = onlyAlert(f);
        QVERIFY(confirm);
        confirm->clickButton(1);
        // Busy until the answer.
        QVERIFY(!page->submitButton()->isEnabled());
        QVERIFY(page->progressOverlay());
        const auto request = m_service.waitForRequest("submitOrder");
        QVERIFY(request);
        // The order form is checked key by key and in this order. status, returnReason and
        // invalidReason are always sent empty. giftId is empty when no voucher is chosen.
        QCOMPARE(request->keys(), QStringList({"access_token", "userId", "productDetailId", "num", "addrId", "status",
                                               "returnReason", "invalidReason", "giftId"}));
        QCOMPARE(request->value("access_token"), QString("tok"));
        QCOMPARE(request->value("userId"), QString("u1001"));
        QCOMPARE(request->value("productDetailId"), QString("pd-42"));
        QCOMPARE(request->value("num"), QString("3"));
        QCOMPARE(request->value("addrId"), QString("a7"));
        QCOMPARE(request->value("status"), QString(""));
        QCOMPARE(request->value("returnReason"), QString(""));
        QCOMPARE(request->value("invalidReason"), QString(""));
        QCOMPARE(request->value("giftId"), giftId);
        // After the answer, submit is enabled again and the overlay is gone or hidden.
        QVERIFY(GuiFixture::waitFor([&] { return page->submitButton()->isEnabled(); }));
        QVERIFY(GuiFixture::waitFor([&] { return !page->progressOverlay() || !page->progressOverlay()->isVisible(); }));
    }

    void addressWithoutIdIsNotSubmitted()
    {
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        // As a chooser handing back an address the book holds without an id.
        KVTAddressModel noId;
        noId.name = "李四";
        noId.fullAddress = "上海市浦东新区世纪大道1号";
        // An address without an addrId gets past the enabled check, but submitting it shows
        // "地址信息不完整" and sends no order.
        page->KVTChooseAddressControllerDIdChooseAddress(noId, 0);
        GuiFixture::tap(page->submitButton());
        QCOMPARE(Toast::currentText(page->view()), QString("地址信息不完整"));
        QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
        QCOMPARE(m_service.requestCountOnceAnswered("submitOrder"), 0);
    }

    void orderOutCannotBeLeft()
    {
        // Queued before the page opens, with a 400 ms delay, so the order is still in flight while
        // the case tries each way of leaving the page.
        m_service.enqueue("submitOrder", FakeService::Answer::envelope(QJsonObject{{"orderno", "NO5"}}).after(400));
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        NavigationContainer *nav = page->navigationController();
        QVERIFY(submitAndConfirm(f, page).path == "submitOrder");
        // The bar's back item, the swipe and Escape all leave the page where it is.
        QWidget *back = page->leftBarItem();
        QVERIFY(back);
        GuiFixture::tap(back);
        // The swipe-back recogniser's trigger has to report that it did nothing while the order is
        // in flight.
        QVERIFY(!nav->interactivePopGestureRecognizer()->trigger());
        QTest::keyClick(f.window(), Qt::Key_Escape);
        GuiFixture::settle();
        QCOMPARE(nav->topViewController(), page);
        // A second submit meanwhile asks nothing.
        GuiFixture::tap(page->submitButton());
        QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
        AlertPanel *success = nullptr;
        QVERIFY(GuiFixture::waitFor([&] { return (success = onlyAlert(f)) && success->title().startsWith("兑换成功"); }));
        QCOMPARE(success->title(), QString("兑换成功，我们会尽快发货，订单号：NO5"));
        QCOMPARE(nav->topViewController(), page);
        QCOMPARE(m_service.requestCount("submitOrder"), 1);
    }

    void successTitle_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("title");
        // The order number is put into the title whether it is text or a number. A missing or null
        // orderno, or null data, leaves the title ending right after "订单号：".
        QTest::newRow("order number") << QJsonValue(QJsonObject{{"orderno", "20170101001"}})
                                      << "兑换成功，我们会尽快发货，订单号：20170101001";
        QTest::newRow("numeric order number") << QJsonValue(QJsonObject{{"orderno", 987654}})
                                              << "兑换成功，我们会尽快发货，订单号：987654";
        QTest::newRow("missing order number") << QJsonValue(QJsonObject{}) << "兑换成功，我们会尽快发货，订单号：";
        QTest::newRow("null order number") << QJsonValue(QJsonObject{{"orderno", QJsonValue::Null}})
                                           << "兑换成功，我们会尽快发货，订单号：";
        QTest::newRow("no data") << QJsonValue(QJsonValue::Null) << "兑换成功，我们会尽快发货，订单号：";
    }

    void successTitle()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, title);
        m_service.enqueue("submitOrder", FakeService::Answer::envelope(data));
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        QVERIFY(submitAndConfirm(f, page).path == "submitOrder");
        AlertPanel *success = nullptr;
        // The success alert replaces the confirmation. Waiting for a title other than the
        // confirmation's avoids catching the confirmation before it closes.
        QVERIFY(GuiFixture::waitFor([&] { return (success = onlyAlert(f)) && success->title() != "确认提交订单?"; }));
        QCOMPARE(success->title(), title);
        QCOMPARE(success->buttonTitles(), QStringList({"查看我的订单", "返回我的商城"}));
    }

    void doubleClickOnConfirmKeepsTheSuccessAlert()
    {
        m_service.enqueueEnvelope("submitOrder", QJsonObject{{"orderno", "NO7"}});
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        GuiFixture::tap(page->submitButton());
        AlertPanel *confirm = onlyAlert(f);
        QVERIFY(confirm);
        // Finds the confirm button by its object name, so the double click lands on its real place
        // in the window.
        auto *ok = confirm->findChild<QPushButton *>(QStringLiteral("alertButton1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QString("确定"));
        // The second click of the double click lands where "确定" was. The success alert may already
        // be there by then, and that click must not press any of its buttons.
        GuiFixture::doubleClickAt(f.window(), ok->mapTo(f.window(), ok->rect().center()));
        AlertPanel *success = nullptr;
        QVERIFY(GuiFixture::waitFor([&] { return (success = onlyAlert(f)) && success->title() != "确认提交订单?"; }));
        // Runs the event loop for 400 ms with a condition that never becomes true, so late clicks
        // and transitions have time to act before the alert is checked again.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        // The second click pressed nothing on it: the order number stays to be read.
        QCOMPARE(onlyAlert(f), success);
        QCOMPARE(success->title(), QString("兑换成功，我们会尽快发货，订单号：NO7"));
        QCOMPARE(m_service.requestCount("submitOrder"), 1);
    }

    void successChoices_data()
    {
        // Button 0, "查看我的订单", replaces the pages above the tab's root with the orders page. Button
        // 1 returns to the root. Popping the page while the alert is up ends the same way as
        // button 0.
        QTest::addColumn<int>("answer"); // button index; -1: the page leaves first
        QTest::addColumn<QString>("ending");
        QTest::newRow("查看我的订单") << 0 << "KVTPointMarketController > KVTMineOrdersController";
        QTest::newRow("返回我的商城") << 1 << "KVTPointMarketController";
        QTest::newRow("page leaves while the alert is up") << -1 << "KVTPointMarketController > KVTMineOrdersController";
    }

    void successChoices()
    {
        QFETCH(int, answer);
        QFETCH(QString, ending);
        m_service.enqueue("submitOrder", FakeService::Answer::envelope(QJsonObject{{"orderno", "NO9"}}));
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        // QPointer because the pages and alerts involved may be deleted while the transitions run.
        QPointer<NavigationContainer> nav = page->navigationController();
        QVERIFY(submitAndConfirm(f, page).path == "submitOrder");
        AlertPanel *success = nullptr;
        QVERIFY(GuiFixture::waitFor([&] { return (success = onlyAlert(f)) && success->title().startsWith("兑换成功"); }));
        QPointer<AlertPanel> panel = success;
        if (answer >= 0)
            success->clickButton(answer);
        else
            nav->popViewControllerAnimated(true); // back to the page below
        GuiFixture::settle();
        GuiFixture::settle();

        QVERIFY(!panel || !panel->isVisible());
        QStringList stack;
        for (Screen *s : nav->viewControllers())
            stack << s->metaObject()->className();
        QCOMPARE(stack.join(" > "), ending);
        // A stack deeper than the root has a pushed page on top that hides the bottom bar, so the
        // tab bar must be hidden. At the root it must be shown.
        if (stack.size() > 1) {
            QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
            QVERIFY(f.shell()->isTabBarHidden());
        } else {
            QVERIFY(!f.shell()->isTabBarHidden());
        }
        QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
    }

    void refusedOrFailedOrder_data()
    {
        QTest::addColumn<FakeService::Answer>("reply");
        QTest::addColumn<QString>("toast");
        // A non-zero errorCode toasts its errorMessage, or a fixed fallback text when there is
        // none. An HTTP 500 and an unexpected content type each toast the network layer's own
        // message.
        QTest::newRow("refused") << FakeService::Answer::json(QJsonObject{{"errorCode", 5}, {"errorMessage", "库存不足"}})
                                 << "库存不足";
        QTest::newRow("refused without a message")
            << FakeService::Answer::json(QJsonObject{{"errorCode", 5}}) << "呀！网络开小差了~";
        QTest::newRow("server error") << FakeService::Answer::raw("oops", "text/plain", 500)
                                      << "Request failed: internal server error (500)";
        QTest::newRow("not json") << FakeService::Answer::raw("<xml/>", "text/xml")
                                  << "Request failed: unacceptable content-type: text/xml";
    }

    void refusedOrFailedOrder()
    {
        QFETCH(FakeService::Answer, reply);
        QFETCH(QString, toast);
        m_service.enqueue("submitOrder", reply);
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(f, answerWith(kAddress, {}));
        QVERIFY(submitAndConfirm(f, page).path == "submitOrder");
        QVERIFY(GuiFixture::waitFor([&] { return !Toast::currentText(page->view()).isEmpty(); }));
        QCOMPARE(Toast::currentText(page->view()), toast);
        // After any of these failures, submit is usable again, the overlay is gone, no alert is
        // open and the page stays on top.
        QVERIFY(page->submitButton()->isEnabled());
        QVERIFY(!page->progressOverlay() || !page->progressOverlay()->isVisible());
        QVERIFY(AlertPanel::visiblePanels(f.window()).isEmpty());
        QCOMPARE(page, f.topScreen());
    }

    // Pictures of the page for people to look at (KVT_SCREENSHOT_DIR).
    void screenshots()
    {
        GuiFixture f;
        KVTViewConMarkMantroller *page = open(
            f, answerWith(kAddress, {gift("g1", 100, "2017-12-31"), gift("g2", 50, "2018-03-01")}), "2", "150");
        // Row 1 chooses g1, worth 100, so the first picture shows 2 × 150 − 100 = 200.
        tapRow(page, 2, 1);
        PhoneShots::shoot(f.window(), "confirmation");
        PhoneShots::check(f.window());
        // The address, the product, the chosen voucher and the total less it.
        QVERIFY(page->address());
        QVERIFY(page->selectedGift());
        QCOMPARE(page->pointSumText().toPlainText(), QString("共 2 件商品  积分总计：200积分"));
        showsRows(f, page, {Page::AddressSection, Page::ProductSection, Page::GiftSection, Page::PointSumSection});
        // Clearing the address and then collapsing the voucher list gives the second picture. This
        // time only the address, product and total rows are checked against it.
        page->KVTChooseAddressControllerDIdChooseAddress(std::nullopt, 0);
        tapRow(page, 2, 0);
        PhoneShots::shoot(f.window(), "confirmation-no-address");
        PhoneShots::check(f.window());
        // The address row asks for one; product and total stay.
        QVERIFY(!page->address());
        showsRows(f, page, {Page::AddressSection, Page::ProductSection, Page::PointSumSection});
    }

    void refusedExchangeAnswerShowsItsMessage()
    {
        GuiFixture f;
        QJsonObject answer = answerWith(kAddress, {gift("g1", 10)});
        // A non-zero errorCode in the page's own opening answer toasts its message. The page then
        // ignores the address and the gift it was given, builds three sections and keeps submit
        // disabled.
        answer["errorCode"] = 3;
        answer["errorMessage"] = "活动已结束";
        KVTViewConMarkMantroller *page = open(f, answer);
        QCOMPARE(Toast::currentText(page->view()), QString("活动已结束"));
        QVERIFY(!page->address());
        QCOMPARE(page->numberOfSections(), 3);
        QVERIFY(!page->submitButton()->isEnabled());
    }
};

QTEST_MAIN(TestConfirmation)
#include "tst_confirmation.moc"
