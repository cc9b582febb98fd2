#pragma once

#include <QObject>
#include <QString>

// One news item; the web page that shows the article is titled with its
// type name.
struct KVTNewsModel
{
    Q_GADGET
    Q_CLASSINFO("jsonKey:Id", "newId")
    Q_PROPERTY(QString Id MEMBER Id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString resume MEMBER resume)
    Q_PROPERTY(QString newsType MEMBER newsType)
    Q_PROPERTY(QString smaImageUrl MEMBER smaImageUrl)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString createTime MEMBER createTime)

public:
    QString Id;
    QString title;
    QString resume;
    QString newsType;
    QString smaImageUrl;
    QString url;
    QString createTime; // kept, not shown

    bool operator==(const KVTNewsModel &) const = default;
};
