#include "platform/Storyboard.h"

#include <QTest>

// Every pair that a screen, the tab shell, the script bridge or a login flow
// opens has its screen: no member ever meets a stand-in.
class TestStoryboardPairs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pairIsRegistered_data()
    {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        const QStringList pairs{
            // Tabs and the shell (an empty identifier is the initial screen).
            "Main/Main", "Home/", "Invest/", "Borrow/", "PointMarket/", "Service/",
            // Shell, launch and web pages.
            "Home/Web", "Login/Contract", "Gesture/GestureViewController",
            // Account.
            "Login/Login", "Login/RegisterAndActivate", "Login/ActivateStep2", "Login/SetPassword",
            "Login/FindPassword", "Login/FindPasswordStep2", "Login/ConfirmPassword", "Login/RealNameAuth",
            "Mine/changePassword", "Mine/gesture", "Mine/identifyName", "Mine/account",
            // Mall.
            "PointMarket/goodsDetails", "PointMarket/markManm", "PointMarket/limitalert", "PointMarket/goodsCategorys",
            "PointMarket/goodsList", "PointMarket/searchGoods", "PointMarket/highQuality",
            "PointMarket/timeLimitRush", "Home/SuperSale", "Mine/orders", "Mine/Wuliu", "Mine/convertRecord",
            "Mine/care", "Mine/canConvertGoods", "ManageAddress/ManageAddress", "ManageAddress/AddAddress",
            "ManageAddress/ChooseAddress", "ManageAddress/SelectProvince", "ManageAddress/SelectCity",
            // Member centre and content.
            "Mine/mine", "Mine/grades", "Mine/gradesDetail", "Mine/activityList", "Mine/vip", "Mine/allTicket",
            "Mine/addOrder", "Home/GiftPacket", "NewsCenter/NewSCenter", "PointMarket/news",
            "PointMarket/MessageTable", "PointMarket/messageDetail", "More/more", "More/help",
            "More/DetialQAController", "More/feedback", "More/invite", "More/aboutus",
        };
        for (const QString &pair : pairs) {
            const QStringList parts = pair.split('/');
            QTest::newRow(qPrintable(pair)) << parts.at(0) << parts.at(1);
        }
    }

    void pairIsRegistered()
    {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        // Pairs served by a module loaded on first use count too.
        QVERIFY(Storyboard::registeredPairs().contains(storyboard + '/' + identifier));
    }
};

QTEST_GUILESS_MAIN(TestStoryboardPairs)
#include "tst_storyboardpairs.moc"
