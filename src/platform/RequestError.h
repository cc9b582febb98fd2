#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QString>

// Why a request ended in its failure handler.
struct RequestError
{
    Q_GADGET
public:
    enum Kind {
        Transport,        // no HTTP answer (refused, reset, host not found)
        Timeout,          // nothing moved within the transfer timeout
        HttpStatus,       // an HTTP status outside 200-299 (401/410 never get here)
        ContentType,      // an answer that is not one of the JSON content types
        InvalidJson,      // not JSON at all, the empty body included
        NotAnObject,      // valid JSON whose top level is not an object
    };
    Q_ENUM(Kind)

    Kind kind = Transport;
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    int httpStatus = 0; // 0 when no HTTP answer arrived
    QString description;
};
