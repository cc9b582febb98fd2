// Kept whole: every case drives the one product page through the same fake
// product and variant answers, and the cases check how those answers interleave.

#include "mall/product/KVTCycGoodsDetailsTableViewCell.h"
#include "mall/product/KVTGoodsDetailsTableViewCell.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "CalibrationPicture.h"
#include "FakeService.h"
#include "ResidentMemory.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "ui/KVTContractTextView.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationContainer.h"
#include "platform/PageFlip.h"
#include "platform/PictureCarousel.h"
#include "platform/StyledLabel.h"
#include "platform/Toast.h"
#include "service/AppConfig.h"
#include "service/KVTSetting.h"
#include "service/KVTUserModel.h"
#include "ui/STAlertView.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>
#include <QTest>
#include <limits>

namespace {
// One option as the service sends it. bizdesc is the text on the button and bizvalue the value
// sent in requests: tapping 蓝色 sends colour "blue".
QJsonObject option(const QString &desc, const QString &value)
{
    return QJsonObject{{"bizdesc", desc}, {"bizvalue", value}};
}

// color and pSize are added only when non-empty, so a variant can lack a dimension altogether.
// favorited is a string, as the service sends it.
QJsonObject variant(const QString &id, const QString &points, const QString &leftNum, const QJsonObject &color,
                    const QJsonObject &size = {}, const QString &favorited = "false")
{
    QJsonObject v{{"productDetailId", id}, {"points", points}, {"leftNum", leftNum}, {"favorited", favorited}};
    if (!color.isEmpty())
        v.insert("color", color);
    if (!size.isEmpty())
        v.insert("pSize", size);
    return v;
}

// The name carries markup so serviceTextsArePlain can check that it is shown literally. status "5"
// makes the goods exchangeable, while stockAndButtonState's "3" does not.
QJsonObject product(const QJsonArray &details, const QString &status = "5", const QJsonArray &pictures = {})
{
    return QJsonObject{{"productId", "p1"},
                       {"name", "<b>蓝牙耳机</b>"},
                       {"status", status},
                       {"productDepictURL", "http://example.test/depict"},
                       {"ProductNormURL", "http://example.test/norm"},
                       {"picsList", pictures},
                       {"details", details}};
}

// Two variants that differ in both colour and size, giving two colour buttons and two size
// buttons, colour row first.
const QJsonArray kTwoColours{variant("d1", "100", "5", option("红色", "red"), option("大", "L")),
                             variant("d2", "120", "2", option("蓝色", "blue"), option("小", "S"))};

// Parses through the page's own fromJson, so tests build options exactly as the page does.
KVTSecondProductModel model(const QJsonObject &object)
{
    return KVTSecondProductModel::fromJson(object);
}
} // namespace

class TestGoodsDetails : public QObject
{
    Q_OBJECT

    FakeService m_service;

    // Wipes the documents dir so no saved user or setting from an earlier case survives, then
    // saves a fresh user with a token. The verification flag is saved only for a non-empty uid, so
    // a guest has no setting at all.
    void session(const QString &uid, const QString &isVerify)
    {
        QDir(AppConfig::shared().documentsDir()).removeRecursively();
        KVTUserModel::resetSharedForTesting();
        KVTUserModel *m = KVTUserModel::sharedUserModel();
        m->setUid(uid);
        m->setAccess_token(QStringLiteral("token"));
        KVTUserModel::saveModel(m);
        if (!uid.isEmpty()) {
            KVTSetting setting;
            setting.user().uid = uid;
            setting.user().isVerify = isVerify;
            setting.save();
        }
    }

    // Pushes a page for product p1 and waits until its variant has arrived.
    KVTGoodsDetailsViewController *open(GuiFixture &f, const QJsonObject &productData, const QJsonObject &variantData)
    {
        // The page asks for the product and then its first variant once pushed, so both answers
        // are queued beforehand.
        m_service.enqueueEnvelope("productInfo", productData);
        m_service.enqueueEnvelope("productDetailInfo", variantData);
        auto *page = new KVTGoodsDetailsViewController;
        page->setProductModel(KVTProductModel::reference("p1"));
        f.topScreen()->navigationController()->pushViewController(page, false);
        // Returns nullptr when the variant request never goes out or never finishes. Every caller
        // checks with QVERIFY(page).
        if (!m_service.waitForRequest("productDetailInfo") || !GuiFixture::waitFor([page] {
                return !page->isVariantRequestOut();
            }))
            return nullptr;
        GuiFixture::settle();
        return page;
    }

    static QString toastOn(KVTGoodsDetailsViewController *page) { return Toast::currentText(page->view()); }

private Q_SLOTS:
    void initTestCase()
    {
        // The service must be listening before the app is pointed at it.
        QVERIFY(m_service.isListening());
        m_service.useAsServiceBase();
    }

    void init()
    {
        m_service.reset();
        // Every case starts as a verified member u1. Cases that need a guest or an unverified user
        // call session again.
        session("u1", "1");
    }

