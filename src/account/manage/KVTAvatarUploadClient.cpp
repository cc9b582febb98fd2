/*
 * Crops a picture to its centre square, encodes it as JPEG on a white background, and posts it
 * with the member's id and token as a multipart form through a network manager of its own. upload
 * drops any earlier reply, switches the busy cursor on and keeps the new reply in m_reply.
 * finished clears that pointer when it still matches, switches the cursor off, and sorts the
 * answer into a transport, status, timeout, content-type or JSON failure, or hands the JSON object
 * to the success callback. setBusy pushes the override cursor at most once, so each push has
 * exactly one restore.
 */
#include "account/manage/KVTAvatarUploadClient.h"

#include "platform/BodyLimit.h"
#include "platform/RequestDeadline.h"
#include "service/AppConfig.h"

#include <QBuffer>
#include <QCursor>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QImageWriter>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

namespace {
// Builds one form-data text field whose body is the value encoded as UTF-8.
QHttpPart textPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

// Only the media type before any ';' is compared, trimmed and lowercased, so "Application/JSON;
// charset=utf-8" passes while a missing header, which gives an empty type, fails.
bool isJsonType(const QByteArray &header)
{
    const QByteArray type = header.split(';').first().trimmed().toLower();
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}
} // namespace

KVTAvatarUploadClient::KVTAvatarUploadClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // The form carries the member's id and token: never to another origin.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

KVTAvatarUploadClient::~KVTAvatarUploadClient()
{
    // The reply is disconnected before the abort, so the finished signal that the abort raises
    // cannot reach finished on an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    setBusy(false);
}

void KVTAvatarUploadClient::setBusy(bool busy)
{
    // Without this guard a second setBusy(true) would stack a second override cursor, and a single
    // restore would leave the busy cursor showing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The network-activity indicator of this platform: a busy cursor.
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

QImage KVTAvatarUploadClient::squareAvatar(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // Example: 1600x900 gives side 900, copied from x 350 and y 0, and is kept as it is because
    // 900 ≤ 1024; 3000x2000 gives a 2000 square copied from x 500, which is then scaled down to
    // 1024x1024.
    const int side = qMin(picture.width(), picture.height());
    QImage square = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    if (side > kMaxSide)
        square = square.scaled(kMaxSide, kMaxSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return square;
}

QByteArray KVTAvatarUploadClient::jpegData(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    // JPEG has no alpha: transparent parts become white, not black.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, picture);
    }
    if (!writer.write(opaque))
        return {};
    return bytes;
}

void KVTAvatarUploadClient::upload(const QString &url, const QString &uid, const QString &accessToken,
                                   const QByteArray &jpeg, Success successed, Failure failure)
{
    // Only one upload is out at a time: the previous reply is disconnected first, so its callbacks
    // never run.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The token is sent only together with a uid.
    if (!uid.isEmpty()) {
        form->append(textPart(QStringLiteral("uid"), uid));
        if (!accessToken.isEmpty())
            form->append(textPart(QStringLiteral("access_token"), accessToken));
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"fieldName\"; filename=\"avatar.png\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
    file.setBody(jpeg);
    form->append(file);

    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(30000);
    setBusy(true);
    QNetworkReply *reply = m_network->post(request, form);
    // Making the reply the parent of the form frees the form along with the reply, after the body
    // has gone out.
    form->setParent(reply);
    BodyLimit::watch(reply, BodyLimit::kAnswerBytes);
    RequestDeadline::arm(reply, AppConfig::shared().requestDeadlineMs());
    m_reply = reply;
    // The callbacks are moved into the lambda and live as long as the connection does.
    connect(reply, &QNetworkReply::finished, this, [this, reply, successed = std::move(successed),
                                                    failure = std::move(failure)] {
        finished(reply, successed, failure);
    });
}

void KVTAvatarUploadClient::finished(QNetworkReply *reply, const Success &successed, const Failure &failure)
{
    // deleteLater, not delete: this runs inside the reply's own finished signal, and the reply is
    // still read below.
    reply->deleteLater();
    // The match check keeps a newer upload's m_reply from being cleared by an older reply.
    if (m_reply == reply)
        m_reply = nullptr;
    setBusy(false);

    RequestError error;
    error.networkError = reply->error();
    error.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // These cases are tested first, so an oversized body, a passed deadline or a refused redirect
    // counts as Transport with status 0, even when the reply also carries an HTTP status.
    if (BodyLimit::exceeded(reply) || RequestDeadline::passed(reply)
        || reply->error() == QNetworkReply::InsecureRedirectError
        || reply->error() == QNetworkReply::TooManyRedirectsError) {
        // Too large, too slow, or sent elsewhere: no answer to read.
        error.kind = RequestError::Transport;
        error.httpStatus = 0;
        error.description = BodyLimit::exceeded(reply)     ? QStringLiteral("The answer was too large.")
            : RequestDeadline::passed(reply)               ? QStringLiteral("The answer took too long.")
                                                           : reply->errorString();
        failure(error);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // Any HTTP status makes the failure HttpStatus. Without one, a cancelled operation counts
        // as Timeout, since Qt reports an expired transfer timeout that way, and every other error
        // counts as Transport.
        error.kind = error.httpStatus ? RequestError::HttpStatus
            : reply->error() == QNetworkReply::OperationCanceledError ? RequestError::Timeout
                                                                      : RequestError::Transport;
        error.description = reply->errorString();
        failure(error);
        return;
    }
    // Even a successful answer is refused unless it is declared as JSON.
    if (!isJsonType(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())) {
        error.kind = RequestError::ContentType;
        error.description = QStringLiteral("unacceptable content type");
        failure(error);
        return;
    }
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        // Separates text that cannot be parsed from valid JSON that is an array or a scalar.
        error.kind = parse.error != QJsonParseError::NoError ? RequestError::InvalidJson : RequestError::NotAnObject;
        error.description = QStringLiteral("answer is not a JSON object");
        failure(error);
        return;
    }
    successed(document.object());
}
