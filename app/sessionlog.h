#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

#include "storage/backgroundlog.h"
#include "transactions/traffic.h"

// The session log of one run, in a folder the technician names: what went over the line, and
// the values each decoded poll showed.
//   traffic-<start>.log  one line per request, per receive event and per reply not come in time:
//                        TIME <tab> request|received <tab> HEX BYTES <tab> VERDICT
//                        (a reply not come: received, no bytes, "no reply"; the echo of an
//                        echoing adapter: received, its bytes, "echo", before the reply's line)
//   values-<start>.csv   the header row of every file of values (registers::valuesHeader:
//                        time and the register names), then one row per decoded poll:
//                        TIME, then the 24 values as the reply gave them (an empty field for
//                        each register the reply did not carry)
// TIME is local ISO 8601 to the microsecond with the offset from UTC. Each file is kept in parts
// (storage/partlog.h): a new part every hour and before a line that would take a part past
// 100 MB, named <kind>-<its start>.<N> (N from 2), each with the file's header; closed parts are
// compressed (.gz); the oldest parts of the folder go once they all pass the limit. The window
// only hands each line over: the log's own thread writes it, hands it to the disk within a
// second, and does the rest. A log that cannot be written (no folder, no rights, disk full) is
// reported once as a diagnostic and the tool goes on without the lines lost. The two files are
// made for this run alone: a run that starts in the same second as another takes <start>-2, -3
// and so on. A file of the pair, or the folder, removed while the tool runs is noticed at the
// next line, reported once, and the log goes on in a new pair of files, in the folder made again.
class SessionLog final : public transactions::TrafficObserver
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `directory` is made when missing; a relative one is taken from the working directory.
    // `clock` for tests: by default the system clock, and the log writes on its own thread;
    // with a clock given it writes within each call and hands data to the disk by that clock.
    // `rules`: when parts begin, and their limit.
    explicit SessionLog(const QString &directory, Clock clock = {},
                        storage::PartRules rules = {});

    // The current parts.
    QString trafficPath() const;
    QString valuesPath() const;
    // Returns once every line so far is in its file.
    void flush() const { m_log.flush(); }

    void requestSent(const modbus::Frame &request, transactions::SendOutcome outcome) override;
    void received(const QByteArray &bytes, const transactions::DecodedReply *reply) override;
    void noReply(const modbus::Frame &request) override;

private:
    enum File : std::size_t { Traffic, Values };

    void writeLine(File file, const QString &line, std::chrono::system_clock::time_point moment);
    void sayWhatHappened();

    Clock m_clock;
    std::int64_t m_lastNs = 0;  // the time of the last line, since 1970
    storage::BackgroundLog m_log;
    std::uint64_t m_limit;
    bool m_reported = false;
    bool m_compressionReported = false;
};

// A moment as the log writes it: "2026-12-31T18:17:53.123456+08:00", local time.
QString logTimeStamp(std::chrono::system_clock::time_point moment);

// The start of a run in the log's file names: "2026-12-31_18-17-53", local time.
QString logFileTime(std::chrono::system_clock::time_point moment);

// A CSV row (RFC 4180): fields holding a comma, a double quote or a line break are quoted, a
// double quote inside doubled.
QString csvRow(const QStringList &fields);
