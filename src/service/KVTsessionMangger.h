#pragma once

#include "service/FormParameters.h"
#include "platform/RequestError.h"
#include "platform/AlertPanel.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The one road to the service: form-encoded POST, JSON-object answers, the
// access token on every request, and the central handling of HTTP 401/410
// (session over) that never reaches the caller.
class KVTsessionMangger : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(const QJsonObject &answer)>;
    using Failure = std::function<void(const RequestError &error)>;

    static KVTsessionMangger *sharedManger();

    // Posts parameters to the full url; "access_token" (the stored token,
    // else the guest token) goes first and a caller's own one wins. Exactly
    // one handler runs later on the main thread, or none on HTTP 401/410.
    // When context is given and destroyed before the answer, none runs.
    void POST(const QString &url, const FormParameters &parameters,
              Success successed, Failure failure, QObject *context = nullptr);

    // The session-end alert on screen (its one button ends the session);
    // a newer one replaces it.
    AlertPanel *alert() const { return m_alert; }

    // No bytes moving for this long ends a request in failure (30 s); so
    // does the settings' overall deadline (AppConfig::requestDeadlineMs).
    // Redirects are followed within the service's origin only.
    static int transferTimeout();
    static void setTransferTimeout(int milliseconds);

    // Runs after a 401/410 session end has made the login screen the
    // window root. The application delegate uses it to mark that no lock
    // screen is up.
    static std::function<void()> onSessionEnded;
    // Shows the login screen after a session end (as the window's root);
    // filled by the app, since the request road knows no screens.
    static std::function<void()> showLoginAfterSessionEnd;

private:
    explicit KVTsessionMangger(QObject *parent = nullptr);
    void finished(QNetworkReply *reply, const Success &successed, const Failure &failure,
                  bool hasContext, const QPointer<QObject> &context);
    void showSessionEndAlert(int httpStatus);
    static void endSession();

    QNetworkAccessManager *m_network = nullptr;
    QPointer<AlertPanel> m_alert;
};
