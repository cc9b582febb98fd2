#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A multipart/form-data body taken apart, for the fake and sample services.
struct MultipartForm
{
    struct Part
    {
        QString name;
        QString fileName; // empty for a plain field
        QByteArray contentType;
        QByteArray data;
    };

    // The parts in order; empty when the content type is not multipart or
    // the body does not follow it.
    static QList<Part> decode(const QByteArray &contentType, const QByteArray &body);
};
