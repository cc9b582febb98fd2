#pragma once

#include <QDate>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTime>

// One message of the member. Found by its message_id, never by position.
struct KVTMyMessageModel
{
    Q_GADGET
    Q_PROPERTY(QString message_id MEMBER message_id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString sub_msg_type MEMBER sub_msg_type)
    Q_PROPERTY(QString sendtime MEMBER sendtime)
    Q_PROPERTY(QString remark MEMBER remark)

public:
    QString message_id;
    QString title;
    QString content;
    QString status; // "0" unread, "1" read; compared as integers
    QString sub_msg_type;
    QString sendtime; // "yyyy-MM-dd  HH:mm:ss", two blanks
    QString remark;
    // Local only: selected in manage mode.
    bool isselect = false;

    // Unread exactly when the status reads as the integer 0 (an unreadable
    // status reads as 0, as the service's own platform reads it).
    bool isUnread() const { return status.trimmed().toInt() == 0; }
    bool isRead() const { return status.trimmed().toInt() == 1; }

    // Reads a send time of exactly the form "yyyy-MM-dd  HH:mm:ss" as the
    // wall-clock date and time it names; false when it is not one.
    static bool readSendtime(const QString &sendtime, QDate *date, QTime *time);

    static KVTMyMessageModel fromJson(const QJsonObject &object);
    bool operator==(const KVTMyMessageModel &) const = default;
};
Q_DECLARE_METATYPE(KVTMyMessageModel)
