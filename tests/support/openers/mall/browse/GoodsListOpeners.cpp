// The goods of a category, as the mall home's block opens it: the first
// category of the catalogue.
#include "SampleOpeners.h"

#include "platform/Screen.h"

namespace {
const bool goodsList = SampleOpeners::add(QStringLiteral("PointMarket/goodsList"), [](Screen *screen) {
    screen->setProperty("name", QStringLiteral("数码家电"));
    screen->setProperty("categaryId", QStringLiteral("10"));
});
} // namespace