    void optionListBuilding_data()
    {
        QTest::addColumn<QJsonArray>("details");
        QTest::addColumn<QStringList>("colours");
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QStringList>("titles");
        // Options are deduplicated by bizvalue, keeping the first text: 红 stays and 大红 is dropped.
        // An empty bizvalue or a missing bizdesc drops the option. Titles name only dimensions
        // that have options, colour before size.
        QTest::newRow("first bizvalue kept") << QJsonArray{variant("1", "1", "1", option("红", "r")),
                                                           variant("2", "1", "1", option("大红", "r")),
                                                           variant("3", "1", "1", option("蓝", "b"))}
                                             << QStringList{"红", "蓝"} << QStringList{} << QStringList{"颜色"};
        QTest::newRow("empty value skipped") << QJsonArray{variant("1", "1", "1", option("无", "")),
                                                           variant("2", "1", "1", option("蓝", "b"))}
                                             << QStringList{"蓝"} << QStringList{} << QStringList{"颜色"};
        QTest::newRow("option without text skipped")
            << QJsonArray{variant("1", "1", "1", QJsonObject{{"bizvalue", "r"}}, option("小", "S"))}
            << QStringList{} << QStringList{"小"} << QStringList{"尺寸"};
        QTest::newRow("rows in dimension order") << kTwoColours << QStringList{"红色", "蓝色"}
                                                 << QStringList{"大", "小"} << QStringList{"颜色", "尺寸"};
        QTest::newRow("no variants") << QJsonArray{} << QStringList{} << QStringList{} << QStringList{};
    }

