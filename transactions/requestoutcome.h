#pragma once

#include <QString>

namespace transactions {

struct DecodedReply;

// Why the line gave up a request that waited for its turn or awaited its reply.
enum class GiveUp {
    Stopped,      // "停止" dropped what waited
    PortClosed,   // "关闭串口"
    PortChanged,  // another port or speed was chosen, or the port was opened anew
    PortLost,     // the port's device went away
};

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
    // Why it was not confirmed, as a phrase for the tooltips ("设备没有回复"); empty when it was.
    QString phrase;

    bool confirmed() const { return kind == Answered; }
};

} // namespace transactions
