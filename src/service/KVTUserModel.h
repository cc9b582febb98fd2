#pragma once

#include <QObject>
#include <QString>

// The session record of the device: who is logged in, the access token every
// request carries and the push device token. One per process, kept in the
// documents directory under "KVTUserModelFile".
//
// A field that was never set or was stored as JSON null reads as a null
// QString; the empty text reads as an empty, non-null QString. Callers that
// only ask "is there a value" use isEmpty(), which treats both alike.
class KVTUserModel : public QObject
{
    Q_OBJECT
public:
    explicit KVTUserModel(QObject *parent = nullptr);

    // The one session record, read from its file on the first call (or
    // created with three empty fields when there is no file yet).
    static KVTUserModel *sharedUserModel();
    // Writes the record to the session file atomically; recreates the file
    // when it has gone missing.
    static void saveModel(KVTUserModel *model);
    // Drops the shared record so the next sharedUserModel() reads the file
    // again. Pointers obtained before become dangling.
    static void resetSharedForTesting();

    // Empties the user id (logout). Does not save.
    void clearData();
    // Sets all three fields to the empty text. Does not save.
    void dataWithInit();

    QString uid() const { return m_uid; }
    void setUid(const QString &uid) { m_uid = uid; }
    QString access_token() const { return m_accessToken; }
    void setAccess_token(const QString &token) { m_accessToken = token; }
    QString device_token() const { return m_deviceToken; }
    void setDevice_token(const QString &token) { m_deviceToken = token; }

private:
    QString m_uid;
    QString m_accessToken;
    QString m_deviceToken;
};
