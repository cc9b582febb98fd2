// Paged list benchmark: what one load-more of the news centre costs on the
// main thread as its list grows. The news centre is opened as the app opens
// it, and its first list asks a local service for page after page, as its
// footer asks when the member reaches the end: 30 items first, then 20 a
// page, the service paging by what is asked (so items 21 to 30 come again
// and are dropped). Each page's figure is the main thread's CPU time from
// the footer's load-more until the page's rows are in the list and the list
// has painted them: the request, the answer read through the mapper, the
// listed items dropped, the rows appended, fitted and shaped by the news
// row, the paint. The service runs on a thread of its own, so its work is
// not counted. Pages of the first tenth of the growth (a list just opened,
// in one window) and of the last (a list grown to nine tenths, in another)
// are loaded by turns; the figures are medians over each tenth, then over
// the rounds. A flat cost keeps the last ratio near 1.
//
// Usage: kvt-bench-pagedlist [ROWS=10000] [ROUNDS=5]
// QT_QPA_PLATFORM is honoured when set (offscreen otherwise).
#include "BenchSupport.h"
#include "FakeService.h"
#include "GuiFixture.h"
#include "content/news/KVTNewSCenterController.h"
#include "content/news/KVTNewsTableViewController.h"
#include "platform/AppFont.h"
#include "platform/LoadMoreFooter.h"
#include "platform/NavigationContainer.h"
#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Item n of the news, headline and summary of varied length as the service
// sends them, its thumbnail one of the four kinds the service has.
QJsonObject newsItem(const QString &origin, int n)
{
    static const QString kPhrases[] = {
        QStringLiteral("本期上架的商品覆盖家居、数码与出行，"),
        QStringLiteral("兑换所需积分较上期下调，"),
        QStringLiteral("会员可在活动期间享受额外折扣，"),
        QStringLiteral("详情请查看活动页面。"),
        QStringLiteral("Points mall update: new items every week, "),
    };
    QString resume = QStringLiteral("第%1期：").arg(n);
    for (int part = 0; part < 2 + n % 5; ++part)
        resume += kPhrases[(n + part) % 5];
    return QJsonObject{
        {QStringLiteral("newId"), QString::number(100000 + n)},
        {QStringLiteral("title"), QStringLiteral("积分商城新品上架第%1期：家居数码出行好物").arg(n)},
        {QStringLiteral("resume"), resume},
        {QStringLiteral("newsType"), QStringLiteral("平台公告")},
        {QStringLiteral("smaImageUrl"), origin + QStringLiteral("/images/news_%1.png").arg(1 + n % 4)},
        {QStringLiteral("url"), origin + QStringLiteral("/pages/news.html?id=%1").arg(n)},
        {QStringLiteral("createTime"), QStringLiteral("2026-12-01")},
    };
}

