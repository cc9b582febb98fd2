/*
 * Logs in through the real login screen: it is made from the storyboard, set as the window's root,
 * filled in and submitted. The event loop then spins until the session holds a user id, a toast
 * appears or the time runs out. The ToastRecorder collects every toast shown during the call,
 * which tells a refusal from a success.
 */
#include "SampleMember.h"

#include "ToastRecorder.h"

#include "account/login/KVTLoginController.h"
#include "app/KVTNavigationController.h"
#include "platform/AppWindow.h"
#include "platform/FilteredLineEdit.h"
#include "platform/Storyboard.h"
#include "service/KVTUserModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>

QString SampleMember::demoPassword()
{
    return QStringLiteral("demo1234");
}

bool SampleMember::logIn(AppWindow &window, const QString &mobile, const QString &password, int timeoutMs,
                         QString *refusal, bool *byScreen)
{
    // Cleared first, so that every early return leaves it false.
    if (byScreen)
        *byScreen = false;
    // Made before the screen, so that a toast from the first click is caught.
    ToastRecorder toasts;
    auto *login = qobject_cast<KVTLoginController *>(
        Storyboard::instantiate(QStringLiteral("Login"), QStringLiteral("Login")));
    if (!login)
        return false;
    login->setFromMall(true);
    window.setRootViewController(new KVTNavigationController(login));
    window.makeKeyAndVisible();
    // One pass of the event loop before the fields are read; when either field is still null, the
    // login fails at once.
    QCoreApplication::processEvents();
    if (!login->phoneTextF || !login->passWordTextF)
        return false;
    login->phoneTextF->setText(mobile);
    login->passWordTextF->setText(password);
    login->loginBtnClick();
    // Answers arrive later on the event loop: a toast already up is the
    // screen's own check, and nothing was sent.
    if (byScreen)
        *byScreen = !toasts.texts().isEmpty();
    QElapsedTimer clock;
    clock.start();
    while (KVTUserModel::sharedUserModel()->uid().isEmpty() && toasts.texts().isEmpty() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    if (refusal && !toasts.texts().isEmpty())
        *refusal = toasts.texts().constFirst();
    // The result rests on the uid alone, so a session that got a uid counts as logged in even if a
    // toast also showed.
    return !KVTUserModel::sharedUserModel()->uid().isEmpty();
}
