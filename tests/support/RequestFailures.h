#pragma once

#include "FakeService.h"

#include <QString>

class PullToRefreshHeader;
class Screen;

// The two ways a request fails, as the screens' tests make them: the
// service refuses with a message, or the transport fails (HTTP 500).
class RequestFailures
{
public:
    // The columns "body" (QByteArray), "status" (int) and "toast" (QString)
    // with the rows "refused" (errorCode and message; the toast is the
    // message) and "transport" (the toast is transportToast).
    static void addRows(int errorCode, const QString &message,
                        const QString &transportToast = QStringLiteral("呀！网络开小差了~"));
    // A transport failure or a refusal carrying message.
    static FakeService::Answer answer(bool transport, const QString &message);
    // Queues that failure for path, pulls header down and waits for toast on
    // screen; true when it showed.
    static bool pullShowsToast(FakeService &service, const QString &path, PullToRefreshHeader *header, Screen *screen,
                               bool transport, const QString &toast);
};
