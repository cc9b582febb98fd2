// The document page with a sample document, and the web page screen with
// the sample service's activity page.
#include "SampleOpeners.h"

#include "platform/Screen.h"
#include "service/AppConfig.h"

#include <QUrl>

namespace {
const bool contract = SampleOpeners::add(QStringLiteral("Login/Contract"), [](Screen *screen) {
    screen->setTitle(QStringLiteral("积分规则"));
    screen->setProperty(
        "content",
        QStringLiteral("<h3>积分规则</h3>"
                       "<p>1. 会员每日签到可获得 10 积分，连续签到 7 天额外获得 50 积分。</p>"
                       "<p>2. 积分可在积分商城兑换商品，兑换后不予退还。</p>"
                       "<p>3. 积分有效期为获得之日起 24 个月，到期自动清零。</p>"
                       "<p>4. Points earned in 2024 expire on 31 December 2026; order numbers such as "
                       "KVT202405301000 are shown in the order list.</p>"));
});

const bool webPage = SampleOpeners::add(QStringLiteral("Home/Web"), [](Screen *screen) {
    // The service's own origin: the sample pages are served beside its paths.
    const QUrl base(AppConfig::shared().serviceBase());
    screen->setTitle(QStringLiteral("活动"));
    screen->setProperty("urlString", base.resolved(QUrl(QStringLiteral("/pages/activity.html"))).toString());
});
} // namespace
