#include "app/sessionlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <utility>

#include "cmdline/timestamp.h"
#include "i18n/systemerror.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "serial/diagnostics.h"
#include "storage/sizetext.h"

namespace {

using namespace std::chrono;
using nanoseconds_t = std::chrono::nanoseconds;

QByteArray hexBytes(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper();
}

constexpr QLatin1String kReceived("received");

// A line of the traffic log: when, what ("request", "received"), the bytes as hex, and what became
// of them.
QString trafficLine(const QString &stamp, QLatin1String event, const QByteArray &bytes,
                    const QString &verdict)
{
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(stamp, event, QString::fromLatin1(hexBytes(bytes)), verdict);
}

QDateTime localSecond(system_clock::time_point moment, int *microsecond)
{
    const qint64 us = duration_cast<microseconds>(moment.time_since_epoch()).count();
    qint64 seconds = us / 1000000;
    qint64 rest = us % 1000000;
    if (rest < 0) {
        rest += 1000000;
        --seconds;
    }
    if (microsecond)
        *microsecond = int(rest);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

QString csvField(const QString &field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quoted = false;
    for (const QChar c : field) {
        if (special.contains(c)) {
            quoted = true;
            break;
        }
    }
    if (!quoted)
        return field;
    QString text = field;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return u'"' + text + u'"';
}

} // namespace

QString logTimeStamp(system_clock::time_point moment)
{
    int microsecond = 0;
    const QDateTime local = localSecond(moment, &microsecond);
    const int offset = local.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral(".%1%2%3:%4")
              .arg(microsecond, 6, 10, QLatin1Char('0'))
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString logFileTime(system_clock::time_point moment)
{
    return QString::fromStdString(
        cmdline::localFileTime(duration_cast<nanoseconds_t>(moment.time_since_epoch()).count()));
}

QString csvRow(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',');
}

namespace {

std::int64_t sinceEpochNs(system_clock::time_point moment)
{
    return duration_cast<nanoseconds_t>(moment.time_since_epoch()).count();
}

std::vector<storage::PartFile> logFiles(const QString &folder)
{
    const std::string path = QFile::encodeName(folder).toStdString();
    return {{{path, "traffic-", ".log", ""}, ""},
            {{path, "values-", ".csv", ""}, registers::valuesHeader()}};
}

QString pathText(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

SessionLog::SessionLog(const QString &directory, Clock clock, storage::PartRules rules)
    : m_clock(clock ? clock : Clock([] { return system_clock::now(); })),
      m_log(storage::systemFiles(), rules,
            logFiles(QDir::cleanPath(QDir::current().absoluteFilePath(directory))),
            clock ? storage::BackgroundLog::Mode::Inline : storage::BackgroundLog::Mode::Thread,
            // A test's clock moves only when it is read: syncs go by the time of the last line.
            clock ? storage::BackgroundLog::MonoClock([this] { return m_lastNs; })
                  : storage::BackgroundLog::MonoClock()),
      m_limit(rules.limitBytes)
{
    m_lastNs = sinceEpochNs(m_clock());
    m_log.open(m_lastNs);
    sayWhatHappened();
}

QString SessionLog::trafficPath() const
{
    return pathText(m_log.currentPath(Traffic));
}

QString SessionLog::valuesPath() const
{
    return pathText(m_log.currentPath(Values));
}

void SessionLog::writeLine(File file, const QString &line, system_clock::time_point moment)
{
    m_lastNs = sinceEpochNs(moment);
    m_log.append(file, line.toUtf8().toStdString(), m_lastNs);
    sayWhatHappened();
}

// What the log's thread found since the last look: a log that cannot be written (once), the
// pair removed (each time), the limit passed (once), a part that stays plain (once).
void SessionLog::sayWhatHappened()
{
    for (const storage::PartEvent &e : m_log.takeEvents()) {
        switch (e.kind) {
        case storage::PartEvent::CannotWrite:
            if (std::exchange(m_reported, true))
                break;
            serial::reportDiagnostic(
                QCoreApplication::translate("SessionLog",
                                            "vr2750k-tool: the session log cannot be written: "
                                            "%1: %2; going on without it.")
                    .arg(pathText(e.path),
                         e.folder ? QCoreApplication::translate("SessionLog",
                                                                "the folder cannot be made")
                                  : i18n::systemErrorText(e.error)));
            break;
        case storage::PartEvent::Removed:
            serial::reportDiagnostic(
                QCoreApplication::translate("SessionLog",
                                            "vr2750k-tool: the session log %1 was removed; "
                                            "going on in %2 and %3.")
                    .arg(pathText(e.before.at(Traffic)), pathText(e.after.at(Traffic)),
                         pathText(e.after.at(Values))));
            break;
        case storage::PartEvent::LimitPassed:
            serial::reportDiagnostic(
                QCoreApplication::translate("SessionLog",
                                            "vr2750k-tool: the session log's parts in %1 passed "
                                            "their limit of %2 bytes; from now on its oldest "
                                            "parts are removed, first %3.")
                    .arg(pathText(storage::folderOf(e.path)),
                         QString::fromStdString(storage::sizeText(m_limit)),
                         pathText(storage::nameOf(e.path))));
            break;
        case storage::PartEvent::CannotCompress:
            if (std::exchange(m_compressionReported, true))
                break;
            serial::reportDiagnostic(
                QCoreApplication::translate("SessionLog",
                                            "vr2750k-tool: the session log's part %1 cannot be "
                                            "compressed: %2; it stays as it is.")
                    .arg(pathText(e.path),
                         i18n::systemErrorText(e.error)));
            break;
        }
    }
}

void SessionLog::requestSent(const modbus::Frame &request, transactions::SendOutcome outcome)
{
    const QByteArray bytes(reinterpret_cast<const char *>(request.data()),
                           qsizetype(request.size()));
    const system_clock::time_point now = m_clock();
    writeLine(Traffic, trafficLine(logTimeStamp(now), QLatin1String("request"), bytes,
                                   transactions::sendOutcomeText(outcome)),
              now);
}

void SessionLog::received(const QByteArray &bytes, const transactions::DecodedReply *reply)
{
    const system_clock::time_point now = m_clock();
    const QString stamp = logTimeStamp(now);
    // An echoing adapter's echo, dropped, on a line of its own before the reply it came with.
    const int echo = reply ? reply->adapterEcho : 0;
    if (echo > 0)
        writeLine(Traffic,
                  trafficLine(stamp, kReceived, bytes.first(echo),
                              transactions::reasonText(modbus::Reason::Echo)),
                  now);
    writeLine(Traffic,
              trafficLine(stamp, kReceived, bytes.sliced(echo), transactions::verdictText(reply)),
              now);
    if (!reply || !reply->believed() || reply->kind != transactions::ReplyKind::Poll)
        return;
    // The values as the reply gave them, also for a box the technician is typing in; the
    // registers the reply did not carry are empty fields.
    QStringList row{stamp};
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const int i = r - reply->firstRow;
        row.append(i >= 0 && i < reply->values.size() ? reply->values.at(i) : QString());
    }
    writeLine(Values, csvRow(row), now);
}

void SessionLog::noReply(const modbus::Frame &)
{
    const system_clock::time_point now = m_clock();
    writeLine(Traffic,
              trafficLine(logTimeStamp(now), kReceived, {},
                          transactions::reasonText(modbus::Reason::NoReply)),
              now);
}
