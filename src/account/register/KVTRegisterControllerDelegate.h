#pragma once

#include "ui/KVTContractModel.h"

#include <QString>

class KVTRegisterController;

// What the registration step reports to its container. Every call has a
// default that does nothing, so a receiver answers only what it handles.
class KVTRegisterControllerDelegate
{
public:
    virtual ~KVTRegisterControllerDelegate() = default;
    // Texts as typed.
    virtual void KVTRegisterControllerClickNextBtn(KVTRegisterController *sender, const QString &inviteCode,
                                                   const QString &phone, const QString &authCode)
    {
        Q_UNUSED(sender) Q_UNUSED(inviteCode) Q_UNUSED(phone) Q_UNUSED(authCode)
    }
    virtual void KVTRegisterControllerClickContractLabel(KVTRegisterController *sender, const KVTContractModel &contract)
    {
        Q_UNUSED(sender) Q_UNUSED(contract)
    }
    virtual void KVTRegisterControllerClickGoToActivate(KVTRegisterController *sender, const QString &phone)
    {
        Q_UNUSED(sender) Q_UNUSED(phone)
    }
};
