// kvt-screens: lists the registered screens, or renders one of them inside
// a navigation container in a phone-sized window offscreen and writes a PNG.
#include "app/KVTNavigationController.h"
#include "platform/AppWindow.h"
#include "platform/Storyboard.h"
#include "platform/TabShell.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvt-member"));
    QApplication::setApplicationVersion(QStringLiteral(KVT_APP_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--list")) {
        for (const QString &pair : Storyboard::registeredPairs())
            out << pair << '\n';
        return 0;
    }
    if (args.size() < 2) {
        err << "usage: kvt-screens --list\n"
               "       kvt-screens Storyboard/identifier out.png [--wait MS] [--set NAME=VALUE]...\n"
               "         --set gives the screen what its opener would (title, or a property such as urlString)\n";
        return 2;
    }
    const QString pair = args.at(0);
    const int slash = pair.indexOf(QLatin1Char('/'));
    if (slash < 1) {
        err << "not a Storyboard/identifier pair: " << pair << '\n';
        return 2;
    }
    const QString output = args.at(1);
    const int waitIndex = args.indexOf(QStringLiteral("--wait"));
    const int waitMs = waitIndex >= 0 ? args.value(waitIndex + 1).toInt() : 1500;

    AppWindow window;
    Screen *screen = Storyboard::instantiate(pair.left(slash), pair.mid(slash + 1));
    for (int i = args.indexOf(QStringLiteral("--set")); i >= 0 && i + 1 < args.size();
         i = args.indexOf(QStringLiteral("--set"), i + 2)) {
        const QString assignment = args.at(i + 1);
        const int eq = assignment.indexOf(QLatin1Char('='));
        if (eq < 1) {
            err << "not NAME=VALUE: " << assignment << '\n';
            return 2;
        }
        const QString name = assignment.left(eq);
        const QString value = assignment.mid(eq + 1);
        if (name == QLatin1String("title"))
            screen->setTitle(value);
        else
            screen->setProperty(name.toUtf8().constData(), value);
    }
    // Containers stand on their own; any other screen goes into a stack.
    if (!qobject_cast<TabShell *>(screen) && !qobject_cast<NavigationContainer *>(screen))
        screen = new KVTNavigationController(screen);
    window.setRootViewController(screen);
    window.makeKeyAndVisible();

    int status = 0;
    // Whatever the screen asks the service has time to arrive.
    QTimer::singleShot(waitMs, &app, [&] {
        if (!window.grab().save(output)) {
            err << "could not write " << output << '\n';
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
