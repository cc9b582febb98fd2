/*
 * Sends form-encoded POSTs to the service and sorts each answer into at most one outcome for the
 * caller. POST puts an access token first in the form, arms a body-size watch and an overall
 * deadline, and passes the reply to finished. finished checks in a fixed order: session end
 * (401/410), a destroyed context, size and deadline aborts, redirects, timeouts, transport and
 * HTTP failures, then content type and JSON shape; only then does the success handler get the
 * object. A 401 or 410 opens the session-end alert instead, and its buttons call endSession, which
 * fetches a new token, clears the stored user and then calls the app's two hooks.
 */
#include "service/KVTsessionMangger.h"

#include "platform/AlertPanel.h"
#include "platform/AppLifetime.h"
#include "platform/BodyLimit.h"
#include "platform/LoadMoreFooter.h"
#include "platform/PagedListController.h"
#include "platform/PullToRefreshHeader.h"
#include "platform/RequestDeadline.h"
#include "platform/RowListModel.h"
#include "service/AppConfig.h"
#include "service/KVTBaseMethod.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
Q_LOGGING_CATEGORY(lcSession, "kvt.session")

int g_transferTimeout = 30000;

// Only the media type before any ';' is compared, trimmed and lower-cased, so "Application/JSON;
// charset=utf-8" becomes "application/json" and passes; an empty header gives an empty type and
// fails.
bool isJsonContentType(const QByteArray &header)
{
    // Parameters such as charset do not matter.
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/javascript"
        || type == "text/plain" || type == "text/html";
}

// The network error is always read from the reply, but the status is passed in, so callers can
// record 0 where no HTTP status applies.
RequestError makeError(RequestError::Kind kind, QNetworkReply *reply, int httpStatus, const QString &description)
{
    RequestError error;
    error.kind = kind;
    error.networkError = reply->error();
    error.httpStatus = httpStatus;
    error.description = description;
    return error;
}
} // namespace

namespace {
// Paged lists tell a refusal by this road's answer envelope.
void installRefusalReader()
{
    // This runs once at core-application startup, so paged lists read refusals through this reader
    // before any of their requests.
    PagedListController::setRefusalReader([](const QJsonObject &answer) -> std::optional<QString> {
        // An error code of 0 means the answer is not a refusal; any other code yields the answer's
        // own error message.
        if (KVTExtension::errorCode(answer) == 0)
            return std::nullopt;
        return KVTExtension::errorMessage(answer);
    });
}
Q_COREAPP_STARTUP_FUNCTION(installRefusalReader)
} // namespace

// Both hooks stay empty until the app fills them; endSession checks each one before calling it.
std::function<void()> KVTsessionMangger::onSessionEnded;
std::function<void()> KVTsessionMangger::showLoginAfterSessionEnd;

KVTsessionMangger::KVTsessionMangger(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The form carries the token, the password digest and the signature:
    // a redirect to another origin is refused, never followed.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

KVTsessionMangger *KVTsessionMangger::sharedManger()
{
    // Lives as long as the application object; everything runs on the main thread.
    static QPointer<KVTsessionMangger> instance;
    // The QPointer clears itself if the instance is destroyed, and a new one is then made on the
    // next call.
    if (!instance) {
        instance = new KVTsessionMangger;
        AppLifetime::adopt(instance);
    }
    return instance;
}

int KVTsessionMangger::transferTimeout()
{
    return g_transferTimeout;
}

void KVTsessionMangger::setTransferTimeout(int milliseconds)
{
    g_transferTimeout = milliseconds;
}

void KVTsessionMangger::POST(const QString &url, const FormParameters &parameters,
                             Success successed, Failure failure, QObject *context)
{
    // An empty stored token falls back to the guest token, so the form always carries an
    // access_token.
    const QString stored = KVTUserModel::sharedUserModel()->access_token();
    FormParameters form;
    form.set(QStringLiteral("access_token"), stored.isEmpty() ? AppConfig::shared().guestToken() : stored);
    // The caller's parameters are merged after the token, so a caller's own access_token replaces
    // the stored one.
    form.merge(parameters);

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // This is read at each POST, so a later setTransferTimeout affects only requests sent after
    // it.
    request.setTransferTimeout(g_transferTimeout);

    QNetworkReply *reply = m_network->post(request, form.toFormBody());
    BodyLimit::watch(reply, BodyLimit::kAnswerBytes);
    RequestDeadline::arm(reply, AppConfig::shared().requestDeadlineMs());
    // hasContext records whether a context was given at all, since a null guard alone cannot tell
    // "none given" from "given and destroyed".
    const bool hasContext = context != nullptr;
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, successed = std::move(successed), failure = std::move(failure), hasContext,
             guard = QPointer<QObject>(context)] {
                finished(reply, successed, failure, hasContext, guard);
            });
}

