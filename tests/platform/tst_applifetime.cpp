// The application's own long-lived objects must be gone before the
// application object closes down: a network manager deleted later, with a
// request on its way, has its worker thread deliver into the closed
// application and the process crashes at exit. Needs a main of its own, as
// the application object is what is under test.
#include "FakeService.h"
#include "mall/facade/KVTModelView.h"
#include "platform/AppLifetime.h"
#include "platform/RemoteImageLoader.h"
#include "service/KVTsessionMangger.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <cstdio>

namespace {
bool runOnce(int argc, char **argv, int round)
{
    QStringList late;
    QStringList alive;
    {
        QApplication app(argc, argv);
        auto watch = [&](QObject *object, const QString &name) {
            alive << name;
            QObject::connect(object, &QObject::destroyed, [&late, &alive, name] {
                alive.removeOne(name);
                if (!QCoreApplication::instance())
                    late << name;
            });
        };
        watch(KVTsessionMangger::sharedManger(), QStringLiteral("KVTsessionMangger"));
        watch(RemoteImageLoader::shared(), QStringLiteral("RemoteImageLoader"));
        auto *own = new QObject;
        AppLifetime::adopt(own);
        watch(own, QStringLiteral("adopted object"));

        // Requests still on their way when the application ends, as when a
        // test case ends before the service has answered.
        FakeService service;
        service.useAsServiceBase();
        service.enqueue(QStringLiteral("productInfo"), FakeService::Answer::envelope(QJsonObject()).after(2000));
        KVTModelView::getproductInfoWithId(QStringLiteral("1"), {}, {});
        service.enqueue(QStringLiteral("pic.png"), FakeService::Answer::png(Qt::red).after(2000));
        QLabel picture;
        RemoteImageLoader::setImage(&picture, service.urlForPath(QStringLiteral("pic.png")));
        if (!service.waitForRequest(QStringLiteral("productInfo"))) {
            std::fprintf(stderr, "FAIL: round %d: the request never arrived\n", round);
            return false;
        }
        service.waitForRequest(QStringLiteral("pic.png"), 1000);
    }
    bool ok = true;
    for (const QString &name : std::as_const(alive)) {
        std::fprintf(stderr, "FAIL: round %d: %s outlived the application\n", round, qPrintable(name));
        ok = false;
    }
    for (const QString &name : std::as_const(late)) {
        std::fprintf(stderr, "FAIL: round %d: %s was deleted after the application closed down\n", round,
                     qPrintable(name));
        ok = false;
    }
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    // A second application object in the same process gets the same care.
    bool ok = true;
    for (int round = 1; round <= 2; ++round)
        ok = runOnce(argc, argv, round) && ok;
    if (ok)
        std::fprintf(stderr, "PASS: application-lifetime objects go first\n");
    return ok ? 0 : 1;
}
