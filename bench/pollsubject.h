#pragma once

#include <functional>

// The tool as the poll measurements drive it: the transaction path alone or the whole window.
class PollSubject
{
public:
    virtual ~PollSubject() = default;

    // Start-up as the window's load event runs it; true when COM1 is open and nothing was refused.
    [[nodiscard]] virtual bool start() = 0;

    virtual void singlePoll() = 0;                 // what "单次" does
    virtual void startCyclic(int intervalMs) = 0;  // the interval typed in, then "循环"
    virtual void stopCyclic() = 0;                 // "停止"
    virtual int pollCount() const = 0;             // lblCounter

    // Called by the subject as soon as the last value box of a poll reply has been set.
    std::function<void()> replyShown;
};
