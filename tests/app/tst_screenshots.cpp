#include "app/KVTTabBarController.h"
#include "GuiFixture.h"
#include "PhoneShots.h"
#include "ScreenChecks.h"
#include "SampleMember.h"
#include "SampleOpeners.h"
#include "SampleService.h"
#include "ToastRecorder.h"
#include "app/XSNewfeatController.h"
#include "mall/product/KVTGoodsDetailsViewController.h"
#include "platform/AppWindow.h"
#include "platform/ImageButton.h"
#include "platform/MainScreen.h"
#include "platform/NavigationBar.h"
#include "platform/PageFlip.h"
#include "platform/PagingScrollArea.h"
#include "platform/ProgressOverlay.h"
#include "platform/TabBar.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"
#include "ui/KVTContractTextView.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QScrollBar>
#include <QTest>

namespace {
bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// Pixels of shot within area (window points) drawn in colour, give or take
// what smoothing leaves of it.
int pixelsOf(const QImage &shot, const QRect &area, const QColor &colour)
{
    const qreal ratio = shot.devicePixelRatio();
    int count = 0;
    for (int y = int(area.top() * ratio); y < int((area.bottom() + 1) * ratio); ++y) {
        for (int x = int(area.left() * ratio); x < int((area.right() + 1) * ratio); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            count += std::abs(pixel.red() - colour.red()) <= 8 && std::abs(pixel.green() - colour.green()) <= 8
                    && std::abs(pixel.blue() - colour.blue()) <= 8
                ? 1
                : 0;
        }
    }
    return count;
}
} // namespace

