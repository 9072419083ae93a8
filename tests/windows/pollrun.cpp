/*
 * Runs a chain of polls on one thread, one open at a time. sendNext writes the request and starts
 * the give-up timer, takeBytes gathers the reply, and closePoll, reached by enough bytes or by the
 * timer, stores the result and schedules the next sendNext.
 */
#include "pollrun.h"

#include "commport.h"

PollRun::PollRun(HANDLE port, bool overlapped, int polls, int gapMs, int giveUpMs,
                 QObject *parent)
    : QObject(parent), port_(port), overlapped_(overlapped), count_(polls), gapMs_(gapMs)
{
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(giveUpMs);
    connect(&giveUp_, &QTimer::timeout, this, &PollRun::closePoll);
}

void PollRun::start()
{
    sendNext();
}

void PollRun::sendNext()
{
    // Polls given up on are in done_ too, so they count towards the total.
    if (int(done_.size()) >= count_) {
        emit finished();
        return;
    }
    current_ = Poll();
    reply_.clear();
    open_ = true;
    current_.writtenUs = probe::wallMicroseconds();
    DWORD written = 0;
    bool ok = false;
    if (overlapped_) {
        OVERLAPPED ov = {};
        ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ok = WriteFile(port_, probe::kPoll.data(), DWORD(probe::kPoll.size()), &written, &ov);
        if (!ok && GetLastError() == ERROR_IO_PENDING)
            ok = GetOverlappedResult(port_, &ov, &written, TRUE);
        CloseHandle(ov.hEvent);
    } else {
        ok = WriteFile(port_, probe::kPoll.data(), DWORD(probe::kPoll.size()), &written, nullptr);
    }
    current_.writeReturnUs = probe::wallMicroseconds();
    if (!ok || written != probe::kPoll.size()) {
        emit failed(QString::fromStdString("WriteFile: " + probe::lastErrorText()));
        return;
    }
    // Runs from the end of the write and is not restarted by bytes, so it limits the whole reply.
    giveUp_.start();
}

void PollRun::takeBytes(const QByteArray &bytes, qint64 readAtUs)
{
    // Taken before any other work, to time the event loop's delay alone.
    const qint64 seen = probe::wallMicroseconds();
    if (!open_)
        return; // a late byte of a reply given up on
    reply_ += bytes;
    ++current_.pieces;
    current_.lastReadUs = readAtUs;
    current_.seenUs = seen;
    // Too many bytes also close the poll, but closePoll then marks it not whole.
    if (reply_.size() >= int(probe::kReplyLength))
        closePoll();
}

void PollRun::closePoll()
{
    if (!open_)
        return;
    open_ = false;
    giveUp_.stop();
    current_.bytes = int(reply_.size());
    current_.whole = reply_.size() == int(probe::kReplyLength)
        && probe::crcGood(reinterpret_cast<const std::uint8_t *>(reply_.constData()),
                          std::size_t(reply_.size()));
    done_.push_back(current_);
    QTimer::singleShot(gapMs_, this, &PollRun::sendNext);
}
