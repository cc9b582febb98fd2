#include "platform/Storyboard.h"

// The web page screen comes with the web engine in the kvtweb module, which
// is loaded when the first web page is opened rather than at launch.
namespace {
const Storyboard::ProviderRegistration webPage(QStringLiteral("Home"), QStringLiteral("Web"), QStringLiteral("kvtweb"));
}
