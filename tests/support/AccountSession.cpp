/*
 * Rebuilds a stored login for tests by deleting the documents directory, then recreating the
 * shared user model with the given tokens and saving it.
 */
#include "AccountSession.h"

#include "service/AppConfig.h"
#include "service/KVTUserModel.h"

#include <QDir>

void AccountSession::reset(const QString &token, const QString &device, const QString &uid)
{
    QDir(AppConfig::shared().documentsDir()).removeRecursively();
    KVTUserModel::resetSharedForTesting();
    KVTUserModel *m = KVTUserModel::sharedUserModel();
    m->setAccess_token(token);
    m->setDevice_token(device);
    if (!uid.isNull())
        m->setUid(uid);
    KVTUserModel::saveModel(m);
}
