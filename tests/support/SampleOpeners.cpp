/*
 * Keeps a process-wide registry of stagers keyed by "Storyboard/identifier"; add wraps a plain
 * opener in a stager. open runs a pair's stager and then gives the screen a root unless the stager
 * chose one. The post helpers make one blocking request to the configured service and record each
 * failure in a process-wide list that refusals reads and clearRefusals empties.
 */
#include "SampleOpeners.h"

#include "app/KVTNavigationController.h"
#include "platform/NavigationContainer.h"
#include "platform/Screen.h"
#include "platform/TabShell.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTExtension.h"
#include "service/KVTsessionMangger.h"

#include <QEventLoop>
#include <QHash>
#include <QJsonArray>
#include <QTimer>

namespace {
QHash<QString, SampleOpeners::Stager> &registry()
{
    // A function-local static, so registrations made from other files' static initialisers find it
    // built whatever the order of initialisation.
    static QHash<QString, SampleOpeners::Stager> stagers;
    return stagers;
}

QStringList &refused()
{
    static QStringList all;
    return all;
}
} // namespace

bool SampleOpeners::add(const QString &pair, Opener opener)
{
    // A null opener gives a stager that does nothing, so the pair is still listed.
    return addStage(pair, [opener = std::move(opener)](Stage &stage) {
        if (opener)
            opener(stage.screen);
    });
}

bool SampleOpeners::addStage(const QString &pair, Stager stager)
{
    // insert replaces an existing entry, so the last registration of a pair wins.
    registry().insert(pair, std::move(stager));
    return true;
}

bool SampleOpeners::contains(const QString &pair)
{
    return registry().contains(pair);
}

QStringList SampleOpeners::pairs()
{
    QStringList all = registry().keys();
    all.sort();
    return all;
}

void SampleOpeners::open(const QString &pair, Stage &stage, bool pushed)
{
    const auto found = registry().constFind(pair);
    // An unknown pair or a null stager leaves the stage as it came.
    if (found != registry().constEnd() && *found)
        (*found)(stage);
    // A stager that set root, or that took the screen away, decides the root itself.
    if (stage.root || !stage.screen)
        return;
    Screen *screen = stage.screen;
    // Tab shells and navigation containers become the root as they are, never wrapped in another
    // stack.
    if (qobject_cast<TabShell *>(screen) || qobject_cast<NavigationContainer *>(screen)) {
        stage.root = screen;
    } else if (pushed) {
        // A blank Screen at the bottom gives the pushed screen one beneath it, as in the app.
        auto *stack = new KVTNavigationController(new Screen);
        stack->pushViewController(screen, false);
        stage.root = stack;
    } else {
        stage.root = new KVTNavigationController(screen);
    }
}

QJsonObject SampleOpeners::postEnvelope(const QString &path, const FormParameters &form, int timeoutMs)
{
    QJsonObject result;
    // Starts as "no answer", so a timeout before either callback is recorded as such.
    QString failure = QStringLiteral("no answer");
    QEventLoop loop;
    QObject context;
    KVTsessionMangger::sharedManger()->POST(
        AppConfig::shared().urlForPath(path), form,
        [&](const QJsonObject &answer) {
            result = answer;
            failure.clear();
            // An answer carrying a nonzero error code is kept as the result but still recorded as
            // a failure, under "refused" when it has no message.
            if (KVTExtension::errorCode(answer) != 0) {
                failure = KVTExtension::errorMessage(answer);
                if (failure.isEmpty())
                    failure = QStringLiteral("refused");
            }
            loop.quit();
        },
        [&](const RequestError &error) {
            failure = error.description;
            loop.quit();
        },
        &context);
    // The timer's context is the loop, so it cannot fire once the loop is gone; it only ends a
    // wait that got no answer.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (!failure.isEmpty())
        refused().append(path + QStringLiteral(": ") + failure);
    return result;
}

QStringList SampleOpeners::refusals()
{
    return refused();
}

void SampleOpeners::clearRefusals()
{
    refused().clear();
}

QJsonObject SampleOpeners::post(const QString &path, const FormParameters &form, int timeoutMs)
{
    // On a failure the envelope is empty or has no "data" object, so the result is an empty
    // object.
    return postEnvelope(path, form, timeoutMs).value(QStringLiteral("data")).toObject();
}

QJsonObject SampleOpeners::postFirst(const QString &path, const FormParameters &form, int timeoutMs)
{
    const QJsonArray list = postEnvelope(path, form, timeoutMs).value(QStringLiteral("data")).toArray();
    // Data that is missing, not an array or an empty array gives an empty object.
    return list.isEmpty() ? QJsonObject() : list.first().toObject();
}
