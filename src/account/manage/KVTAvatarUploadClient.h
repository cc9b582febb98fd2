#pragma once

#include "platform/RequestError.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Uploads the avatar as a multipart form through an HTTP client of its
// own: no guest token and no central session-end handling. Its answer is
// read like every other: a JSON envelope, or a transport failure (also for
// an answer past the body limit or the request deadline, and a redirect to
// another origin, which is not followed).
class KVTAvatarUploadClient : public QObject
{
    Q_OBJECT
public:
    using Success = std::function<void(const QJsonObject &answer)>;
    using Failure = std::function<void(const RequestError &error)>;

    static constexpr int kMaxSide = 1024;
    static constexpr int kJpegQuality = 50;

    explicit KVTAvatarUploadClient(QObject *parent = nullptr);
    // A request still out is dropped and its busy indicator switched off.
    ~KVTAvatarUploadClient() override;

    // The centre square of the picture, at most kMaxSide pixels wide.
    static QImage squareAvatar(const QImage &picture);
    // JPEG at quality 0.5; empty for a null picture.
    static QByteArray jpegData(const QImage &picture);

    // Posts "uid", "access_token" (each left out when missing; no uid
    // leaves out both) and the JPEG as "fieldName"/"avatar.png".
    void upload(const QString &url, const QString &uid, const QString &accessToken, const QByteArray &jpeg,
                Success successed, Failure failure);
    bool isUploading() const { return m_reply != nullptr; }

private:
    void finished(QNetworkReply *reply, const Success &successed, const Failure &failure);
    void setBusy(bool busy);

    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_busy = false;
};
