#pragma once

#include <QHash>
#include <QString>

// Deployment values: read from one settings file (built-in default, or the
// file named by KVT_CONFIG), each overridable from the environment.
class AppConfig
{
public:
    static const AppConfig &shared();
    // Re-reads file and environment; tests call it after changing either.
    static void reload();

    QString serviceBase() const { return m_serviceBase; }
    // base + "/" + path, the address of one service path.
    QString urlForPath(const QString &path) const;
    QString guestToken() const { return m_guestToken; }
    QString signingKey() const { return m_signingKey; }
    // The longest one request may take, start to end, in milliseconds
    // ("service/requestDeadlineMs", KVT_REQUEST_DEADLINE_MS); 0 sets none.
    int requestDeadlineMs() const { return m_requestDeadlineMs; }
    // The host of a service base that is plain http to another machine, so
    // that logins cross the network in the clear; empty otherwise.
    QString cleartextServiceHost() const;
    // Any other value of the file, by "group/key"; empty when absent.
    QString value(const QString &key) const;
    // The app's version as shown and sent to the service.
    static QString shortVersion();

    // Where the documents directory and the user-defaults store live.
    QString dataDir() const { return m_dataDir; }
    QString documentsDir() const;
    // dataDir() and the folders below it down to relative, made when missing;
    // every one of them readable by the owner only.
    QString privateDir(const QString &relative = QString()) const;
    // Deletes the copies that record writes cut short (the app ended midway)
    // left in dataDir and its documents folder: they may hold the member
    // record and its token. Two small folders read, nothing made.
    static void removeCutShortWrites(const QString &dataDir);

private:
    AppConfig();
    QString m_serviceBase;
    QString m_guestToken;
    QString m_signingKey;
    int m_requestDeadlineMs = 0;
    QString m_dataDir;
    QString m_configPath;
    QHash<QString, QString> m_values;
};
