#pragma once

#include "mall/facade/KVTProductCountdown.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <memory>

class StyledLabel;

// A product as the catalogue lists show it, and the reference that opens a
// product page (which reads only productid). Time-limited offers count down
// to their end once a second.
//
// The fields copy like any value; copies of a record share its countdown,
// so the list that starts it and the row that shows it see the same one.
struct KVTProductModel
{
    Q_GADGET
    Q_CLASSINFO("jsonKey:endTime", "endtime")
    Q_CLASSINFO("jsonKey:leftNum", "leftnum")
    Q_CLASSINFO("jsonKey:startTime", "starttime")
    Q_PROPERTY(QString score MEMBER score)
    Q_PROPERTY(QString productid MEMBER productid)
    Q_PROPERTY(QString endTime MEMBER endTime)
    Q_PROPERTY(QString leftNum MEMBER leftNum)
    Q_PROPERTY(QString pic1url MEMBER pic1url)
    Q_PROPERTY(QString startTime MEMBER startTime)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString pic2url MEMBER pic2url)
    Q_PROPERTY(QString title MEMBER title)

public:
    QString score;
    QString productid;
    QString endTime;   // offer end, milliseconds on the service clock
    QString leftNum;
    QString pic1url;
    QString startTime; // offer start as the service writes it
    QString name;
    QString pic2url;
    QString title;
    // The service clock in milliseconds; set by the list from its answer
    // before the countdown starts. Never read from a product's own keys.
    QString currentTime;

    KVTProductModel();

    // Fills the listed keys that object carries on top of what the record
    // holds; other keys are dropped. Null gives the empty text.
    void fill(const QJsonObject &object);
    static KVTProductModel fromJson(const QJsonObject &object);
    // A reference to a product page: only productid set.
    static KVTProductModel reference(const QString &productid);

    // The countdown (see KVTProductCountdown).
    void addTimer() const;
    void startTimes() const;
    void pauseTime() const;
    void stopTime() const;
    StyledLabel *label() const;
    void setLabel(StyledLabel *label) const;
    KVTProductCountdown *countdown() const { return m_countdown.get(); }

    // The fields only; the countdown plays no part.
    bool operator==(const KVTProductModel &other) const;

private:
    std::shared_ptr<KVTProductCountdown> m_countdown;
};
