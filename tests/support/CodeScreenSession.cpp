/*
 * Prepares code-screen tests: start points the app at a listening fake service and installs
 * ManualTicker; reset clears stubs, tickers and login.
 */
#include "CodeScreenSession.h"

#include "AccountSession.h"
#include "FakeService.h"
#include "ManualTicker.h"

bool CodeScreenSession::start(FakeService &service)
{
    if (!service.isListening())
        return false;
    service.useAsServiceBase();
    ManualTicker::install();
    return true;
}

void CodeScreenSession::reset(FakeService &service)
{
    service.reset();
    ManualTicker::all().clear();
    AccountSession::resetLoggedOut();
}
