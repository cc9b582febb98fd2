#pragma once

#include "service/KVTUser.h"

#include <QString>
#include <QVariant>
#include <memory>

// Settings of one member: the member record plus the gesture lock's pattern
// and switches. One file per member id in the documents directory.
//
// Text fields distinguish "nothing" (a null QString) from the empty text: a
// missing gesture pattern means no pattern has been set.
class KVTSetting
{
public:
    // A fresh record: defaults of initData(), lock switched off.
    KVTSetting();

    // A new record for the id, read from its file, or the defaults when there
    // is none, it cannot be read, or the id cannot name a file. Never writes.
    static std::unique_ptr<KVTSetting> userSettingWithUid(const QString &uid);

    // Writes the record to the file named by user().uid, whatever id it was
    // loaded with. Nothing is written for an id that cannot name a file.
    void save() const;
    // Member uid empty, password empty, no gesture pattern, trace switch on.
    // Leaves the lock switch and the other member fields alone.
    void initData();
    // Forgets the member's identity (uid, userName, realName) and the
    // passwords. Keeps both switches and the rest of the member record.
    void cleanData();

    KVTUser &user() { return m_user; }
    const KVTUser &user() const { return m_user; }
    void setUser(const KVTUser &user) { m_user = user; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    QString gesturePassword() const { return m_gesturePassword; }
    void setGesturePassword(const QString &pattern) { m_gesturePassword = pattern; }
    bool isOpenGesture() const { return m_isOpenGesture; }
    void setIsOpenGesture(bool on) { m_isOpenGesture = on; }
    bool isHiddenLocus() const { return m_isHiddenLocus; }
    void setIsHiddenLocus(bool on) { m_isHiddenLocus = on; }

    // Sets a field by its archive key ("user", "password", "gesturePassword",
    // "isOpenGesture", "isHiddenLocus"); any other key is logged and ignored.
    void setValueForKey(const QString &key, const QVariant &value);

private:
    KVTUser m_user;
    QString m_password;
    QString m_gesturePassword;
    bool m_isOpenGesture = false;
    bool m_isHiddenLocus = true;
};