// Renders what the member sees into PNG files under KVT_SCREENSHOT_DIR, so
// anyone can look at the app without running it: the tabs, the guide, and
// every registered screen with the content of the sample service, opened
// as its sample opener opens it, with the demo member logged in.
class TestScreenshots : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleService> m_sample;
    QElapsedTimer m_sinceRequest;

    // Nothing asked of the service for a moment and no progress overlay up.
    bool quiet(QWidget *window) const
    {
        for (const ProgressOverlay *overlay : window->findChildren<ProgressOverlay *>()) {
            if (overlay->isVisible())
                return false;
        }
        return m_sinceRequest.elapsed() > 300;
    }

    // Where the chevron of back's button is drawn in window: the dark
    // pixels inside the button.
    static QRect inkOf(QWidget *window, ImageButton *back)
    {
        const QImage shot = window->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect button(back->mapTo(window, QPoint(0, 0)), back->size());
        QRect ink;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            for (int x = button.left(); x <= button.right(); ++x) {
                if (isDark(shot.pixel(QPoint(x, y) * ratio)))
                    ink |= QRect(x, y, 1, 1);
            }
        }
        return ink;
    }

    // The chevron of a pushed screen's back button is drawn whole: both
    // strokes, clear of the button's edges, 5 points left of the button's
    // box; and it is the same chevron in the same place on every screen.
    void checkChevron(QWidget *window, ImageButton *back)
    {
        const QImage shot = window->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QRect button(back->mapTo(window, QPoint(0, 0)), back->size());
        const QRect ink = inkOf(window, back);
        QVERIFY2(!ink.isEmpty(), "no chevron drawn");
        // Whole: nothing touches the button's edges.
        QVERIFY2(ink.left() > button.left() && ink.right() < button.right(), qPrintable(QString("ink %1..%2 in button %3..%4")
                     .arg(ink.left()).arg(ink.right()).arg(button.left()).arg(button.right())));
        QVERIFY(ink.top() > button.top() && ink.bottom() < button.bottom());
        // The image's size: about 12 by 20 points with the stroke.
        QVERIFY2(ink.width() >= 8 && ink.height() >= 16, qPrintable(QString("ink %1x%2").arg(ink.width()).arg(ink.height())));
        // The inset moves it 5 points left of the button's own box.
        const int box = button.left() + back->contentsMargins().left();
        QVERIFY2(ink.left() < box, qPrintable(QString("ink starts at %1, box at %2").arg(ink.left()).arg(box)));
        // Both strokes: ink at the tip (left, middle) and at both ends (right, top and bottom).
        auto inkIn = [&](int x0, int x1, int y0, int y1) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (isDark(shot.pixel(QPoint(x, y) * ratio)))
                        return true;
            return false;
        };
        const int midY = ink.center().y();
        QVERIFY(inkIn(ink.left(), ink.left() + 2, midY - 2, midY + 2));
        QVERIFY(inkIn(ink.right() - 2, ink.right(), ink.top(), ink.top() + 3));
        QVERIFY(inkIn(ink.right() - 2, ink.right(), ink.bottom() - 3, ink.bottom()));
        QVERIFY(!inkIn(ink.right() - 2, ink.right(), midY - 1, midY + 1));
        // One chevron, one place: as large, as sharp and where a plain
        // pushed screen draws it.
        QCOMPARE(ink, m_plainChevron);
    }

    // The chevron of a plain pushed screen (a placeholder), the one every
    // back button draws.
    QRect m_plainChevron;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!GuiFixture::screenshotDir().isEmpty());
        m_sample = std::make_unique<SampleService>();
        QVERIFY(m_sample->isListening());
        m_sample->service().useAsServiceBase();
        m_sinceRequest.start();

        AppWindow window;
        SampleOpeners::Stage stage;
        stage.screen = Storyboard::instantiate(QStringLiteral("Nowhere"), QStringLiteral("notBuiltYet"));
        SampleOpeners::open(QStringLiteral("Nowhere/notBuiltYet"), stage, true);
        window.setRootViewController(stage.root);
        window.makeKeyAndVisible();
        GuiFixture::settle();
        auto *back = window.findChild<ImageButton *>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        m_plainChevron = inkOf(&window, back);
        QVERIFY(!m_plainChevron.isEmpty());
        connect(&m_sample->service(), &FakeService::requestReceived, this, [this] { m_sinceRequest.restart(); });
    }

    void tabs()
    {
        // Not the shared fixture: that puts a stand-in in place of the
        // borrow tab's web view, and here the real page is wanted.
        AppWindow window;
        window.setRootViewController(Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Main")));
        window.makeKeyAndVisible();
        auto *shell = qobject_cast<KVTTabBarController *>(window.rootViewController());
        QVERIFY(shell);
        for (int i = 0; i < KVTTabBarController::tabs().size(); ++i) {
            shell->setSelectedIndex(i);
            // The tab's own page shows, drawn, once its first requests are answered.
            QElapsedTimer shown;
            shown.start();
            GuiFixture::waitForInEventLoop([&] {
                return shown.elapsed() >= 300 && quiet(&window)
                    && ScreenChecks::contentShare(window.grab().toImage()) > ScreenChecks::kContentShare;
            }, 10000);
            PhoneShots::shoot(&window, QString("tab-%1").arg(i));
            QCOMPARE(shell->tabBar()->currentIndex(), i);
            Screen *page = shell->selectedViewController();
            QVERIFY(page && page->isViewLoaded() && page->view()->isVisible());
            PhoneShots::check(&window);
            // The bar draws this tab, and only this one, as the selected one.
            TabBar *bar = shell->tabBar();
            const QImage shot = window.grab().toImage();
            for (int item = 0; item < bar->count(); ++item) {
                const QRect area(bar->mapTo(&window, bar->itemRect(item).topLeft()), bar->itemRect(item).size());
                const int selectedInk = pixelsOf(shot, area, bar->item(item).selectedTitleColor);
                QVERIFY2((selectedInk > 0) == (item == i),
                         qPrintable(QString("tab %1 shown, item %2 has %3 pixels of the selected colour")
                                        .arg(i).arg(item).arg(selectedInk)));
            }
        }
    }

    void guide()
    {
        AppWindow window;
        auto *guide = new XSNewfeatController;
        window.setRootViewController(guide);
        window.makeKeyAndVisible();
        QImage previous;
        for (int page = 0; page < XSNewfeatController::kPageCount; ++page) {
            guide->collectionView()->setCurrentPage(page);
            PhoneShots::shoot(&window, QString("guide-%1").arg(page + 1));
            QCOMPARE(guide->collectionView()->currentPage(), page);
            PhoneShots::check(&window);
            // Each page shows its own picture.
            const QImage shot = window.grab().toImage();
            QVERIFY2(shot != previous, qPrintable(QString("page %1 looks like the one before").arg(page + 1)));
            previous = shot;
        }
    }

    void memberLogsIn()
    {
        AppWindow window;
        QVERIFY(SampleMember::logIn(window, QStringLiteral("13800138000")));
    }

    // Every registered screen, pushed as the app pushes it, with content:
    // its opener had what it asked for, nothing was refused, and every list
    // in sight holds rows.
    void screens_data()
    {
        QTest::addColumn<QString>("pair");
        for (const QString &pair : Storyboard::registeredPairs())
            QTest::newRow(qPrintable(pair)) << pair;
    }
    void screens()
    {
        QFETCH(QString, pair);
        const qsizetype slash = pair.indexOf(QLatin1Char('/'));
        AppWindow window;
        ToastRecorder toasts;
        SampleOpeners::clearRefusals();
        SampleOpeners::Stage stage;
        stage.screen = Storyboard::instantiate(pair.left(slash), pair.mid(slash + 1));
        SampleOpeners::open(pair, stage, true);
        window.setRootViewController(stage.root);
        window.makeKeyAndVisible();
        if (stage.whenShown)
            stage.whenShown();

        // The screen's first requests go out once it is shown; give them a
        // moment before calling the service quiet.
        QElapsedTimer shown;
        shown.start();
        double share = 0;
        GuiFixture::waitForInEventLoop([&] {
            if (shown.elapsed() < 300 || !quiet(&window))
                return false;
            share = ScreenChecks::contentShare(window.grab().toImage(), NavigationBar::kHeight);
            return share > ScreenChecks::kContentShare;
        }, 10000);
        qInfo("%s: %.1f%% drawn", qPrintable(pair), share * 100);
        QString name = pair;
        name.replace(QLatin1Char('/'), QLatin1Char('-'));
        PhoneShots::shoot(&window, QStringLiteral("screen-") + (name.endsWith('-') ? name + QStringLiteral("initial") : name));
        QVERIFY2(share > ScreenChecks::kContentShare, qPrintable(QString("looks empty: %1% of the page drawn").arg(share * 100, 0, 'f', 2)));
        QVERIFY2(SampleOpeners::refusals().isEmpty(),
                 qPrintable("the opener got nothing: " + SampleOpeners::refusals().join(", ")));
        QVERIFY2(toasts.texts().isEmpty(), qPrintable("toasts: " + toasts.texts().join(", ")));
        // The search shows its hot words; its results list fills on a search.
        static const QStringList emptyUntilAsked{QStringLiteral("PointMarket/searchGoods")};
        const QStringList empty = ScreenChecks::emptyLists(&window);
        QVERIFY2(empty.isEmpty() || emptyUntilAsked.contains(pair), qPrintable("empty lists: " + empty.join(", ")));

        // Phone lists: no desktop scroll bars anywhere.
        const QStringList bars = GuiFixture::visibleScrollBars(&window);
        QVERIFY2(bars.isEmpty(), qPrintable(bars.join(", ")));

        if (auto *back = window.findChild<ImageButton *>(QStringLiteral("backButton")); back && back->isVisible())
            checkChevron(&window, back);
    }

    // The product's second page: the description with its pictures and the
    // parameters table, as the sample service serves them.
    void productSecondPage_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("description") << 3000;
        QTest::newRow("parameters") << 3001;
    }
    void productSecondPage()
    {
        QFETCH(int, tag);
        AppWindow window;
        SampleOpeners::Stage stage;
        stage.screen = Storyboard::instantiate(QStringLiteral("PointMarket"), QStringLiteral("goodsDetails"));
        SampleOpeners::open(QStringLiteral("PointMarket/goodsDetails"), stage, true);
        auto *page = qobject_cast<KVTGoodsDetailsViewController *>(stage.screen);
        QVERIFY(page);
        window.setRootViewController(stage.root);
        window.makeKeyAndVisible();
        QVERIFY(GuiFixture::waitForInEventLoop([&] { return quiet(&window); }));
        page->pageFlip()->flipTo(1, false);
        page->selectTab(tag);
        auto *text = page->standView()->findChild<KVTContractTextView *>(QStringLiteral("standWebView"));
        QVERIFY(text);
        QVERIFY(GuiFixture::waitForInEventLoop([&] {
            return quiet(&window) && !text->toPlainText().isEmpty() && (tag != 3000 || text->picturesShown() > 0);
        }));
        PhoneShots::shoot(&window, tag == 3000 ? QStringLiteral("product-description") : QStringLiteral("product-parameters"));
    }

    // The back button of a pushed screen, including a placeholder, and of
    // the screens whose back does more than pop.
    void backChevron_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::newRow("product page") << "PointMarket/goodsDetails";
        QTest::newRow("placeholder") << "Nowhere/notBuiltYet";
        QTest::newRow("web page") << "Home/Web";
        QTest::newRow("real-name page") << "Login/RealNameAuth";
        QTest::newRow("login password check") << "Login/ConfirmPassword";
    }
    void backChevron()
    {
        QFETCH(QString, pair);
        const qsizetype slash = pair.indexOf(QLatin1Char('/'));
        AppWindow window;
        SampleOpeners::Stage stage;
        stage.screen = Storyboard::instantiate(pair.left(slash), pair.mid(slash + 1));
        SampleOpeners::open(pair, stage, true);
        window.setRootViewController(stage.root);
        window.makeKeyAndVisible();
        GuiFixture::settle();
        auto *back = window.findChild<ImageButton *>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        checkChevron(&window, back);
    }
};

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
