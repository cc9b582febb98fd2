#include "platform/RequestDeadline.h"

#include <QNetworkReply>
#include <QTimer>

namespace {
const char *const kPassed = "kvtDeadlinePassed";
}

void RequestDeadline::arm(QNetworkReply *reply, int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // Owned by the reply, so it dies with it and never fires on a gone one.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        if (reply->isFinished())
            return;
        reply->setProperty(kPassed, true);
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    timer->start(milliseconds);
}

bool RequestDeadline::passed(const QNetworkReply *reply)
{
    return reply->property(kPassed).toBool();
}
