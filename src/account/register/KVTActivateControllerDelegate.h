#pragma once

#include <QString>

class KVTActivateController;

// What the first card-activation step reports to its container. Every
// call has a default that does nothing.
class KVTActivateControllerDelegate
{
public:
    virtual ~KVTActivateControllerDelegate() = default;
    // The card-type text and the document number: go on to step 2.
    virtual void KVTActivateControllerClickNextBtn(KVTActivateController *sender, const QString &index,
                                                   const QString &num)
    {
        Q_UNUSED(sender) Q_UNUSED(index) Q_UNUSED(num)
    }
    // The card is bound to a mobile already: straight to setting a password.
    virtual void KVTGoToSetPassword(KVTActivateController *sender, const QString &index, const QString &num,
                                    const QString &phone)
    {
        Q_UNUSED(sender) Q_UNUSED(index) Q_UNUSED(num) Q_UNUSED(phone)
    }
};
