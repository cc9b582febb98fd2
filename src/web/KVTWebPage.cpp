#include "web/KVTWebPage.h"

#include "platform/WebViewScreen.h"
#include "ui/KVTScriptBridge.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOpenGLContext>

// Exported by Qt GUI (the setter behind Qt::AA_ShareOpenGLContexts), not in its public headers.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {
Q_LOGGING_CATEGORY(lcWeb, "kvt.web")
}

KVTWebPage::KVTWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

void KVTWebPage::ensureSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    if (!context->create())
        qCInfo(lcWeb) << "no OpenGL here; the web engine draws in software";
    qt_gl_set_global_share_context(context);
}

bool KVTWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && !KVTScriptBridge::isWebAddress(url)) {
        qCWarning(lcWeb) << "not opened (only http and https):" << WebViewScreen::addressForLog(url);
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}
