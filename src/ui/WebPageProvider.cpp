#include "platform/Storyboard.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

#include <unistd.h>

// Exported by Qt GUI (the setter behind Qt::AA_ShareOpenGLContexts), not in its public headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

// The web views come with the web engine in the kvtweb module, which is
// loaded when the first of them is made rather than at launch.
namespace {
Q_LOGGING_CATEGORY(lcWebProvider, "kvt.web")

void addEngineFlag(const QByteArray &flag)
{
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? flag : flags + ' ' + flag);
}

// The engine draws through a graphics context shared with the app's and
// checks for it the moment its library loads. Qt makes that context at
// start-up only when asked before the application object exists, which
// would cost every launch a GL context; it is made here instead, right
// before the module (and with it the engine) is loaded. Where there is no
// OpenGL at all (headless runs), the engine is told to draw in software.
// The engine ends the whole process at start when it runs as root with its
// sandbox on, as it does in most containers; pages would never open there.
void allowEngineAsRoot()
{
    if (geteuid() != 0)
        return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains("--no-sandbox") || !qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qCWarning(lcWebProvider) << "running as root: the web engine's sandbox is turned off";
    addEngineFlag("--no-sandbox");
}

// Pages take the pointer as a finger (the web views send it as touches), so
// they are told a touch screen is there: their scripts then follow touches
// (carousels and the like) instead of waiting for mouse drags.
void offerTouches()
{
    if (!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--touch-events"))
        addEngineFlag("--touch-events=enabled");
}

void prepareEngine()
{
    allowEngineAsRoot();
    offerTouches();
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    if (!context->create()) {
        qCInfo(lcWebProvider) << "no OpenGL here; the web engine draws in software";
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
    }
    qt_gl_set_global_share_context(context);
}

const Storyboard::ProviderRegistration webPage(QStringLiteral("Home"), QStringLiteral("Web"), QStringLiteral("kvtweb"),
                                               prepareEngine);
// The borrow tab's page, made when that tab first comes on screen.
const Storyboard::ProviderRegistration borrowPage(QStringLiteral("Borrow"), QStringLiteral("webV"),
                                                  QStringLiteral("kvtweb"), prepareEngine);
} // namespace
