/*
 * Ties a paged list to a screen. Each page request is a POST of user id, page index and page size
 * to path, the screen's progress overlay is shown while the list is busy, and refusals and
 * failures appear as toasts.
 */
#include "ui/PagedListBinding.h"

#include "platform/PagedListController.h"
#include "platform/RowListModel.h"
#include "service/AppConfig.h"
#include "service/FormParameters.h"
#include "service/KVTExtension.h"
#include "service/KVTUserModel.h"
#include "service/KVTsessionMangger.h"
#include "ui/KVTBaseViewController.h"

#include <QPointer>

void PagedListBinding::bind(KVTBaseViewController *screen, PagedListController *list, const QString &path,
                            int pageSize)
{
    QPointer<KVTBaseViewController> self(screen);
    list->setSender([self, path, pageSize](int pageIndex, const PagedListController::Completion &done) {
        // Once the screen is gone, no request is sent and done is never called.
        if (!self)
            return;
        self->showProgressOverlay();
        FormParameters form;
        // The uid is read when each page is requested, not when the list is bound.
        form.add(QStringLiteral("userId"), KVTUserModel::sharedUserModel()->uid())
            .add(QStringLiteral("pageIndex"), QString::number(pageIndex))
            .add(QStringLiteral("pageSize"), QString::number(pageSize));
        KVTsessionMangger::sharedManger()->POST(AppConfig::shared().urlForPath(path), form, done.answered,
                                               done.failed, self);
    });
    // With screen as the context, these connections are dropped when it is destroyed, so the raw
    // pointer is never used afterwards.
    QObject::connect(list, &PagedListController::busyChanged, screen, [screen](bool busy) {
        if (!busy)
            screen->hideProgressOverlay();
    });
    QObject::connect(list, &PagedListController::refused, screen,
                     [screen](int, const QString &message) { screen->makeToastTip(message); });
    QObject::connect(list, &PagedListController::failed, screen, [screen](int, const RequestError &) {
        screen->makeToastTip(KVTExtension::networkFailure());
    });
}
