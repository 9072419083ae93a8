#pragma once

#include <QString>

#include "master/master.h"

namespace transactions {

struct DecodedReply;

// Why the line gave up a request that waited for its turn or awaited its reply.
using GiveUp = master::GiveUp;

// What became of a request handed to the line: told once to whoever sent it, when it is known.
struct RequestOutcome {
    enum Kind {
        Answered,  // a reply came and was believed
        Rejected,  // bytes came and were not believed
        NoReply,      // nothing came in its time
        PortClosed,   // not sent: the port is closed
        WriteFailed,  // not sent: the port refused the bytes
        GivenUp,      // given up before its reply came (`why`), sent already or not yet (`sent`)
    };
    Kind kind = Answered;
    const DecodedReply *reply = nullptr;  // Answered, Rejected: what the bytes were decoded into
    bool sent = false;                    // GivenUp: it had gone out on the line
    GiveUp why = GiveUp::Stopped;         // GivenUp
    // NoReply: only the request's own bytes came back, taken as the adapter's echo.
    bool echoOnly = false;
    bool late = false;                    // Answered, Rejected: the reply came after its time
    // Why it was not confirmed, as a phrase for the tooltips ("设备没有回复"); empty when it was.
    QString phrase;

    bool confirmed() const { return kind == Answered; }
};

} // namespace transactions
