#pragma once

class QNetworkReply;

// The longest one request may take from start to end, however steadily
// its bytes trickle in (the transfer timeout only catches silence). A reply
// still running at its deadline is aborted.
class RequestDeadline
{
public:
    // Watches reply from now on; call right after the request is made.
    // milliseconds <= 0 sets no deadline.
    static void arm(QNetworkReply *reply, int milliseconds);
    // Whether arm() aborted the reply at its deadline.
    static bool passed(const QNetworkReply *reply);
};
