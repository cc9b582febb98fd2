#include "platform/BodyLimit.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
const char *const kExceeded = "kvtBodyTooLarge";

void refuse(QNetworkReply *reply)
{
    if (reply->property(kExceeded).toBool())
        return;
    reply->setProperty(kExceeded, true);
    reply->abort();
}
} // namespace

void BodyLimit::watch(QNetworkReply *reply, qint64 limit)
{
    // The buffer never holds much more than the limit, whatever is sent.
    // It must hold enough more that going past the limit is seen: the
    // engine stops filling it up to a chunk (about 64 KiB) short of its
    // size, and a reply stopped under the limit would hang until its
    // timeout instead of failing at once.
    reply->setReadBufferSize(limit + 1024 * 1024);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit)
            refuse(reply);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            refuse(reply);
    });
    // Progress reports are spaced out; every arrival is checked here.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, limit] {
        if (reply->bytesAvailable() > limit)
            refuse(reply);
    });
}

bool BodyLimit::exceeded(const QNetworkReply *reply)
{
    return reply->property(kExceeded).toBool();
}
