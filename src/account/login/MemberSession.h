#pragma once

class QJsonObject;

// What a login leaves behind, whichever screen logged the member in.
class MemberSession
{
public:
    // The member record of a login answer's "data": its user id becomes the
    // session's and the record goes with that user's settings. The password
    // is stored nowhere.
    static void store(const QJsonObject &data);
};
