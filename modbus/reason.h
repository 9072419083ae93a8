#pragma once

#include <string_view>

// Why received bytes are believed or not: the one vocabulary of the window and the command line,
// with the words the logs give each reason. Plain C++.
namespace modbus {

// Every reason, once. The enum and its count are made from this one list, so a reason added
// anywhere in it is counted; each text table is a switch over the enum, which the build refuses
// when it misses one (-Werror=switch).
#define VR_MODBUS_REASONS(X)                                                                      \
    X(Believed)                                                                                    \
    X(NoRequest)      /* nothing was sent that they could answer */                               \
    X(NoReply)        /* nothing came in its time (told by whoever waits, not the judgement) */   \
    X(Short)          /* fewer bytes than the reply announces or needs */                         \
    X(OtherAddress)   /* from another device than the one asked */                                \
    X(Exception)      /* the device refused the request: an exception reply */                    \
    X(OtherFunction)  /* a reply to another function */                                           \
    X(BadCrc)         /* whole, but the CRC is wrong */                                           \
    X(NoData)         /* a probe reply without the two bytes of a voltage */                      \
    X(OtherRegister)  /* a write's answer about another register than the one written */          \
    X(OtherValue)     /* a write's answer naming another value than the one written */            \
    X(BadCount)       /* a byte count other than the one the request asks for */                  \
    X(BadAddress)     /* an address read's answer naming no device address (0, or above 250) */   \
    X(Echo)           /* the request itself came back: the adapter echoes, and none was expected  \
                         (told by splitEcho, modbus/adapterecho.h, not by the judgement) */      \
    X(StandardAnswer) /* an address change answered by the request's own bytes from the old      \
                         address, which does not name the new one as the board's answer does */

enum class Reason {
#define VR_REASON_ENUMERATOR(name) name,
    VR_MODBUS_REASONS(VR_REASON_ENUMERATOR)
#undef VR_REASON_ENUMERATOR
};

#define VR_REASON_ONE(name) +1
inline constexpr int kReasonCount = 0 VR_MODBUS_REASONS(VR_REASON_ONE);
#undef VR_REASON_ONE

// A reason in the words of the window's session log: "ok", "bad CRC", "exception", ...
std::string_view sessionWord(Reason reason);

// A reason in the words of the command line's trace (-v): "bad CRC", "malformed", ...; empty
// where the trace never gives it.
std::string_view traceWord(Reason reason);

} // namespace modbus
