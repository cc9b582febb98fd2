// One list of my messages on its own: the first kind ("全部"), as the
// message page makes it and asks it for its rows once it is shown.
#include "SampleOpeners.h"

#include "content/messages/KVTMessageTableViewController.h"
#include "content/messages/KVTMineNewsController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
const bool messages = SampleOpeners::addStage(QStringLiteral("PointMarket/MessageTable"), [](SampleOpeners::Stage &stage) {
    auto *list = qobject_cast<KVTMessageTableViewController *>(stage.screen);
    if (!list)
        return;
    list->setTitle(KVTMineNewsController::listTitles().constFirst());
    list->setMesType(KVTMineNewsController::mesTypes().constFirst());
    QPointer<KVTMessageTableViewController> shown(list);
    stage.whenShown = [shown] {
        if (shown)
            shown->refreshData();
    };
});
} // namespace