    void optionListBuilding()
    {
        QFETCH(QJsonArray, details);
        QFETCH(QStringList, colours);
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, titles);
        QList<KVTSecondProductModel> variants;
        for (const QJsonValue &d : details)
            variants << model(d.toObject());
        const auto lists = KVTGoodsDetailsViewController::buildOptionLists(variants);
        QStringList shownColours, shownSizes;
        for (const auto &o : lists.color)
            shownColours << o.bizdesc;
        for (const auto &o : lists.size)
            shownSizes << o.bizdesc;
        QCOMPARE(shownColours, colours);
        QCOMPARE(shownSizes, sizes);
        QCOMPARE(lists.titles, titles);
    }

    void optionRowGeometry_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("lastButton");
        // Height is 40 with no options and 33 more for each line of buttons, with buttons 23 high.
        // Colours are 75 wide and four to a line, so the fourth sits at 15 + 3*(75+15) = 285 and
        // the fifth wraps to y 73. Sizes are 165 wide and two to a line. 规格 buttons are 105 wide
        // and three to a line, the third at 15 + 2*(105+15) = 255.
        QTest::newRow("five colours") << "颜色" << 5 << 106 << QRect(15, 73, 75, 23);
        QTest::newRow("four colours") << "颜色" << 4 << 73 << QRect(285, 40, 75, 23);
        QTest::newRow("three sizes") << "尺寸" << 3 << 106 << QRect(15, 73, 165, 23);
        QTest::newRow("three standards") << "规格" << 3 << 73 << QRect(255, 40, 105, 23);
        // With no options, value(-1) gives an empty rect.
        QTest::newRow("no options") << "图案" << 0 << 40 << QRect();
    }

    void optionRowGeometry()
    {
        QFETCH(QString, category);
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(QRect, lastButton);
        // Buttons per line depend only on the category title.
        const int perRow = KVTGoodsDetailsTableViewCell::buttonsPerRow(category);
        QCOMPARE(KVTGoodsDetailsTableViewCell::rowHeight(count, perRow), height);
        const auto rects = KVTGoodsDetailsTableViewCell::buttonRects(count, perRow, 375);
        QCOMPARE(rects.value(count - 1), lastButton);
    }

    void totalRowText()
    {
        // 360 is the total that three units at 120 points would give.
        const StyledText text = KVTGoodsDetailsTableViewCell::totalText(360);
        QCOMPARE(text.toPlainText(), QStringLiteral("使用积分总计： 360 积分"));
        // The unit is smaller, and the number onwards is orange.
        QCOMPARE(text.runs().last().text, QStringLiteral("积分"));
        QCOMPARE(text.runs().last().pixelSize, 12);
        QCOMPARE(text.runs().first().text, QStringLiteral("使用积分总计："));
        // The leading label run carries no colour of its own.
        QVERIFY(!text.runs().first().color.isValid());
        // Empty points give empty text rather than a bare unit.
        QCOMPARE(KVTCycGoodsDetailsTableViewCell::pointsText(QString()).toPlainText(), QString());
    }

    void pointsTotal_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("points");
        QTest::addColumn<qint64>("total");
        // The total is number times points in 64 bits. 3 × 1000000000 = 3000000000 already exceeds
        // 32 bits. 2 × qint64 max is clamped to qint64 max, and points that do not parse give 0.
        QTest::newRow("plain") << 3 << "120" << qint64(360);
        QTest::newRow("past 32 bits") << 3 << "1000000000" << qint64(3000000000LL);
        QTest::newRow("points past 32 bits") << 2 << "10000000000" << qint64(20000000000LL);
        QTest::newRow("saturates") << 2 << "9223372036854775807" << std::numeric_limits<qint64>::max();
        QTest::newRow("unreadable") << 2 << "abc" << qint64(0);
    }

    void pointsTotal()
    {
        QFETCH(int, number);
        QFETCH(QString, points);
        QFETCH(qint64, total);
        QCOMPARE(KVTGoodsDetailsViewController::pointsTotal(number, points), total);
        // A positive total must appear in the row's text with every digit.
        if (total > 0)
            QVERIFY(KVTGoodsDetailsTableViewCell::totalText(total).toPlainText().contains(QString::number(total)));
    }

    void stockAndButtonState_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QJsonObject>("variantAnswer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("points");
        // The button is enabled only when the product is exchangeable and the variant has stock.
        // The stock label follows leftNum alone. A refused variant disables the button, shows 无货
        // with no points and toasts the refusal message.
        QTest::newRow("exchangeable, in stock")
            << "5" << QJsonObject{{"errorCode", 0}, {"data", variant("d1", "100", "3", {})}} << true << "有货"
            << "100 积分";
        QTest::newRow("stock 0 even when exchangeable")
            << "5" << QJsonObject{{"errorCode", 0}, {"data", variant("d1", "100", "0", {})}} << false << "无货"
            << "100 积分";
        QTest::newRow("not exchangeable")
            << "3" << QJsonObject{{"errorCode", 0}, {"data", variant("d1", "100", "3", {})}} << false << "有货"
            << "100 积分";
        QTest::newRow("variant refused")
            << "5" << QJsonObject{{"errorCode", 9}, {"errorMessage", "没有此规格"}} << false << "无货" << "";
    }

    void stockAndButtonState()
    {
        QFETCH(QString, status);
        QFETCH(QJsonObject, variantAnswer);
        QFETCH(bool, enabled);
        QFETCH(QString, stock);
        QFETCH(QString, points);
        GuiFixture f;
        m_service.enqueueEnvelope("productInfo", product(kTwoColours, status));
        // A plain JSON answer rather than an envelope, so the refused row can carry its own
        // errorCode and message.
        m_service.enqueue("productDetailInfo", FakeService::Answer::json(variantAnswer));
        auto *page = new KVTGoodsDetailsViewController;
        page->setProductModel(KVTProductModel::reference("p1"));
        f.topScreen()->navigationController()->pushViewController(page, false);
        QVERIFY(m_service.waitForRequest("productDetailInfo"));
        QVERIFY(GuiFixture::waitFor([page] { return !page->isVariantRequestOut(); }));
        QCOMPARE(page->buyGoodsButton()->isEnabled(), enabled);
        QCOMPARE(page->productCell()->storagelabel->text(), stock);
        QCOMPARE(page->productCell()->pointLabel->text(), points);
        if (variantAnswer.value("errorCode").toInt() != 0)
            QCOMPARE(toastOn(page), QStringLiteral("没有此规格"));
    }

    void stepperBounds_data()
    {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("minusImage");
        QTest::addColumn<QString>("plusImage");
        const int minus = KVTCycGoodsDetailsTableViewCell::kMinusTag;
        const int plus = KVTCycGoodsDetailsTableViewCell::kPlusTag;
        // The quantity starts at 1. Minus stops at 1 and plus stops at the variant's stock: three
        // taps with stock 2 give 2. Per the rows, minus shows mall@2_03 when it cannot go lower
        // and mall@2_07 when it can; plus shows mall@2_09 when it can rise and mall@2_05 when it
        // cannot.
        QTest::newRow("minus at 1 stays") << "5" << QList<int>{minus} << 1 << "mall@2_03" << "mall@2_09";
        QTest::newRow("up to the stock") << "2" << QList<int>{plus, plus, plus} << 2 << "mall@2_07" << "mall@2_05";
        QTest::newRow("up and down") << "5" << QList<int>{plus, plus, minus} << 2 << "mall@2_07" << "mall@2_09";
        QTest::newRow("no stock") << "0" << QList<int>{plus} << 1 << "mall@2_03" << "mall@2_05";
    }

    void stepperBounds()
    {
        QFETCH(QString, stock);
        QFETCH(QList<int>, taps);
        QFETCH(int, number);
        QFETCH(QString, minusImage);
        QFETCH(QString, plusImage);
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", stock, {}));
        QVERIFY(page);
        KVTCycGoodsDetailsTableViewCell *cell = page->productCell();
        for (int tag : taps)
            GuiFixture::tap(tag == KVTCycGoodsDetailsTableViewCell::kMinusTag ? cell->minusButton : cell->addButton);
        QCOMPARE(page->number(), number);
        QCOMPARE(cell->numberLabel->text(), QString::number(number));
        QCOMPARE(cell->minusButton->property("imageName").toString(), minusImage);
        QCOMPARE(cell->addButton->property("imageName").toString(), plusImage);
    }

    void optionTapAsksForTheVariant_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("psize");
        // The request pairs the tapped option with the current choice in the other dimension.
        // Re-tapping the selected colour still asks again.
        QTest::newRow("another colour") << 0 << 1 << "blue" << "L";
        QTest::newRow("another size") << 1 << 1 << "red" << "S";
        QTest::newRow("the selected colour again") << 0 << 0 << "red" << "L";
    }

    void optionTapAsksForTheVariant()
    {
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(QString, color);
        QFETCH(QString, psize);
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", option("红色", "red")));
        QVERIFY(page);
        QListView *list = page->optionListView();
        const QModelIndex index = list->model()->index(row, 0);
        const QString category = index.data().toString();
        const QRect rowRect = list->visualRect(index);
        // Rebuilds the button layout for this row's two options and moves it to the row's
        // top-left, so the tap lands on the centre of the chosen button.
        const QRect target = KVTGoodsDetailsTableViewCell::buttonRects(
                                 2, KVTGoodsDetailsTableViewCell::buttonsPerRow(category), rowRect.width())
                                 .at(button)
                                 .translated(rowRect.topLeft());
        // Answers the tap's request so the page does not stay waiting.
        m_service.enqueueEnvelope("productDetailInfo", variant("dx", "1", "1", {}));
        GuiFixture::tap(list->viewport(), target.center());
        const auto request = m_service.waitForRequest("productDetailInfo");
        QVERIFY(request);
        // All four dimensions are sent, even those with no options, in this order.
        QCOMPARE(request->keys(), (QStringList{"access_token", "parentId", "colour", "psize", "pattern", "standard",
                                               "userId"}));
        QCOMPARE(request->value("colour"), color);
        QCOMPARE(request->value("psize"), psize);
        QCOMPARE(request->value("userId"), QStringLiteral("u1"));
    }

    void emptyDetailsKeepTheFullVariantForm()
    {
        GuiFixture f;
        // No variants and an empty variant answer. The first request must still name every
        // dimension, each with an empty value.
        auto *page = open(f, product({}), QJsonObject{});
        QVERIFY(page);
        const auto request = m_service.requestsFor("productDetailInfo").value(0);
        for (const QString &key : QStringList{"colour", "psize", "pattern", "standard"}) {
            QVERIFY2(request.has(key), qPrintable(key));
            QCOMPARE(request.value(key), QString());
        }
        QVERIFY(page->listArray().isEmpty());
    }

    void exchangeGates_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("isVerify");
        QTest::addColumn<int>("plusTaps");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("outcome");
        // An empty uid leads to login. Any isVerify other than "1", including none, leads to the
        // real-name alert. A quantity above the chosen variant's stock leads to a local toast.
        // Otherwise the exchange request goes out: code 0 opens the confirmation, code 2 the
        // purchase-limit notice, any other code a toast of errorMessage. -500 marks a transport
        // failure in this test.
        QTest::newRow("guest") << "" << "1" << 0 << "5" << 0 << "login";
        QTest::newRow("not verified") << "u1" << "0" << 0 << "5" << 0 << "alert";
        QTest::newRow("verification missing") << "u1" << "" << 0 << "5" << 0 << "alert";
        QTest::newRow("stock short") << "u1" << "1" << 2 << "2" << 0 << "stock";
        QTest::newRow("may exchange") << "u1" << "1" << 1 << "5" << 0 << "confirm";
        QTest::newRow("purchase limit") << "u1" << "1" << 0 << "5" << 2 << "limit";
        QTest::newRow("other refusal") << "u1" << "1" << 0 << "5" << 7 << "toast";
        QTest::newRow("transport failure") << "u1" << "1" << 0 << "5" << -500 << "network";
    }

    void exchangeGates()
    {
        QFETCH(QString, uid);
        QFETCH(QString, isVerify);
        QFETCH(int, plusTaps);
        QFETCH(QString, stock);
        QFETCH(int, code);
        QFETCH(QString, outcome);
        session(uid, isVerify);
        GuiFixture f;
        // A first variant with plenty in stock lets the quantity rise; the
        // second one (the tapped colour) brings the stock in question.
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "9", option("红色", "red")));
        QVERIFY(page);
        // Taps go against d1's stock of 9. For "stock short", two taps give 3, more than d2's
        // stock of 2. For "may exchange", one tap gives 2, which the confirmation receives as
        // numbers.
        for (int i = 0; i < plusTaps; ++i)
            page->changeNumber(KVTCycGoodsDetailsTableViewCell::kPlusTag);
        // Acts as a tap on the blue button, with its option parsed from the second variant.
        KVTIndexPathButton blue;
        blue.category = "颜色";
        blue.selectDict = model(kTwoColours.at(1).toObject()).color;
        m_service.enqueueEnvelope("productDetailInfo", variant("d2", "120", stock, option("蓝色", "blue")));
        page->selectOption(blue);
        QVERIFY(GuiFixture::waitFor([page] { return !page->isVariantRequestOut(); }));
        QCOMPARE(page->secondModel().productDetailId, QStringLiteral("d2"));

        if (code == -500)
            m_service.enqueue("promptlyExchange", FakeService::Answer::raw("oops", "text/plain", 500));
        else
            m_service.enqueue("promptlyExchange",
                              FakeService::Answer::json(QJsonObject{{"errorCode", code},
                                                                    {"errorMessage", "不能兑换"},
                                                                    {"data", QJsonObject{{"giftList", QJsonArray{}}}}}));
        int limitNotices = 0;
        // The limit notice is a replaceable static hook. It is swapped for a counter, and the
        // scope guard puts the original back however the case leaves.
        const auto previous = KVTGoodsDetailsViewController::showBuyLimitNotice;
        KVTGoodsDetailsViewController::showBuyLimitNotice = [&] { ++limitNotices; };
        auto restore = qScopeGuard([&] { KVTGoodsDetailsViewController::showBuyLimitNotice = previous; });

        NavigationContainer *nav = page->navigationController();
        const int stackBefore = int(nav->viewControllers().size());
        page->buyProducts();
        // Login, the alert and the stock check all stop before anything is sent.
        const bool asks = outcome != "login" && outcome != "alert" && outcome != "stock";
        if (asks) {
            const auto request = m_service.waitForRequest("promptlyExchange");
            QVERIFY(request);
            QCOMPARE(request->value("userId"), QStringLiteral("u1"));
            QCOMPARE(request->value("productDetailId"), QStringLiteral("d2"));
            QCOMPARE(request->value("num"), QString::number(page->number()));
        }
        GuiFixture::settle();

        if (outcome == "login") {
            Screen *presented = f.window()->topPresentedViewController();
            auto *loginNav = qobject_cast<NavigationContainer *>(presented);
            QVERIFY(loginNav);
            QCOMPARE(loginNav->topViewController()->property("fromMall").toBool(), true);
        } else if (outcome == "alert") {
            QVERIFY(page->alert());
            QCOMPARE(page->alert()->alertView()->title(), QStringLiteral("您没有实名认证，是否实名认证"));
            QCOMPARE(page->alert()->alertView()->buttonTitles(), (QStringList{"取消", "确定"}));
        } else if (outcome == "stock") {
            // The toast quotes the chosen variant's stock of 2.
            QCOMPARE(toastOn(page), QStringLiteral("您选择的商品库存不足，此商品当前库存为2！请重新选择！"));
        } else if (outcome == "confirm") {
            QVERIFY(GuiFixture::waitFor([&] { return nav->viewControllers().size() == stackBefore + 1; }));
            Screen *confirm = nav->topViewController();
            QVERIFY(confirm->hidesBottomBarWhenPushed());
            // The confirmation gets the whole answer, the option titles, the chosen variant, the
            // product and the quantity as properties.
            QCOMPARE(confirm->property("responseDic").toJsonObject().value("errorCode").toInt(), 0);
            QCOMPARE(confirm->property("listArray").toStringList(), (QStringList{"颜色", "尺寸"}));
            QCOMPARE(confirm->property("detailModel").value<KVTSecondProductModel>().productDetailId,
                     QStringLiteral("d2"));
            QCOMPARE(confirm->property("productModel").value<KVTProductDetailsModel>().productId,
                     QStringLiteral("p1"));
            QCOMPARE(confirm->property("numbers").toString(), QStringLiteral("2"));
        } else if (outcome == "limit") {
            QVERIFY(GuiFixture::waitFor([&] { return limitNotices == 1; }));
        } else if (outcome == "toast") {
            QVERIFY(GuiFixture::waitFor([&] { return toastOn(page) == QStringLiteral("不能兑换"); }));
        } else if (outcome == "network") {
            QVERIFY(GuiFixture::waitFor([&] { return toastOn(page) == QStringLiteral("呀！网络开小差了~"); }));
        }
        // Only a confirmation may add to the navigation stack.
        if (outcome != "confirm")
            QCOMPARE(int(nav->viewControllers().size()), stackBefore);
        if (!asks)
            QCOMPARE(m_service.requestCountOnceAnswered("promptlyExchange"), 0);
        QCOMPARE(limitNotices, outcome == "limit" ? 1 : 0);
    }

    void exchangeTappedTwiceAsksOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("confirmation") << 0;
        QTest::newRow("purchase limit") << 2;
    }

    void exchangeTappedTwiceAsksOnce()
    {
        QFETCH(int, code);
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "9", option("红色", "red")));
        QVERIFY(page);
        int limitNotices = 0;
        const auto previous = KVTGoodsDetailsViewController::showBuyLimitNotice;
        KVTGoodsDetailsViewController::showBuyLimitNotice = [&] { ++limitNotices; };
        auto restore = qScopeGuard([&] { KVTGoodsDetailsViewController::showBuyLimitNotice = previous; });
        // The first answer is held 300 ms, so the second tap lands while the request is out. A
        // second answer is queued too, so any second request would be answered and counted.
        m_service.enqueue("promptlyExchange",
                          FakeService::Answer::json(QJsonObject{{"errorCode", code},
                                                                {"data", QJsonObject{{"giftList", QJsonArray{}}}}})
                              .after(300));
        m_service.enqueueEnvelope("promptlyExchange", QJsonObject{{"giftList", QJsonArray{}}});
        NavigationContainer *nav = page->navigationController();
        const int stackBefore = int(nav->viewControllers().size());
        GuiFixture::tap(page->buyGoodsButton());
        GuiFixture::tap(page->buyGoodsButton());
        QVERIFY(m_service.waitForRequest("promptlyExchange"));
        if (code == 0)
            QVERIFY(GuiFixture::waitFor([&] { return int(nav->viewControllers().size()) == stackBefore + 1; }));
        else
            QVERIFY(GuiFixture::waitFor([&] { return limitNotices == 1; }));
        // 400 ms of event processing after the outcome, so a late second request would have shown
        // up.
        GuiFixture::waitForInEventLoop([] { return false; }, 400);
        QCOMPARE(m_service.requestCount("promptlyExchange"), 1);
        QCOMPARE(int(nav->viewControllers().size()), stackBefore + (code == 0 ? 1 : 0));
        QCOMPARE(limitNotices, code == 2 ? 1 : 0);
    }

    void realNameAlertAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("取消") << 0 << false;
        QTest::newRow("确定") << 1 << true;
    }

    void realNameAlertAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, pushed);
        session("u1", "0");
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", {}));
        QVERIFY(page);
        // Following needs real-name verification first, so an unverified user gets the alert.
        page->followWithinterest();
        QVERIFY(page->alert());
        NavigationContainer *nav = page->navigationController();
        // Button 0 is 取消 and stays put. Button 1 is 确定 and pushes a page whose from property is
        // PUSHBACK. Neither sends a favourite request.
        page->alert()->alertViewClickedButtonAtIndex(button);
        GuiFixture::settle();
        QCOMPARE(nav->topViewController() != page, pushed);
        if (pushed)
            QCOMPARE(nav->topViewController()->property("from").toString(), QStringLiteral("PUSHBACK"));
        QCOMPARE(m_service.requestCount("productFavorite"), 0);
    }

    void favouriteToggling_data()
    {
        QTest::addColumn<QString>("favorited");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shownAfter");
        // "true" shows 已关注, and a tap sends status 0. Anything else, even an empty value, shows 关注
        // and sends 1. A refusal keeps the label and toasts its message.
        QTest::newRow("add") << "false" << "关注" << "1" << 0 << "已关注";
        QTest::newRow("remove") << "true" << "已关注" << "0" << 0 << "关注";
        QTest::newRow("unknown state adds") << "" << "关注" << "1" << 0 << "已关注";
        QTest::newRow("refused") << "false" << "关注" << "1" << 5 << "关注";
    }

    void favouriteToggling()
    {
        QFETCH(QString, favorited);
        QFETCH(QString, shownBefore);
        QFETCH(QString, status);
        QFETCH(int, code);
        QFETCH(QString, shownAfter);
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", {}, {}, favorited));
        QVERIFY(page);
        QCOMPARE(page->favoriteLabel()->text(), shownBefore);
        m_service.enqueue("productFavorite", FakeService::Answer::json(QJsonObject{
                                                 {"errorCode", code}, {"errorMessage", "关注失败"}, {"data", ""}}));
        GuiFixture::tap(page->favoriteButton());
        const auto request = m_service.waitForRequest("productFavorite");
        QVERIFY(request);
        QCOMPARE(request->value("productDetailId"), QStringLiteral("d1"));
        QCOMPARE(request->value("status"), status);
        QVERIFY(GuiFixture::waitFor([&] {
            return code == 0 ? page->favoriteLabel()->text() == shownAfter : toastOn(page) == "关注失败";
        }));
        QCOMPARE(page->favoriteLabel()->text(), shownAfter);
    }

    // The login gate comes first; then nothing goes out without a variant id.
    void nothingWithoutAVariant_data()
    {
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<QString>("uid");
        QTest::newRow("guest's favourite") << false << "";
        QTest::newRow("guest's exchange") << true << "";
        QTest::newRow("member's favourite") << false << "u1";
        QTest::newRow("member's exchange") << true << "u1";
    }

    void nothingWithoutAVariant()
    {
        QFETCH(bool, exchange);
        QFETCH(QString, uid);
        session(uid, "1");
        GuiFixture f;
        auto *page = open(f, product(kTwoColours),
                          QJsonObject{{"points", "100"}, {"leftNum", "5"}, {"favorited", "false"}});
        QVERIFY(page);
        exchange ? page->buyProducts() : page->followWithinterest();
        GuiFixture::settle();
        auto *loginNav = qobject_cast<NavigationContainer *>(f.window()->topPresentedViewController());
        if (uid.isEmpty()) {
            // A guest gets the login page presented from the mall before any variant check.
            QVERIFY(loginNav && loginNav != f.window()->rootViewController());
            QCOMPARE(loginNav->topViewController()->property("fromMall").toBool(), true);
        } else {
            QCOMPARE(f.window()->topPresentedViewController(), f.window()->rootViewController());
            QCOMPARE(toastOn(page), QStringLiteral("商品信息不完整"));
        }
        // Waits for any answer in flight, so a request that did go out would be counted.
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(m_service.requestCount("promptlyExchange") + m_service.requestCount("productFavorite"), 0);
    }

    void latestVariantWins_data()
    {
        QTest::addColumn<bool>("exchangeWhileOut");
        QTest::newRow("answers out of order") << false;
        QTest::newRow("exchange waits for the variant") << true;
    }

    void latestVariantWins()
    {
        QFETCH(bool, exchangeWhileOut);
        session("u1", "1");
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", option("红色", "red")));
        QVERIFY(page);
        QCOMPARE(page->secondModel().productDetailId, QStringLiteral("d1"));
        KVTIndexPathButton blue, red;
        blue.category = red.category = "颜色";
        blue.selectDict = model(kTwoColours.at(1).toObject()).color;
        red.selectDict = model(kTwoColours.at(0).toObject()).color;
        // The first tap's answer comes last; the latest tap asks for another
        // variant than the one shown, so an exchange that does not wait goes
        // out with the wrong one.
        m_service.enqueue("productDetailInfo", FakeService::Answer::envelope(
                                                   variant("d1", "100", "5", option("红色", "red"))).after(1000));
        m_service.enqueue("productDetailInfo",
                          FakeService::Answer::envelope(variant("d2", "120", "2", option("蓝色", "blue"))).after(400));
        page->selectOption(red);
        QVERIFY(m_service.waitForRequest("productDetailInfo"));
        page->selectOption(blue);
        QVERIFY(m_service.waitForRequest("productDetailInfo"));
        if (exchangeWhileOut) {
            // An exchange started while blue is still out must wait for it and then send d2.
            m_service.enqueueEnvelope("promptlyExchange", QJsonObject{});
            page->buyProducts();
        }
        QVERIFY(GuiFixture::waitFor([page] { return !page->isVariantRequestOut(); }));
        // The stale answer has arrived too, and changed nothing.
        QVERIFY(m_service.waitForAnswers());
        QCOMPARE(m_service.pendingAnswers("productDetailInfo"), 0);
        // The stale red answer left the shown variant and its points at blue's d2.
        QCOMPARE(page->secondModel().productDetailId, QStringLiteral("d2"));
        QCOMPARE(page->productCell()->pointLabel->text(), QStringLiteral("120 积分"));
        if (exchangeWhileOut) {
            const auto request = m_service.waitForRequest("promptlyExchange");
            QVERIFY(request);
            QCOMPARE(request->value("productDetailId"), QStringLiteral("d2"));
            // Exactly one exchange request, sent only after the variant settled.
            QCOMPARE(m_service.requestCountOnceAnswered("promptlyExchange"), 1);
        } else {
            QCOMPARE(m_service.requestCount("promptlyExchange"), 0);
        }
    }

    void secondPageTabsAndFlip_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("depict");
        QTest::addColumn<QUrl>("loaded");
        // Tab 3000 loads the description address and tab 3001 the parameters address. A
        // description address with a file or javascript scheme is not loaded, leaving webUrl
        // empty.
        QTest::newRow("description") << 3000 << "http://example.test/depict" << QUrl("http://example.test/depict");
        QTest::newRow("parameters") << 3001 << "http://example.test/depict" << QUrl("http://example.test/norm");
        QTest::newRow("no local files") << 3000 << "file:///etc/passwd" << QUrl();
        QTest::newRow("no scripts") << 3000 << "javascript:alert(1)" << QUrl();
    }

    void secondPageTabsAndFlip()
    {
        QFETCH(int, tag);
        QFETCH(QString, depict);
        QFETCH(QUrl, loaded);
        GuiFixture f;
        QJsonObject data = product(kTwoColours);
        data.insert("productDepictURL", depict);
        auto *page = open(f, data, variant("d1", "100", "5", {}));
        QVERIFY(page);
        // On the second page the tab header is moved into standView. Flipping back moves it into
        // the first page's list content.
        page->pageFlip()->flipTo(1, false);
        GuiFixture::settle();
        QCOMPARE(page->tabHeader()->parentWidget(), page->standView());
        GuiFixture::tap(page->tabButton(tag));
        QCOMPARE(page->webUrl(), loaded);
        // The tapped tab's label takes the selected colour.
        QCOMPARE(page->tabLabel(tag)->styleSheet(), QStringLiteral("color: rgb(28,181,242);"));
        page->pageFlip()->flipTo(0, false);
        GuiFixture::settle();
        QCOMPARE(page->tabHeader()->parentWidget()->parentWidget(), page->baseTableView()->widget());
    }

    void descriptionPageShowsThePageAsText()
    {
        // Markup is shown, its script is not run and nothing else is fetched.
        m_service.enqueue("depict", FakeService::Answer::raw(
                                        "<html><body><p>好物推荐</p><script>document.write('x')</script>"
                                        "<img src='http://127.0.0.1:1/pic.png'></body></html>",
                                        "text/html"));
        GuiFixture f;
        QJsonObject data = product(kTwoColours);
        data.insert("productDepictURL", m_service.urlForPath("depict"));
        auto *page = open(f, data, variant("d1", "100", "5", {}));
        QVERIFY(page);
        QVERIFY(m_service.waitForRequest("depict"));
        // The description is shown as text in the view named standWebView.
        auto *text = page->standView()->findChild<KVTContractTextView *>("standWebView");
        QVERIFY(text);
        QVERIFY(GuiFixture::waitFor([&] { return text->toPlainText().contains("好物推荐"); }));
        QVERIFY(!text->toPlainText().contains("document.write"));
    }

    // The page's address comes from the service, its size from anyone.
    void oversizedDescriptionPageIsNotShown()
    {
        // A 256 MiB streamed body. Resident memory is measured before and after, and may grow by
        // less than 48 MiB. The check is skipped when residentBytes reports 0.
        m_service.enqueue("depict", FakeService::Answer::streamed(qint64(256) * 1024 * 1024, "text/html"));
        GuiFixture f;
        QJsonObject data = product(kTwoColours);
        data.insert("productDepictURL", m_service.urlForPath("depict"));
        const qint64 before = residentBytes();
        auto *page = open(f, data, variant("d1", "100", "5", {}));
        QVERIFY(page);
        QVERIFY(m_service.waitForRequest("depict"));
        QVERIFY(m_service.waitForAnswers());
        if (before > 0)
            QVERIFY2(residentBytes() - before < 48 * 1024 * 1024, "the page was held whole");
        auto *text = page->standView()->findChild<KVTContractTextView *>("standWebView");
        QVERIFY(text);
        QVERIFY(text->toPlainText().isEmpty());
    }

    // A description made of pictures shows them, fitted to the page width;
    // only http(s) pictures are fetched, relative ones against the page.
    void descriptionPageShowsItsPictures()
    {
        // An 800x400 picture, served as 40x20 for small.png. Any other path is not answered by the
        // fallback.
        QImage wide(800, 400, QImage::Format_RGB32);
        wide.fill(QColor(90, 140, 200));
        m_service.setFallback([wide](const FakeService::Request &r) -> std::optional<FakeService::Answer> {
            if (r.path.endsWith(".png"))
                return FakeService::Answer::png(r.path.endsWith("small.png") ? wide.scaled(40, 20) : wide);
            return std::nullopt;
        });
        // Clears the fallback however the case ends, so later cases do not get pictures from it.
        auto clearFallback = qScopeGuard([this] { m_service.setFallback({}); });
        m_service.enqueue("depict", FakeService::Answer::raw(
                                        "<html><body><p>好物推荐</p><img src='" + (m_service.baseUrl() + "/wide.png").toUtf8()
                                            + "'><img src='small.png'><img src='file:///etc/hostname'></body></html>",
                                        "text/html"));
        GuiFixture f;
        QJsonObject data = product(kTwoColours);
        data.insert("productDepictURL", m_service.urlForPath("depict"));
        auto *page = open(f, data, variant("d1", "100", "5", {}));
        QVERIFY(page);
        auto *text = page->standView()->findChild<KVTContractTextView *>("standWebView");
        QVERIFY(text);
        // The absolute and the relative picture show. The file picture is not fetched.
        QVERIFY(GuiFixture::waitFor([&] { return text->picturesShown() == 2; }));
        const QImage fitted = text->document()->resource(QTextDocument::ImageResource, QUrl(m_service.baseUrl() + "/wide.png")).value<QImage>();
        // The page width is the viewport less a margin on each side. The wide picture must fit
        // within 40 px under it and keep its 2:1 shape, height half the width within 1 px.
        const int pageWidth = text->viewport()->width() - 2 * int(text->document()->documentMargin());
        QVERIFY(fitted.width() <= pageWidth);
        QVERIFY(fitted.width() > pageWidth - 40);
        QVERIFY(qAbs(fitted.height() - fitted.width() / 2) <= 1);
        const QImage small = text->document()->resource(QTextDocument::ImageResource, QUrl("small.png")).value<QImage>();
        // A picture narrower than the page keeps its own size rather than being stretched.
        QCOMPARE(small.size(), QSize(40, 20));
        // The laid-out page is as tall as its pictures.
        QVERIFY(text->document()->size().height() > pageWidth / 2 + 20);
        // The picture is fetched once, even though both layout and display use it.
        QCOMPARE(m_service.requestCount("wide.png"), 1);
    }

    void pullingPastTheEndTurnsToTheSecondPage()
    {
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", {}));
        QVERIFY(page);
        QScrollArea *list = page->baseTableView();
        // Starts at the bottom, so each wheel notch pushes past the end. Up to four downward
        // notches are sent, stopping once the page flips.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QWidget *viewport = list->viewport();
        const QPoint at = viewport->rect().center();
        for (int i = 0; i < 4 && page->pageFlip()->currentPage() == 0; ++i) {
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
        }
        QCOMPARE(page->pageFlip()->currentPage(), 1);
        QVERIFY(GuiFixture::waitFor([page] { return page->tabHeader()->parentWidget() == page->standView(); }));
    }

    void serviceTextsArePlain()
    {
        GuiFixture f;
        auto *page = open(f, product(kTwoColours), variant("d1", "100", "5", {}));
        QVERIFY(page);
        QCOMPARE(page->productCell()->titleLabel->textFormat(), Qt::PlainText);
        // The name's markup is shown as text, not applied.
        QCOMPARE(page->productCell()->titleLabel->text(), QStringLiteral("<b>蓝牙耳机</b>"));
    }

    void screenshot()
    {
        // Pictures come from the fake service like any product picture.
        QImage picture(375, 300, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 200));
        QPainter(&picture).fillRect(120, 80, 135, 140, QColor(250, 250, 250));
        m_service.setFallback([picture](const FakeService::Request &r) -> std::optional<FakeService::Answer> {
            if (r.path.endsWith(".png"))
                return FakeService::Answer::png(picture);
            return std::nullopt;
        });
        auto clearFallback = qScopeGuard([this] { m_service.setFallback({}); });
        const QJsonArray pictures{QJsonObject{{"picUrl", m_service.baseUrl() + "/detail-a.png"}},
                                  QJsonObject{{"picUrl", m_service.baseUrl() + "/detail-b.png"}}};
        // Five colours, so the colour row wraps to a second line of buttons.
        QJsonArray details = kTwoColours;
        details.append(variant("d3", "150", "4", option("白色", "white")));
        details.append(variant("d4", "150", "4", option("黑色", "black")));
        details.append(variant("d5", "150", "4", option("金色", "gold")));
        GuiFixture f;
        QJsonObject answer = variant("d1", "100", "5", option("红色", "red"), option("大", "L"), "true");
        answer.insert("picsList", pictures);
        auto *page = open(f, product(details, "5", pictures), answer);
        QVERIFY(page);
        page->changeNumber(KVTCycGoodsDetailsTableViewCell::kPlusTag);
        KVTCycGoodsDetailsTableViewCell *cell = page->productCell();
        QCOMPARE(page->number(), 2);
        QCOMPARE(cell->numberLabel->text(), QStringLiteral("2"));
        // The service's picture shows in the carousel, not the placeholder:
        // its blue around the white square.
        PictureCarousel *carousel = cell->cycleScrollView;
        QCOMPARE(carousel->count(), 2);
        // Samples pixel (10,10), scaled by the device pixel ratio, and accepts the picture's blue
        // within 3 per channel. The placeholder does not match it.
        auto showsPicture = [carousel] {
            const QImage shot = carousel->grab().toImage();
            const QColor corner = shot.pixelColor(QPoint(10, 10) * shot.devicePixelRatio());
            return qAbs(corner.red() - 90) <= 3 && qAbs(corner.green() - 140) <= 3 && qAbs(corner.blue() - 200) <= 3;
        };
        QVERIFY(GuiFixture::waitFor(showsPicture));
        QCOMPARE(page->productCell()->pointLabel->text(), QStringLiteral("100 积分"));
        PhoneShots::shoot(f.window(), QStringLiteral("goods_details"));
        PhoneShots::check(f.window());
    }

    // The product's pictures show whole on every phone, as goods pictures
    // do everywhere: every edge of one that is not square, its circle round.
    void carouselShowsTheWholePicture_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        // 4:3 pictures at three screen widths and a square one. The carousel spans the screen
        // width.
        QTest::newRow("4:3 at 320") << QSize(320, 568) << QSize(400, 300);
        QTest::newRow("4:3 at 375") << QSize(375, 667) << QSize(400, 300);
        QTest::newRow("4:3 at 414") << QSize(414, 736) << QSize(400, 300);
        QTest::newRow("square at 375") << QSize(375, 667) << QSize(400, 400);
    }

    void carouselShowsTheWholePicture()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        // The screen size is global, so it is saved here and restored by the guard below.
        const QSize before = MainScreen::size();
        MainScreen::setSize(screen);
        // Edge colours that differ from one another, so a cropped edge is reported by name.
        const QList<QColor> edges = CalibrationPicture::distinctEdges();
        m_service.setFallback([picture, edges](const FakeService::Request &r) -> std::optional<FakeService::Answer> {
            if (r.path.endsWith(".png"))
                return FakeService::Answer::png(CalibrationPicture::make(picture, edges));
            return std::nullopt;
        });
        auto restore = qScopeGuard([&] {
            m_service.setFallback({});
            MainScreen::setSize(before);
        });
        const QJsonArray pictures{QJsonObject{{"picUrl", m_service.baseUrl() + "/goods.png"}}};
        GuiFixture f;
        QJsonObject answer = variant("d1", "100", "5", option("红色", "red"));
        answer.insert("picsList", pictures);
        auto *page = open(f, product(kTwoColours, "5", pictures), answer);
        QVERIFY(page);
        PictureCarousel *carousel = page->productCell()->cycleScrollView;
        QCOMPARE(carousel->width(), screen.width());
        QImage shot;
        QVERIFY(GuiFixture::waitFor([&] {
            shot = carousel->grab().toImage();
            return CalibrationPicture::shows(shot, shot.rect());
        }));
        // No edge may be cut off, and the picture's disc must not be squashed.
        QCOMPARE(CalibrationPicture::missingEdges(shot, shot.rect(), edges), QStringList());
        const QRect disc = CalibrationPicture::disc(shot, shot.rect());
        QVERIFY2(CalibrationPicture::isRound(disc), qPrintable(QStringLiteral("%1 x %2").arg(disc.width()).arg(disc.height())));
    }
};

QTEST_MAIN(TestGoodsDetails)
#include "tst_goodsdetails.moc"
