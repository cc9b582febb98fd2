#pragma once

#include <QtGlobal>

class QNetworkReply;

// The most the app takes of one answer body. A reply that announces or
// streams more is aborted as it comes in, so it never sits in memory whole.
class BodyLimit
{
public:
    static constexpr qint64 kAnswerBytes = 8LL * 1024 * 1024;
    static constexpr qint64 kPictureBytes = 16LL * 1024 * 1024;

    // Watches reply from now on; call right after the request is made.
    static void watch(QNetworkReply *reply, qint64 limit);
    // Whether watch() aborted the reply for its size.
    static bool exceeded(const QNetworkReply *reply);
};
