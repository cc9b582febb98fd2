/*
 * Tests KVTBannerCell. Image URL lists go in through setBannerImageWithImgArray, and the test
 * checks the embedded banner view's URLs, auto-scrolling and geometry. It also checks that banner
 * taps reach the cell's delegate with their index. The test delegates are QObjects so the cell can
 * notice when one is destroyed.
 */
#include "GuiFixture.h"
#include "platform/PictureCarousel.h"
#include "ui/KVTBannerCell.h"

#include <QTest>

namespace {
// Records the taps; a QObject, so the cell can tell whether it still lives.
class Receiver : public QObject, public KVTBannerCellDelegate
{
public:
    // Records each tap's cell and index in arrival order.
    void KVTBannerCellDidClicked(KVTBannerCell *cell, qint64 index) override { taps << qMakePair(cell, index); }
    QList<QPair<KVTBannerCell *, qint64>> taps;
};

// Leaves the tap to the default: it answers nothing.
class Silent : public QObject, public KVTBannerCellDelegate
{
};

// Builds count distinct loopback URLs; for example, count 2 gives ".../0.png" and ".../1.png", and
// count 0 gives an empty list.
QStringList urls(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("http://127.0.0.1:1/%1.png").arg(i);
    return out;
}
} // namespace

class TestBannerCell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row lists successive calls to setBannerImageWithImgArray. Only the last list decides
    // the outcome, and it turns only when that list holds more than one URL.
    void autoScroll_data()
    {
        QTest::addColumn<QList<int>>("lists");
        QTest::addColumn<bool>("turns");
        QTest::newRow("several") << QList<int>{3} << true;
        QTest::newRow("one") << QList<int>{1} << false;
        QTest::newRow("one, then several: turns again") << QList<int>{1, 3} << true;
        QTest::newRow("several, then one: stays still") << QList<int>{3, 1} << false;
        QTest::newRow("none") << QList<int>{0} << false;
    }

    void autoScroll()
    {
        QFETCH(QList<int>, lists);
        QFETCH(bool, turns);
        KVTBannerCell cell;
        cell.resize(375, 145);
        cell.show();
        for (int count : lists)
            cell.setBannerImageWithImgArray(urls(count));
        // The banner view keeps only the most recent list.
        QCOMPARE(cell.bannerView()->imageUrls(), urls(lists.last()));
        QCOMPARE(cell.bannerView()->isAutoScrolling(), turns);
        // The banner view fills the whole cell.
        QCOMPARE(cell.bannerView()->geometry(), cell.rect());
    }

    void tapReachesTheDelegate()
    {
        KVTBannerCell cell;
        cell.resize(375, 145);
        cell.show();
        Receiver receiver;
        cell.setDelegate(&receiver);
        cell.setBannerImageWithImgArray(urls(3));
        // Index 2 is made current before the tap, so the delegate must receive 2.
        cell.bannerView()->setCurrentIndex(2);
        GuiFixture::tap(cell.bannerView());
        QCOMPARE(receiver.taps.size(), 1);
        QCOMPARE(receiver.taps.first().first, &cell);
        QCOMPARE(receiver.taps.first().second, qint64(2));

        // Indexes outside the list shown are not passed on.
        Q_EMIT cell.bannerView()->tapped(3);
        Q_EMIT cell.bannerView()->tapped(-1);
        QCOMPARE(receiver.taps.size(), 1);
    }

    // Three taps that must not crash: with no delegate, with a delegate that keeps the default
    // answer, and with a delegate that has been destroyed.
    void tapWithoutAnswerOrReceiver()
    {
        KVTBannerCell cell;
        cell.resize(375, 145);
        cell.show();
        cell.setBannerImageWithImgArray(urls(2));
        GuiFixture::tap(cell.bannerView()); // no delegate

        Silent silent;
        cell.setDelegate(&silent);
        GuiFixture::tap(cell.bannerView());

        auto gone = std::make_unique<Receiver>();
        cell.setDelegate(gone.get());
        gone.reset();
        // Once the Receiver is destroyed, the cell reports no delegate.
        QVERIFY(!cell.delegate());
        GuiFixture::tap(cell.bannerView());
    }
};

QTEST_MAIN(TestBannerCell)
#include "tst_bannercell.moc"
