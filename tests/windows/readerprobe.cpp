// The reader-thread line: a CommReader in blocking ReadFile hands bytes to the event loop, and
// the event loop's thread writes the polls with WriteFile. One JSON line per poll on standard
// output (wall-clock microseconds, to be set against the simulator's log), then a summary
// line; exit status 0 when every reply came whole.
//   readerprobe PORT BAUD [--polls N] [--overlapped] [--gap MS]
//               [--timeouts INTERVAL,MULTIPLIER,CONSTANT]
// The read timeouts are 1, 0, 100 ms: ReadFile returns 1 ms after the last byte that came, or
// after 100 ms with nothing; --timeouts sets all three (MAXDWORD spelt "max"). --gap is the
// pause between a reply and the next poll (default 20 ms).
#include "commport.h"
#include "commreader.h"
#include "pollrun.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: readerprobe PORT BAUD [--polls N] [--overlapped] [--gap MS] "
                             "[--timeouts INTERVAL,MULTIPLIER,CONSTANT]\n");
        return 2;
    }
    const auto option = [&args](const char *name, int fallback) {
        const int i = int(args.indexOf(QString::fromLatin1(name)));
        return i > 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
    };
    const std::string portName = args.at(1).toStdString();
    const DWORD baud = DWORD(args.at(2).toUInt());
    const bool overlapped = args.contains(QStringLiteral("--overlapped"));
    const int polls = option("--polls", 100);
    const int gap = option("--gap", 20);

    COMMTIMEOUTS timeouts = probe::gapTimeouts(1, 100);
    const int ti = int(args.indexOf(QStringLiteral("--timeouts")));
    if (ti > 0 && ti + 1 < args.size()) {
        const QStringList t = args.at(ti + 1).split(QLatin1Char(','));
        const auto value = [](const QString &s) {
            return s == QLatin1String("max") ? MAXDWORD : DWORD(s.toUInt());
        };
        if (t.size() != 3) {
            std::fprintf(stderr, "readerprobe: --timeouts INTERVAL,MULTIPLIER,CONSTANT\n");
            return 2;
        }
        timeouts.ReadIntervalTimeout = value(t.at(0));
        timeouts.ReadTotalTimeoutMultiplier = value(t.at(1));
        timeouts.ReadTotalTimeoutConstant = value(t.at(2));
    }

    std::string error;
    const HANDLE port = probe::openPort(portName, overlapped, error);
    if (port == INVALID_HANDLE_VALUE
        || !probe::configurePort(port, baud, timeouts, error)) {
        std::fprintf(stderr, "readerprobe: %s\n", error.c_str());
        return 1;
    }

    CommReader reader(port, overlapped);
    PollRun run(port, overlapped, polls, gap, 1000);
    QObject::connect(&reader, &CommReader::bytesRead, &run, &PollRun::takeBytes);
    const auto fail = [&app](const QString &what) {
        std::fprintf(stderr, "readerprobe: %s\n", qPrintable(what));
        app.exit(1);
    };
    QObject::connect(&reader, &CommReader::failed, &app, fail);
    QObject::connect(&run, &PollRun::failed, &app, fail);
    QObject::connect(&run, &PollRun::finished, &app, [&app] { app.exit(0); });
    reader.start();
    run.start();
    const int status = app.exec();
    reader.stop();
    CloseHandle(port);

    int whole = 0;
    qint64 longestWrite = 0;
    int n = 0;
    for (const PollRun::Poll &p : run.polls()) {
        whole += p.whole ? 1 : 0;
        longestWrite = std::max(longestWrite, p.writeReturnUs - p.writtenUs);
        std::printf("{\"poll\":%d,\"written\":%lld,\"write_returned\":%lld,\"last_read\":%lld,"
                    "\"seen\":%lld,\"bytes\":%d,\"pieces\":%d,\"whole\":%s}\n",
                    ++n, static_cast<long long>(p.writtenUs),
                    static_cast<long long>(p.writeReturnUs), static_cast<long long>(p.lastReadUs),
                    static_cast<long long>(p.seenUs), p.bytes, p.pieces,
                    p.whole ? "true" : "false");
    }
    const auto shown = [](DWORD v) {
        return v == MAXDWORD ? std::string("MAXDWORD") : std::to_string(v);
    };
    std::printf("readerprobe: %s at %lu baud, %s port, read timeouts %s/%s/%s: "
                "%d of %d replies whole; %ld reads (%ld empty); longest WriteFile %lld us\n",
                portName.c_str(), static_cast<unsigned long>(baud),
                overlapped ? "overlapped" : "synchronous",
                shown(timeouts.ReadIntervalTimeout).c_str(),
                shown(timeouts.ReadTotalTimeoutMultiplier).c_str(),
                shown(timeouts.ReadTotalTimeoutConstant).c_str(),
                whole, int(run.polls().size()), reader.reads(), reader.emptyReads(),
                static_cast<long long>(longestWrite));
    return status == 0 && whole == polls ? 0 : 1;
}
