#pragma once

#include <windows.h>

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <vector>

// Writes the poll a given number of times from the event loop's thread, each after the
// previous reply is whole (or given up on), and keeps for each poll when it went out and when
// the event loop had its reply's last byte.
class PollRun : public QObject
{
    Q_OBJECT

public:
    struct Poll {
        qint64 writtenUs = 0;     // WriteFile called
        qint64 writeReturnUs = 0; // WriteFile (or its overlapped result) returned
        qint64 lastReadUs = 0;    // the reader's ReadFile that brought the last byte returned
        qint64 seenUs = 0;        // the event loop had the last byte
        int bytes = 0;
        int pieces = 0;           // reads the reply came in
        bool whole = false;       // 53 bytes, CRC good
    };

    PollRun(HANDLE port, bool overlapped, int polls, int gapMs, int giveUpMs,
            QObject *parent = nullptr);

    void start();
    void takeBytes(const QByteArray &bytes, qint64 readAtUs);
    const std::vector<Poll> &polls() const { return done_; }

signals:
    void finished();
    void failed(const QString &what);

private:
    void sendNext();
    void closePoll();

    HANDLE port_;
    bool overlapped_;
    int count_;
    int gapMs_;
    QTimer giveUp_;
    QByteArray reply_;
    Poll current_;
    bool open_ = false;
    std::vector<Poll> done_;
};
