// kvt-screens: lists the registered screens, or renders one of them in a
// phone-sized window offscreen and writes a PNG. A screen that takes its
// data from its opener gets what the sample opener registered for its pair
// hands it (tests/support/openers); --member logs a member in first.
#include "SampleMember.h"
#include "SampleOpeners.h"
#include "ToastRecorder.h"
#include "platform/AppWindow.h"
#include "service/AppConfig.h"
#include "service/KVTExtension.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {
const char *const kUsage =
    "usage: kvt-screens --list [--sources]\n"
    "                   every registered Storyboard/identifier (with --sources, the file registering it)\n"
    "       kvt-screens Storyboard/identifier out.png [--wait MS] [--member MOBILE [--password PW]]\n"
    "                   [--set NAME=VALUE]...\n"
    "  Storyboard/        the storyboard's initial screen (PointMarket/ is the mall home)\n"
    "  --wait MS          how long the screen may talk to the service before the picture (default 1500)\n"
    "  --member MOBILE    logs that member in first, through the login screen, as the app does\n"
    "  --password PW      the member's password (default: the sample service's demo password)\n"
    "  --set NAME=VALUE   gives the screen what its opener would (title, or a property such as urlString);\n"
    "                     applied after the pair's sample opener\n";

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A login here must not log the app itself in: without KVT_DATA_DIR the
    // tool keeps its records in a directory of its own for this run.
    QTemporaryDir dataDir;
    if (qEnvironmentVariableIsEmpty("KVT_DATA_DIR") && dataDir.isValid())
        qputenv("KVT_DATA_DIR", dataDir.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvt-member"));
    QApplication::setApplicationVersion(QStringLiteral(KVT_APP_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--list")) {
        // With --sources, each pair's file too (a pair's screen in one step).
        const bool sources = args.contains(QStringLiteral("--sources"));
        for (const QString &pair : Storyboard::registeredPairs()) {
            out << pair;
            if (sources)
                out << '\t' << Storyboard::sourceOf(pair);
            out << '\n';
        }
        return 0;
    }
    if (args.size() < 2 || args.at(0).startsWith(QLatin1String("--"))) {
        err << kUsage;
        return 2;
    }
    const QString pair = args.at(0);
    const int slash = pair.indexOf(QLatin1Char('/'));
    if (slash < 1) {
        err << "not a Storyboard/identifier pair: " << pair << '\n';
        return 2;
    }
    // A pair nobody registered would only give a placeholder picture.
    if (!Storyboard::registeredPairs().contains(pair)) {
        err << "no screen registered as " << pair << " (kvt-screens --list names them)\n";
        return 2;
    }
    const QString output = args.at(1);
    int waitMs = 1500;
    QString member;
    QString password = SampleMember::demoPassword();
    QList<std::pair<QString, QString>> assignments;
    for (int i = 2; i < args.size(); ++i) {
        const QString option = args.at(i);
        if (i + 1 >= args.size()) {
            err << "missing value after " << option << '\n' << kUsage;
            return 2;
        }
        const QString value = args.at(++i);
        if (option == QLatin1String("--wait")) {
            // Digits only: toInt alone would take " 10" and "+10".
            bool ok = !value.isEmpty()
                && std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (ok)
                waitMs = value.toInt(&ok);
            if (!ok) {
                err << "--wait takes milliseconds, a whole number from 0: " << value << '\n';
                return 2;
            }
        } else if (option == QLatin1String("--member")) {
            member = value;
        } else if (option == QLatin1String("--password")) {
            password = value;
        } else if (option == QLatin1String("--set")) {
            const int eq = value.indexOf(QLatin1Char('='));
            if (eq < 1) {
                err << "not NAME=VALUE: " << value << '\n';
                return 2;
            }
            assignments.append({value.left(eq), value.mid(eq + 1)});
        } else {
            err << "unknown option " << option << '\n' << kUsage;
            return 2;
        }
    }

    AppWindow window;
    QString refusal;
    bool byScreen = false;
    if (!member.isEmpty() && !SampleMember::logIn(window, member, password, 15000, &refusal, &byScreen)) {
        // The login screen's toast says who refused and why.
        err << "could not log in " << member;
        if (byScreen)
            err << ": the login screen refused it before asking the service: " << refusal << '\n';
        else if (refusal.isEmpty())
            err << ": no answer within 15 s from " << AppConfig::shared().serviceBase() << '\n';
        else if (refusal == KVTExtension::networkFailure())
            err << ": the service at " << AppConfig::shared().serviceBase() << " cannot be reached (" << refusal
                << "); is the sample service running there?\n";
        else
            err << ": the service refused it: " << refusal << '\n';
        return 1;
    }

    // What was refused shows on stderr: the picture alone would not say why
    // a screen is empty.
    ToastRecorder toasts;
    SampleOpeners::Stage stage;
    stage.screen = Storyboard::instantiate(pair.left(slash), pair.mid(slash + 1));
    SampleOpeners::open(pair, stage);
    for (const QString &refusal : SampleOpeners::refusals())
        err << "sample opener, no good answer: " << refusal << '\n';
    for (const auto &[name, value] : assignments) {
        if (!stage.screen)
            break;
        if (name == QLatin1String("title"))
            stage.screen->setTitle(value);
        else
            stage.screen->setProperty(name.toUtf8().constData(), value);
    }
    window.setRootViewController(stage.root);
    window.makeKeyAndVisible();
    if (stage.whenShown)
        QTimer::singleShot(0, &app, stage.whenShown);

    int status = 0;
    // Whatever the screen asks the service has time to arrive.
    QTimer::singleShot(waitMs, &app, [&] {
        for (const QString &text : toasts.texts())
            err << "toast: " << text << '\n';
        if (!window.grab().save(output)) {
            err << "could not write " << output << '\n';
            status = 1;
        }
        app.quit();
    });
    app.exec();
    return status;
}
