/*
 * Posts the logout for a uid and, on success, starts a token fetch with the session's device
 * token. Each outcome goes to one of the caller's handlers. A QPointer to the screen gates every
 * handler, so none runs once the screen is destroyed; the fetch itself starts regardless.
 */
#include "account/login/LogoutRequest.h"

#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"

#include <QPointer>

void LogoutRequest::post(const QString &uid, QObject *screen, Handlers handlers)
{
    QPointer<QObject> alive(screen);
    // run also skips empty handlers, so a caller may leave any of them unset.
    const auto run = [alive](const std::function<void()> &handler) {
        if (alive && handler)
            handler();
    };
    FormParameters form;
    form.add(QStringLiteral("uid"), uid);
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(QStringLiteral("logout")), form,
        [alive, run, handlers](const QJsonObject &answer) {
            if (KVTExtension::errorCode(answer) != 0) {
                // A refusal ends the flow here: no token fetch starts.
                if (alive && handlers.refused)
                    handlers.refused(KVTExtension::errorMessage(answer));
                return;
            }
            // loggedOut runs before device_token() is read as the argument for the fetch.
            run(handlers.loggedOut);
            KVTBaseMethod::fetchAccessToken(
                KVTUserModel::sharedUserModel()->device_token(), [run, handlers] { run(handlers.fetched); },
                [run, handlers] { run(handlers.fetchFailed); });
        },
        [run, handlers](const RequestError &) { run(handlers.failed); });
}
