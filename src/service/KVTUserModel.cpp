/*
 * Keeps the process-wide session record in a lazily created singleton and mirrors it to
 * "KVTUserModelFile" in the documents directory. sharedUserModel() loads it once. saveModel() and
 * the first-run path write it through writeSession(), which leaves out null fields so that a
 * reload reads them as null again. The other members change fields in memory only.
 */
#include "service/KVTUserModel.h"

#include "service/AppConfig.h"
#include "service/ArchiveFile.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcSession, "kvt.session")

const QString kFileName = QStringLiteral("KVTUserModelFile");
const QString kRootKey = QStringLiteral("KVTUserModelKey");
const QString kUidKey = QStringLiteral("uid");
const QString kAccessTokenKey = QStringLiteral("access_token");
const QString kDeviceTokenKey = QStringLiteral("device_token");

std::unique_ptr<KVTUserModel> &sharedInstance()
{
    // Created by the first sharedUserModel() call; destroyed at program end or by
    // resetSharedForTesting().
    static std::unique_ptr<KVTUserModel> model;
    return model;
}

QString sessionFilePath()
{
    return AppConfig::shared().documentsDir() + QLatin1Char('/') + kFileName;
}

// A stored text; missing, null or any other kind reads as no value.
QString storedText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

void putText(QJsonObject &object, const QString &key, const QString &text)
{
    // A null text leaves the key out; the empty text is stored as "" and reads back as empty, not
    // null.
    if (!text.isNull())
        object.insert(key, text);
}

void writeSession(const KVTUserModel &model)
{
    QJsonObject fields;
    putText(fields, kUidKey, model.uid());
    putText(fields, kAccessTokenKey, model.access_token());
    putText(fields, kDeviceTokenKey, model.device_token());
    QJsonObject root;
    root.insert(kRootKey, fields);
    if (!ArchiveFile::write(sessionFilePath(), root))
        qCWarning(lcSession) << "session file could not be written";
}

} // namespace

KVTUserModel::KVTUserModel(QObject *parent)
    : QObject(parent)
{
}

KVTUserModel *KVTUserModel::sharedUserModel()
{
    std::unique_ptr<KVTUserModel> &model = sharedInstance();
    if (model)
        return model.get();

    model = std::make_unique<KVTUserModel>();
    const QString path = sessionFilePath();
    if (!ArchiveFile::exists(path)) {
        model->dataWithInit();
        // Written at once so the next start finds three empty texts; the unreadable case below is
        // not written.
        writeSession(*model);
        return model.get();
    }

    const std::optional<QJsonObject> root = ArchiveFile::read(path);
    const QJsonValue record = root ? root->value(kRootKey) : QJsonValue();
    if (!record.isObject()) {
        // Unreadable: the rest of the app needs empty fields, and the next
        // save replaces the file.
        qCWarning(lcSession) << "session file unreadable; starting with an empty session";
        model->dataWithInit();
        return model.get();
    }
    const QJsonObject fields = record.toObject();
    // A missing key reads as a null text, which getTokenWhenFailtogetToken() takes to mean the
    // device token has not arrived yet.
    model->m_uid = storedText(fields, kUidKey);
    model->m_accessToken = storedText(fields, kAccessTokenKey);
    model->m_deviceToken = storedText(fields, kDeviceTokenKey);
    return model.get();
}

void KVTUserModel::saveModel(KVTUserModel *model)
{
    if (!model)
        return;
    // Only an outside hand removes the file while the app runs; write it
    // anew rather than lose the record.
    if (!ArchiveFile::exists(sessionFilePath()))
        qCInfo(lcSession) << "session file was missing; writing it anew";
    writeSession(*model);
}

void KVTUserModel::resetSharedForTesting()
{
    sharedInstance().reset();
}

void KVTUserModel::clearData()
{
    m_uid = QStringLiteral("");
}

void KVTUserModel::dataWithInit()
{
    // Empty, non-null texts: a device token left this way lets getTokenWhenFailtogetToken() fetch
    // with the advertising identifier.
    m_uid = QStringLiteral("");
    m_accessToken = QStringLiteral("");
    m_deviceToken = QStringLiteral("");
}
