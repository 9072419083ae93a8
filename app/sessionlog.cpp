#include "app/sessionlog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "registers/registermap.h"
#include "serial/diagnostics.h"
#include "transactions/panel.h"

namespace {

using namespace std::chrono;

QByteArray hexBytes(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper();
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
    return localSecond(moment, nullptr).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
}

QString csvRow(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',');
}

SessionLog::SessionLog(const QString &directory, const transactions::Panel &panel, Clock clock)
    : m_panel(panel), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return system_clock::now(); };
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(directory));
    const QString start = logFileTime(m_clock());
    m_traffic.setFileName(QDir(folder).filePath(QStringLiteral("traffic-%1.log").arg(start)));
    m_values.setFileName(QDir(folder).filePath(QStringLiteral("values-%1.csv").arg(start)));
    if (!QDir().mkpath(folder)) {
        fail(folder, QStringLiteral("the folder cannot be made"));
        return;
    }
    if (open(m_values) && m_values.size() == 0) {
        QStringList header{QStringLiteral("时间")};
        for (const registers::RegisterInfo &info : registers::registerMap())
            header.append(QString::fromUtf8(info.caption.data(), qsizetype(info.caption.size())));
        writeLine(m_values, csvRow(header));
    }
    open(m_traffic);
}

// Unbuffered: each line is one write to the system, none waits in the program.
bool SessionLog::open(QFile &file)
{
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return true;
    fail(file.fileName(), file.errorString());
    return false;
}

void SessionLog::writeLine(QFile &file, const QString &line)
{
    if (!file.isOpen())
        return;
    const QByteArray bytes = (line + u'\n').toUtf8();
    if (file.write(bytes) != bytes.size())
        fail(file.fileName(), file.errorString());
}

void SessionLog::fail(const QString &path, const QString &why)
{
    if (m_reported)
        return;
    m_reported = true;
    serial::reportDiagnostic(QStringLiteral("vr2750k-tool: the session log cannot be written: %1: %2; "
                            "going on without it.")
                 .arg(path, why));
}

void SessionLog::requestSent(const modbus::Frame &request, transactions::SendOutcome outcome)
{
    const QByteArray bytes(reinterpret_cast<const char *>(request.data()),
                           qsizetype(request.size()));
    writeLine(m_traffic, QStringLiteral("%1\trequest\t%2\t%3")
                             .arg(logTimeStamp(m_clock()), QString::fromLatin1(hexBytes(bytes)),
                                  transactions::sendOutcomeText(outcome)));
}

void SessionLog::received(const QByteArray &bytes, const transactions::DecodedReply *reply)
{
    const QString stamp = logTimeStamp(m_clock());
    writeLine(m_traffic, QStringLiteral("%1\treceived\t%2\t%3")
                             .arg(stamp, QString::fromLatin1(hexBytes(bytes)),
                                  transactions::verdictText(reply)));
    if (!reply || !reply->believed() || reply->kind != transactions::ReplyKind::Poll)
        return;
    // The values as the reply gave them, even in a box the technician is typing in; the boxes
    // beyond a short reply as they stand.
    QStringList row{stamp};
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        row.append(r < reply->values.size() ? reply->values.at(r)
                                            : m_panel.text(transactions::Control::txtValue, r));
    }
    writeLine(m_values, csvRow(row));
}

void SessionLog::noReply(const modbus::Frame &)
{
    writeLine(m_traffic, QStringLiteral("%1\treceived\t\tno reply").arg(logTimeStamp(m_clock())));
}
