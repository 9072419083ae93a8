#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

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
// TIME is local ISO 8601 to the microsecond with the offset from UTC. Each line goes to the file
// as it happens, so a crash loses at most the line being written. A log that cannot be written
// (no folder, no rights, disk full) is reported once as a diagnostic and the tool goes on without the lines lost.
// The two files are made for this run alone: a run that starts in the same second as another
// takes <start>-2, -3 and so on. A file of the pair, or the folder, removed while the tool runs is
// noticed at the next line, reported once, and the log goes on in a new pair of files, in the
// folder made again.
class SessionLog final : public transactions::TrafficObserver
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `directory` is made when missing; a relative one is taken from the working directory.
    // `clock` for tests: by default the system clock.
    explicit SessionLog(const QString &directory, Clock clock = {});

    QString trafficPath() const { return m_traffic.fileName(); }
    QString valuesPath() const { return m_values.fileName(); }

    void requestSent(const modbus::Frame &request, transactions::SendOutcome outcome) override;
    void received(const QByteArray &bytes, const transactions::DecodedReply *reply) override;
    void noReply(const modbus::Frame &request) override;

private:
    bool openPair();
    bool removed() const;
    void writeLine(QFile &file, const QString &line);
    void append(QFile &file, const QString &line);
    void fail(const QString &path, const QString &why);

    Clock m_clock;
    QString m_folder;
    QFile m_traffic;
    QFile m_values;
    bool m_reported = false;
};

// A moment as the log writes it: "2026-12-31T18:17:53.123456+08:00", local time.
QString logTimeStamp(std::chrono::system_clock::time_point moment);

// The start of a run in the log's file names: "2026-12-31_18-17-53", local time.
QString logFileTime(std::chrono::system_clock::time_point moment);

// A CSV row (RFC 4180): fields holding a comma, a double quote or a line break are quoted, a
// double quote inside doubled.
QString csvRow(const QStringList &fields);
