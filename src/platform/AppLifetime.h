#pragma once

class QObject;

// Objects that live as long as the application. Children of the application
// object are deleted only after it has shut its event delivery down, and a
// network manager deleted then still has its worker thread delivering into
// the closed application (a crash at exit when a request is on its way).
// Objects handed over here are deleted while the application is still
// whole, as its destructor begins.
class AppLifetime
{
public:
    // Parents object to the application and deletes it, newest first, when
    // the application is destroyed.
    static void adopt(QObject *object);
};
