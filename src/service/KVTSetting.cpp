/*
 * Loads and saves one member's settings as a JSON archive named by the member id, under the root
 * key "KVTSettingKey". userSettingWithUid() vets the id with canNameFile(), reads the file through
 * ArchiveFile and maps the stored "user" object with JsonMapper. save() writes the same layout
 * back under user().uid. storedText() and storedFlag() turn missing or mistyped values into a null
 * text or the given default, so one damaged field does not stop a load.
 */
#include "service/KVTSetting.h"

#include "service/AppConfig.h"
#include "service/ArchiveFile.h"
#include "service/JsonMapper.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "kvt.settings")

const QString kRootKey = QStringLiteral("KVTSettingKey");
const QString kUserKey = QStringLiteral("user");
const QString kPasswordKey = QStringLiteral("password");
const QString kGesturePasswordKey = QStringLiteral("gesturePassword");
const QString kIsOpenGestureKey = QStringLiteral("isOpenGesture");
const QString kIsHiddenLocusKey = QStringLiteral("isHiddenLocus");

// The member id becomes a file name: keep it to a plain name that cannot
// leave the documents directory or replace the session file.
bool canNameFile(const QString &uid)
{
    // The session file's own name is refused because both files live in the same documents
    // directory.
    if (uid.isEmpty() || uid.size() > 64 || uid == QLatin1String("KVTUserModelFile"))
        return false;
    for (const QChar c : uid) {
        const char16_t u = c.unicode();
        // Only ASCII letters, digits, '_' and '-' are allowed, so "../x" fails on '.' and '/'.
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
            || u == '_' || u == '-';
        if (!plain)
            return false;
    }
    return true;
}

QString settingsPath(const QString &uid)
{
    return AppConfig::shared().documentsDir() + QLatin1Char('/') + uid;
}

QString storedText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

bool storedFlag(const QJsonObject &object, const QString &key, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    // A stored number is on when it is non-zero; a text such as "true" is neither kind and gives
    // the fallback.
    if (value.isDouble())
        return value.toDouble() != 0;
    return fallback;
}

} // namespace

KVTSetting::KVTSetting()
{
    initData();
}

std::unique_ptr<KVTSetting> KVTSetting::userSettingWithUid(const QString &uid)
{
    auto setting = std::make_unique<KVTSetting>();
    if (uid.isEmpty())
        return setting; // nobody logged in: nothing to read
    if (!canNameFile(uid)) {
        qCWarning(lcSettings) << "member id cannot name a settings file; using defaults";
        return setting;
    }

    const QString path = settingsPath(uid);
    if (!ArchiveFile::exists(path))
        return setting;
    const std::optional<QJsonObject> root = ArchiveFile::read(path);
    // A missing or unreadable file gives no root, and a missing key gives an undefined value; both
    // fail the check below.
    const QJsonValue record = root ? root->value(kRootKey) : QJsonValue();
    const QJsonValue user = record.toObject().value(kUserKey);
    if (!record.isObject() || !user.isObject()) {
        qCWarning(lcSettings) << "settings file unreadable; using defaults";
        return setting;
    }

    const QJsonObject fields = record.toObject();
    // The stored user replaces the default one, so the uid comes from the file, not from the
    // argument.
    setting->m_user = JsonMapper::fromJson<KVTUser>(user.toObject());
    setting->m_password = storedText(fields, kPasswordKey);
    setting->m_gesturePassword = storedText(fields, kGesturePasswordKey);
    setting->m_isOpenGesture = storedFlag(fields, kIsOpenGestureKey, false);
    setting->m_isHiddenLocus = storedFlag(fields, kIsHiddenLocusKey, true);
    return setting;
}

void KVTSetting::save() const
{
    const QString uid = m_user.uid;
    if (uid.isEmpty())
        return; // nobody to save for
    if (!canNameFile(uid)) {
        qCWarning(lcSettings) << "member id cannot name a settings file; settings not saved";
        return;
    }

    QJsonObject fields;
    fields.insert(kUserKey, JsonMapper::toJson(m_user));
    // Absent keys keep "no value" apart from the empty text.
    if (!m_password.isNull())
        fields.insert(kPasswordKey, m_password);
    if (!m_gesturePassword.isNull())
        fields.insert(kGesturePasswordKey, m_gesturePassword);
    // Both switches are always written, so a reload never falls back to their defaults.
    fields.insert(kIsOpenGestureKey, m_isOpenGesture);
    fields.insert(kIsHiddenLocusKey, m_isHiddenLocus);
    QJsonObject root;
    root.insert(kRootKey, fields);
    // Named in the log by what it is: its file's name is the member id.
    if (!ArchiveFile::write(settingsPath(uid), root, QStringLiteral("member settings")))
        qCWarning(lcSettings) << "settings file could not be written";
}

void KVTSetting::initData()
{
    // The empty text, not null; save() still skips this record because its uid is empty.
    m_user.uid = QStringLiteral("");
    m_password = QStringLiteral("");
    m_gesturePassword = QString();
    m_isHiddenLocus = true;
}

void KVTSetting::cleanData()
{
    m_user.uid = QStringLiteral("");
    m_user.userName = QStringLiteral("");
    m_user.realName = QStringLiteral("");
    m_password = QString();
    m_gesturePassword = QString();
}

void KVTSetting::setValueForKey(const QString &key, const QVariant &value)
{
    // A null variant clears the field to a null text; anything else is converted, so the int 5
    // becomes "5".
    const auto text = [&value] { return value.isNull() ? QString() : value.toString(); };
    if (key == kUserKey) {
        // Only a variant holding a KVTUser replaces the record; a value of any other kind is
        // dropped without a log.
        if (value.metaType() == QMetaType::fromType<KVTUser>())
            m_user = value.value<KVTUser>();
    } else if (key == kPasswordKey) {
        m_password = text();
    } else if (key == kGesturePasswordKey) {
        m_gesturePassword = text();
    } else if (key == kIsOpenGestureKey) {
        m_isOpenGesture = value.toBool();
    } else if (key == kIsHiddenLocusKey) {
        m_isHiddenLocus = value.toBool();
    } else {
        qCWarning(lcSettings).noquote() << "GTSetting undefined key" << key;
    }
}
