#include "platform/WebAddress.h"

bool WebAddress::isWeb(const QUrl &url)
{
    // QUrl keeps the scheme in lower case.
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}
