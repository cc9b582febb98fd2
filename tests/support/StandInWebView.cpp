/*
 * Registers a factory making a StandInWebView for the Borrow/webV pair, keeping any screen already
 * registered there.
 */
#include "StandInWebView.h"

#include "platform/Storyboard.h"

void StandInWebView::registerUnlessTaken()
{
    if (!Storyboard::isRegistered(QStringLiteral("Borrow"), QStringLiteral("webV")))
        Storyboard::registerScreen(QStringLiteral("Borrow"), QStringLiteral("webV"),
                                   [] { return new StandInWebView; });
}
