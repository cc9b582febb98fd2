/*
 * Taps submit, then compares the toast text and the count of answered requests for path; QCOMPARE
 * returns on failure, so a wrong toast skips the count check.
 */
#include "LocalRefusal.h"

#include "FakeService.h"
#include "GuiFixture.h"
#include "platform/Screen.h"
#include "platform/Toast.h"

#include <QTest>

void LocalRefusal::check(FakeService &service, Screen *screen, QWidget *submit, const QString &toast,
                         const QString &path)
{
    GuiFixture::tap(submit);
    QCOMPARE(Toast::currentText(screen->view()), toast);
    QCOMPARE(service.requestCountOnceAnswered(path), 0);
}