// A news service on a thread of its own: pages of the size asked for, as
// many as asked, and the thumbnails.
class NewsService
{
public:
    NewsService()
    {
        m_thread.start();
        m_anchor->moveToThread(&m_thread);
        const QByteArray png = FakeService::Answer::png(QColor(220, 80, 60), QSize(180, 180)).body;
        QMetaObject::invokeMethod(
            m_anchor,
            [this, png] {
                m_service = std::make_unique<FakeService>();
                m_service->setRecordLimit(0);
                const QString origin = m_service->baseUrl().section(QLatin1Char('/'), 0, 2);
                m_service->setFallback([origin, png](const FakeService::Request &request)
                                           -> std::optional<FakeService::Answer> {
                    if (request.path.startsWith(QLatin1String("/images/")))
                        return FakeService::Answer::raw(png, "image/png");
                    if (request.path != QLatin1String("newsList"))
                        return std::nullopt;
                    const int index = request.value(QStringLiteral("pageIndex")).toInt();
                    const int size = request.value(QStringLiteral("pageSize")).toInt();
                    QJsonArray page;
                    for (int n = (index - 1) * size + 1; n <= index * size; ++n)
                        page.append(newsItem(origin, n));
                    return FakeService::Answer::envelope(page);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~NewsService()
    {
        QMetaObject::invokeMethod(m_anchor, [this] { m_service.reset(); }, Qt::BlockingQueuedConnection);
        QObject::connect(&m_thread, &QThread::finished, m_anchor, &QObject::deleteLater);
        m_thread.quit();
        m_thread.wait();
    }
    void useAsServiceBase() const { m_service->useAsServiceBase(); }

private:
    QThread m_thread;
    QObject *m_anchor = new QObject;
    std::unique_ptr<FakeService> m_service;
};

// One news centre, opened as the app opens it, on the top of fixture's stack.
class NewsCentre
{
public:
    explicit NewsCentre(GuiFixture &fixture)
        : m_navigation(fixture.topScreen()->navigationController())
    {
        auto *centre = qobject_cast<KVTNewSCenterController *>(
            Storyboard::instantiate(QStringLiteral("NewsCenter"), QStringLiteral("NewSCenter")));
        centre->setTypeArray({KVTNewsTypeModel{QStringLiteral("1"), QStringLiteral("平台公告")}});
        m_navigation->pushViewController(centre, false);
        GuiFixture::settle();
        m_news = centre->newsLists().value(0);
        if (!m_news || !GuiFixture::waitForInEventLoop([&] { return rows() > 0; }, 10000))
            m_news = nullptr;
    }
    ~NewsCentre()
    {
        m_navigation->popViewControllerAnimated(false);
        GuiFixture::settle();
    }
    // The first page came.
    bool isOpen() const { return m_news; }
    int rows() const { return m_news && m_news->dataSource() ? m_news->dataSource()->rowCount() : 0; }

    // One load-more from the end of the list, as the member starts it there:
    // main-thread CPU milliseconds until its rows are painted; -1 when it
    // failed or brought no rows.
    double loadMore()
    {
        QTableView *table = m_news->tableView();
        PagedListController *list = m_news->list();
        table->scrollToBottom();
        GuiFixture::settle();
        const int before = rows();
        bool arrived = false;
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        QObject::connect(list, &PagedListController::pageArrived, &loop, [&] {
            arrived = true;
            loop.quit();
        });
        QObject::connect(list, &PagedListController::failed, &loop, &QEventLoop::quit);
        QObject::connect(list, &PagedListController::refused, &loop, &QEventLoop::quit);
        const qint64 start = threadCpuNs();
        m_news->loadMoreFooter()->beginLoading();
        loop.exec();
        table->viewport()->repaint();
        const qint64 end = threadCpuNs();
        return arrived && rows() > before ? (end - start) / 1e6 : -1;
    }

private:
    NavigationContainer *m_navigation;
    KVTNewsTableViewController *m_news = nullptr;
};

struct Round
{
    double early = 0;
    double late = 0;
    double ratio = 0;
    double growing = 0;
};

// One round: a news centre grown to nine tenths of rows (each load-more
// timed, for the mean), then a page added to a new centre's list and one
// to the grown list by turns until that reaches rows: pages of the first
// tenth and of the last, each pair a few milliseconds apart, so a change
// in the machine's load touches both alike.
std::optional<Round> measureRound(GuiFixture &small, GuiFixture &large, int rows)
{
    NewsCentre grown(large);
    if (!grown.isOpen())
        return std::nullopt;
    std::vector<double> growing;
    while (grown.rows() < rows - rows / 10) {
        growing.push_back(grown.loadMore());
        if (growing.back() < 0)
            return std::nullopt;
    }
    NewsCentre fresh(small);
    if (!fresh.isOpen())
        return std::nullopt;
    std::vector<double> early, late;
    for (int page = 0; grown.rows() < rows; ++page) {
        // Which goes first alternates, so neither always finds the caches warmer.
        const bool earlyFirst = page % 2 == 0;
        const double a = earlyFirst ? fresh.loadMore() : grown.loadMore();
        const double b = earlyFirst ? grown.loadMore() : fresh.loadMore();
        if (a < 0 || b < 0)
            return std::nullopt;
        early.push_back(earlyFirst ? a : b);
        late.push_back(earlyFirst ? b : a);
    }
    Round round;
    round.early = BenchSupport::median(early);
    round.late = BenchSupport::median(late);
    round.ratio = round.early > 0 ? round.late / round.early : 0;
    double sum = 0;
    for (double cost : growing)
        sum += cost;
    round.growing = sum / growing.size();
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir data;
    BenchSupport::prepareEnvironment(data);
    QApplication app(argc, argv);
    AppFont::install();
    const QStringList args = app.arguments();
    const int rows = args.value(1, QStringLiteral("10000")).toInt();
    const int rounds = args.value(2, QStringLiteral("5")).toInt();
    // Enough pages for a tenth of them to be a few.
    const int smallest = KVTNewsTableViewController::kFirstPageSize + 20 * KVTNewsTableViewController::kPageSize;
    if (rows < smallest || rounds < 1) {
        std::fprintf(stderr, "usage: kvt-bench-pagedlist [ROWS>=%d] [ROUNDS>=1]\n", smallest);
        return 2;
    }

    NewsService service;
    service.useAsServiceBase();
    // Two windows: the list grown and the list just opened, side by side.
    GuiFixture small;
    GuiFixture large;
    // Untimed: fonts, glyph caches, the thumbnails, the first connections.
    if (!measureRound(small, large, smallest)) {
        std::fprintf(stderr, "the news list did not grow: a page failed or brought no rows\n");
        return 1;
    }

    std::vector<double> early, late, ratios, growing;
    for (int r = 0; r < rounds; ++r) {
        const std::optional<Round> round = measureRound(small, large, rows);
        if (!round) {
            std::fprintf(stderr, "the news list did not grow: a page failed or brought no rows\n");
            return 1;
        }
        early.push_back(round->early);
        late.push_back(round->late);
        ratios.push_back(round->ratio);
        growing.push_back(round->growing);
        std::printf("round %d: %.3f ms a page in the first tenth, %.3f in the last, ratio %.2f; "
                    "%.3f a page on average while growing\n",
                    r + 1, round->early, round->late, round->ratio, round->growing);
        std::fflush(stdout);
    }
    std::printf("news centre load-more, list grown to %d rows, %d pages of 20 items in a tenth; median of %d rounds, "
                "main-thread CPU from the footer's load-more to the rows painted:\n",
                rows, rows / 10 / KVTNewsTableViewController::kPageSize, rounds);
    std::printf("  first tenth of the pages: %.3f ms a page\n", BenchSupport::median(early));
    std::printf("  last tenth of the pages:  %.3f ms a page\n", BenchSupport::median(late));
    std::printf("  last against first:       %.2f\n", BenchSupport::median(ratios));
    std::printf("  growing to nine tenths:   %.3f ms a page on average\n", BenchSupport::median(growing));
    return 0;
}
