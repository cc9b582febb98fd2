// The borrow tab's web view on its own, with the sample service's borrow page.
#include "SampleOpeners.h"

#include "platform/WebViewScreen.h"
#include "service/AppConfig.h"

#include <QUrl>

namespace {
const bool borrowPage = SampleOpeners::addStage(QStringLiteral("Borrow/webV"), [](SampleOpeners::Stage &stage) {
    const QUrl base(AppConfig::shared().serviceBase());
    const QUrl page = base.resolved(QUrl(QStringLiteral("/pages/borrow.html")));
    Screen *screen = stage.screen;
    stage.whenShown = [screen, page] {
        if (auto *web = qobject_cast<WebViewScreen *>(screen))
            web->loadUrl(page);
    };
});
} // namespace
