#pragma once

#include <algorithm>
#include <chrono>

#include "transactions/transaction.h"

// Moves a line's clock that a test holds on by `time`, the line's timer firing on the way at each
// moment it was set for, as it would on the event loop.
inline void advanceLine(transactions::Transaction &transaction,
                        transactions::Transaction::Clock::time_point &now,
                        std::chrono::microseconds time)
{
    const auto until = now + time;
    for (auto wake = transaction.nextLineTime(); wake && *wake <= until;
         wake = transaction.nextLineTime()) {
        now = std::max(now, *wake);
        transaction.lineTimeUp();
    }
    now = until;
    transaction.lineTimeUp();
}
