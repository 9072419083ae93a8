#include "app/sessionlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "i18n/systemerror.h"
#include "registers/registermap.h"
#include "registers/registernames.h"
#include "serial/diagnostics.h"

namespace {

using namespace std::chrono;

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

SessionLog::SessionLog(const QString &directory, Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return system_clock::now(); };
    m_folder = QDir::cleanPath(QDir::current().absoluteFilePath(directory));
    openPair();
}

// Makes the pair of files named by the present second, or by the first free -2, -3 ... after it,
// each file new (O_EXCL), so that no two runs share a file; writes the values header.
bool SessionLog::openPair()
{
    const QString start = logFileTime(m_clock());
    const QDir dir(m_folder);
    m_traffic.setFileName(dir.filePath(QStringLiteral("traffic-%1.log").arg(start)));
    m_values.setFileName(dir.filePath(QStringLiteral("values-%1.csv").arg(start)));
    if (!QDir().mkpath(m_folder)) {
        fail(m_folder, QCoreApplication::translate("SessionLog", "the folder cannot be made"));
        return false;
    }
    const auto create = [](QFile &file) {
        const int fd = ::open(QFile::encodeName(file.fileName()).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0)
            return errno;
        ::close(fd);
        // Unbuffered: each line is one write to the system, none waits in the program.
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return 0;
        return file.error() == QFileDevice::NoError ? EIO : (errno ? errno : EIO);
    };
    for (int n = 1;; ++n) {
        const QString stem = n == 1 ? start : QStringLiteral("%1-%2").arg(start).arg(n);
        m_traffic.setFileName(dir.filePath(QStringLiteral("traffic-%1.log").arg(stem)));
        m_values.setFileName(dir.filePath(QStringLiteral("values-%1.csv").arg(stem)));
        int error = create(m_traffic);
        if (error == EEXIST)
            continue;
        if (error == 0) {
            error = create(m_values);
            if (error == EEXIST) {
                m_traffic.close();
                m_traffic.remove();
                continue;
            }
        }
        if (error != 0) {
            fail(m_traffic.isOpen() ? m_values.fileName() : m_traffic.fileName(),
                 i18n::systemErrorText(error));
            return false;
        }
        break;
    }
    append(m_values, QString::fromStdString(registers::valuesHeader()));
    return true;
}

// Whether a file of the pair has gone from its folder (removed, or its folder removed).
bool SessionLog::removed() const
{
    for (const QFile *file : {&m_traffic, &m_values}) {
        struct stat st {};
        if (file->isOpen() && ::fstat(file->handle(), &st) == 0 && st.st_nlink == 0)
            return true;
    }
    return false;
}

void SessionLog::writeLine(QFile &file, const QString &line)
{
    if (removed()) {
        const QString gone = m_traffic.fileName();
        m_traffic.close();
        m_values.close();
        if (openPair()) {
            serial::reportDiagnostic(
                QCoreApplication::translate("SessionLog",
                                            "vr2750k-tool: the session log %1 was removed; "
                                            "going on in %2 and %3.")
                    .arg(gone, m_traffic.fileName(), m_values.fileName()));
        }
    }
    append(file, line);
}

// The line in one write to the system where it takes it whole; what stops it (a full disk) is
// known by the system's own error number.
void SessionLog::append(QFile &file, const QString &line)
{
    if (!file.isOpen())
        return;
    const QByteArray bytes = (line + u'\n').toUtf8();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(file.handle(), bytes.constData() + done,
                                  std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(file.fileName(), i18n::systemErrorText(n < 0 ? errno : EIO));
            return;
        }
        done += n;
    }
}

void SessionLog::fail(const QString &path, const QString &why)
{
    if (m_reported)
        return;
    m_reported = true;
    serial::reportDiagnostic(
        QCoreApplication::translate("SessionLog",
                                    "vr2750k-tool: the session log cannot be written: %1: %2; "
                                    "going on without it.")
            .arg(path, why));
}

void SessionLog::requestSent(const modbus::Frame &request, transactions::SendOutcome outcome)
{
    const QByteArray bytes(reinterpret_cast<const char *>(request.data()),
                           qsizetype(request.size()));
    writeLine(m_traffic, trafficLine(logTimeStamp(m_clock()), QLatin1String("request"), bytes,
                                     transactions::sendOutcomeText(outcome)));
}

void SessionLog::received(const QByteArray &bytes, const transactions::DecodedReply *reply)
{
    const QString stamp = logTimeStamp(m_clock());
    // An echoing adapter's echo, dropped, on a line of its own before the reply it came with.
    const int echo = reply ? reply->adapterEcho : 0;
    if (echo > 0)
        writeLine(m_traffic, trafficLine(stamp, kReceived, bytes.first(echo),
                                         transactions::reasonText(modbus::Reason::Echo)));
    writeLine(m_traffic,
              trafficLine(stamp, kReceived, bytes.sliced(echo), transactions::verdictText(reply)));
    if (!reply || !reply->believed() || reply->kind != transactions::ReplyKind::Poll)
        return;
    // The values as the reply gave them, also for a box the technician is typing in; the
    // registers the reply did not carry are empty fields.
    QStringList row{stamp};
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const int i = r - reply->firstRow;
        row.append(i >= 0 && i < reply->values.size() ? reply->values.at(i) : QString());
    }
    writeLine(m_values, csvRow(row));
}

void SessionLog::noReply(const modbus::Frame &)
{
    writeLine(m_traffic, trafficLine(logTimeStamp(m_clock()), kReceived, {},
                                     transactions::reasonText(modbus::Reason::NoReply)));
}
