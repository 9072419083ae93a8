#pragma once

#include <cstddef>

class QIODevice;

namespace trend {
class History;
}

// Polls first to end - 1 of the history as CSV under the header of every file of values
// (registers::valuesHeader), its first seven columns: "time", then the six registers' names
// (air_temperature ... co2); then a row a
// poll: its time as the session log writes times (local, to the microsecond, with the offset
// from UTC) and its six values as the value boxes show them, empty where the poll has none (all
// six for a poll that got no believed reply). False when `out` took a write short.
bool writeTrendCsv(QIODevice &out, const trend::History &history, std::size_t first,
                   std::size_t end);
