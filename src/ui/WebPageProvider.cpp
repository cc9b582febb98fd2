#include "platform/Storyboard.h"

// The web views come with the web engine in the kvtweb module, which
// is loaded when the first of them is made rather than at launch.
namespace {
const Storyboard::ProviderRegistration webPage(QStringLiteral("Home"), QStringLiteral("Web"), QStringLiteral("kvtweb"));
// The borrow tab's page, made when that tab first comes on screen.
const Storyboard::ProviderRegistration borrowPage(QStringLiteral("Borrow"), QStringLiteral("webV"), QStringLiteral("kvtweb"));
}