void KVTsessionMangger::finished(QNetworkReply *reply, const Success &successed, const Failure &failure,
                                 bool hasContext, const QPointer<QObject> &context)
{
    // deleteLater keeps the reply usable for the rest of this function; it is freed after control
    // returns to the event loop.
    reply->deleteLater();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status is 0 when no HTTP status arrived, for example on a connection failure.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;

    // The session is over: handled here, whoever asked.
    if (status == 401 || status == 410) {
        // This runs before the context check, so the alert shows even when the asking screen is
        // gone, and neither handler runs.
        showSessionEndAlert(status);
        return;
    }
    // A context was given and has been destroyed, so both handlers are skipped; the reply is still
    // deleted.
    if (hasContext && !context)
        return;

    auto fail = [&](const RequestError &error) {
        qCInfo(lcSession) << "request to" << reply->url().path() << "failed:" << error.kind << status;
        if (failure)
            failure(error);
    };

    const QNetworkReply::NetworkError networkError = reply->error();
    // The size and deadline checks come before the error-code checks because their aborts would
    // otherwise show only as a cancelled or failed transfer.
    if (BodyLimit::exceeded(reply)) {
        fail(makeError(RequestError::Transport, reply, status, QStringLiteral("The answer was too large.")));
        return;
    }
    if (RequestDeadline::passed(reply)) {
        fail(makeError(RequestError::Transport, reply, status, QStringLiteral("The answer took too long.")));
        return;
    }
    // Under the same-origin policy a redirect to another origin ends in InsecureRedirectError; the
    // status is recorded as 0 because the redirect's status is not an answer.
    if (networkError == QNetworkReply::InsecureRedirectError || networkError == QNetworkReply::TooManyRedirectsError) {
        qCWarning(lcSession) << "request to" << reply->url().path() << "redirected to another origin: not followed";
        fail(makeError(RequestError::Transport, reply, 0, reply->errorString()));
        return;
    }
    if (networkError == QNetworkReply::OperationCanceledError || networkError == QNetworkReply::TimeoutError) {
        // The size and deadline aborts are told above; this is the transfer timeout.
        fail(makeError(RequestError::Timeout, reply, status, QStringLiteral("The request timed out.")));
        return;
    }
    // No HTTP status and none of the errors above: the system's error string describes the
    // failure.
    if (status == 0) {
        fail(makeError(RequestError::Transport, reply, 0, reply->errorString()));
        return;
    }
    if (status < 200 || status > 299) {
        const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // Example: a 404 with reason "Not Found" gives "Request failed: not found (404)".
        fail(makeError(RequestError::HttpStatus, reply, status,
                       QStringLiteral("Request failed: %1 (%2)").arg(reason.toLower()).arg(status)));
        return;
    }
    // This is reached with a 2xx status but a network error still set on the reply.
    if (networkError != QNetworkReply::NoError) {
        fail(makeError(RequestError::Transport, reply, status, reply->errorString()));
        return;
    }

    const QByteArray contentType = reply->rawHeader("Content-Type");
    if (!isJsonContentType(contentType)) {
        fail(makeError(RequestError::ContentType, reply, status,
                       QStringLiteral("Request failed: unacceptable content-type: %1")
                           .arg(contentType.isEmpty() ? QStringLiteral("(none)") : QString::fromLatin1(contentType))));
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
    // The isNull check also rejects an empty body, which parses to a null document.
    if (parseError.error != QJsonParseError::NoError || document.isNull()) {
        fail(makeError(RequestError::InvalidJson, reply, status,
                       QStringLiteral("The answer could not be read: it is not valid JSON.")));
        return;
    }
    // Arrays and other top-level values fail here; only a JSON object reaches the success handler.
    if (!document.isObject()) {
        fail(makeError(RequestError::NotAnObject, reply, status,
                       QStringLiteral("The answer could not be read: it is not a JSON object.")));
        return;
    }
    if (successed)
        successed(document.object());
}

void KVTsessionMangger::showSessionEndAlert(int httpStatus)
{
    // 401 picks the expired-login text; any other status, which here can only be 410, picks the
    // signed-in-elsewhere text.
    const QString message = httpStatus == 401
        ? QStringLiteral("您的登录已过期，请重新登录！")
        : QStringLiteral("您的账户已在其他设备上登录，请核实后重新登录！");
    // One session-end alert at a time: the newer one stands for both.
    if (AlertPanel *old = m_alert)
        old->close();
    auto *panel = new AlertPanel(QStringLiteral("提示"), message, {QStringLiteral("确定")});
    m_alert = panel;
    // The one button, like the platform cancelling the alert, ends the session.
    connect(panel, &AlertPanel::buttonClicked, this, [] { endSession(); });
    connect(panel, &AlertPanel::cancelled, this, [] { endSession(); });
}

void KVTsessionMangger::endSession()
{
    const QString deviceToken = KVTUserModel::sharedUserModel()->device_token();
    // An empty device token is passed as no value, not as an empty string.
    KVTBaseMethod::fetchAccessToken(deviceToken.isEmpty() ? std::nullopt : std::optional<QString>(deviceToken), [] {
        // The fetch has stored the new token; the member is logged out.
        KVTUserModel *model = KVTUserModel::sharedUserModel();
        model->clearData();
        KVTUserModel::saveModel(model);

        // The login screen is shown before onSessionEnded runs, so that hook sees the login screen
        // already in place.
        if (showLoginAfterSessionEnd)
            showLoginAfterSessionEnd();

        if (onSessionEnded)
            onSessionEnded();
    });
}
