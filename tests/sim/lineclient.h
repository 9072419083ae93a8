#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// The tool's end of the simulator's pseudo-terminal, opened raw as a serial port is.
class LineClient final
{
public:
    LineClient() = default;
    ~LineClient() { close(); }
    LineClient(const LineClient &) = delete;
    LineClient &operator=(const LineClient &) = delete;

    // Opens the line at `baud` (as a number: 9600, 38400, ...).
    [[nodiscard]] bool open(const QString &path, int baud = 9600)
    {
        close();
        fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios raw{};
        if (fd_ < 0 || tcgetattr(fd_, &raw) != 0)
            return false;
        cfmakeraw(&raw);
        return setBaud(raw, baud) && tcsetattr(fd_, TCSANOW, &raw) == 0;
    }

    // Sets the line to another speed, as a master does between two requests.
    [[nodiscard]] bool setBaud(int baud)
    {
        termios settings{};
        return fd_ >= 0 && tcgetattr(fd_, &settings) == 0 && setBaud(settings, baud)
               && tcsetattr(fd_, TCSANOW, &settings) == 0;
    }

    [[nodiscard]] bool send(const QByteArray &bytes)
    {
        return fd_ >= 0
               && ::write(fd_, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    }

    // Up to n bytes, waiting for them at most timeoutMs.
    QByteArray receive(qsizetype n, int timeoutMs = 5000)
    {
        QByteArray got;
        const QDeadlineTimer deadline(timeoutMs);
        while (got.size() < n && fd_ >= 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[512];
            const ssize_t r = ::read(fd_, buffer, std::size_t(std::min<qsizetype>(n - got.size(),
                                                                              sizeof buffer)));
            if (r <= 0)
                break;
            got.append(buffer, r);
        }
        return got;
    }

    // Drops whatever has arrived and not been read.
    void discardInput()
    {
        if (fd_ >= 0)
            tcflush(fd_, TCIFLUSH);
    }

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    static bool setBaud(termios &settings, int baud)
    {
        // The C library takes the speed as its number as well as by its B constant.
        return cfsetspeed(&settings, speed_t(baud)) == 0;
    }

    int fd_ = -1;
};
