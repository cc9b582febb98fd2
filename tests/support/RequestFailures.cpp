/*
 * Makes the two request failures for the screens' tests, in two forms: rows for a data-driven
 * test, and a FakeService answer queued before a pull to refresh, after which the matching toast
 * is awaited.
 */
#include "RequestFailures.h"

#include "GuiFixture.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/Screen.h"
#include "platform/Toast.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

void RequestFailures::addRows(int errorCode, const QString &message, const QString &transportToast)
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    const QByteArray refusal =
        QJsonDocument(QJsonObject{{"errorCode", errorCode}, {"errorMessage", message}}).toJson(QJsonDocument::Compact);
    QTest::newRow("refused") << refusal << 200 << message;
    // The body "x" is not JSON; the 500 status alone makes the failure.
    QTest::newRow("transport") << QByteArray("x") << 500 << transportToast;
}

FakeService::Answer RequestFailures::answer(bool transport, const QString &message)
{
    if (transport)
        return FakeService::Answer::raw("down", "text/plain", 500);
    // A nonzero errorCode (1) in the envelope marks the refusal, and its message is the expected
    // toast.
    return FakeService::Answer::envelope(QJsonObject{}, 1, message);
}

bool RequestFailures::pullShowsToast(FakeService &service, const QString &path, PullToRefreshHeader *header,
                                     Screen *screen, bool transport, const QString &toast)
{
    // Queued before the pull so that the refresh's request is the one that gets this answer.
    service.enqueue(path, answer(transport, toast));
    header->beginRefreshing();
    // False when the toast text on the screen's view never equals toast within waitFor's limit.
    return GuiFixture::waitFor([&] { return Toast::currentText(screen->view()) == toast; });
}
