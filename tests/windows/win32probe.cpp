// The bare Win32 line: opens the port, writes one poll and reads the reply with ReadFile under
// COMMTIMEOUTS, in one thread. Prints what came back; exit status 0 for a whole, sound reply.
// With --wait-event it first waits up to 2 s for EV_RXCHAR by an overlapped WaitCommEvent (what
// QSerialPort waits on before it reads) and says whether the event came.
//   win32probe PORT BAUD [--wait-event]
#include "commport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--wait-event")) {
        std::fprintf(stderr, "usage: win32probe PORT BAUD [--wait-event]\n");
        return 2;
    }
    const std::string port = argv[1];
    const DWORD baud = DWORD(std::strtoul(argv[2], nullptr, 10));
    const bool waitEvent = argc == 4;

    std::string error;
    const HANDLE h = probe::openPort(port, waitEvent, error);
    if (h == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "win32probe: %s\n", error.c_str());
        return 1;
    }
    // Waits up to 1 s for the first byte, then ends the reply at a 50 ms silence.
    COMMTIMEOUTS t = {};
    t.ReadIntervalTimeout = 50;
    t.ReadTotalTimeoutConstant = 1000;
    if (!probe::configurePort(h, baud, t, error)) {
        std::fprintf(stderr, "win32probe: %s\n", error.c_str());
        return 1;
    }
    OVERLAPPED ov = {};
    OVERLAPPED *overlapped = nullptr;
    if (waitEvent) {
        ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        overlapped = &ov;
    }
    // One I/O at a time: an overlapped call is waited for before the next.
    const auto finish = [&](BOOL started, DWORD &n, DWORD waitMs) {
        if (started || !overlapped)
            return started != FALSE;
        if (GetLastError() != ERROR_IO_PENDING)
            return false;
        if (WaitForSingleObject(ov.hEvent, waitMs) != WAIT_OBJECT_0) {
            CancelIoEx(h, &ov);
            GetOverlappedResult(h, &ov, &n, TRUE);
            SetLastError(WAIT_TIMEOUT);
            return false;
        }
        return GetOverlappedResult(h, &ov, &n, FALSE) != FALSE;
    };

    DWORD written = 0;
    if (!finish(WriteFile(h, probe::kPoll.data(), DWORD(probe::kPoll.size()), &written,
                          overlapped), written, 1000)
        || written != probe::kPoll.size()) {
        std::fprintf(stderr, "win32probe: WriteFile: %s\n", probe::lastErrorText().c_str());
        return 1;
    }
    const std::int64_t sent = probe::wallMicroseconds();
    if (waitEvent) {
        SetCommMask(h, EV_RXCHAR);
        DWORD events = 0, unused = 0;
        const bool came = finish(WaitCommEvent(h, &events, overlapped), unused, 2000);
        const std::string what = came ? ((events & EV_RXCHAR) ? "EV_RXCHAR came"
                                                              : "returned without EV_RXCHAR")
                                      : "failed: " + probe::lastErrorText();
        std::printf("win32probe: WaitCommEvent(EV_RXCHAR) %s, after %lld us\n", what.c_str(),
                    static_cast<long long>(probe::wallMicroseconds() - sent));
    }
    std::uint8_t reply[256];
    std::size_t got = 0;
    int reads = 0;
    while (got < probe::kReplyLength) {
        DWORD n = 0;
        if (!finish(ReadFile(h, reply + got, DWORD(sizeof reply - got), &n, overlapped), n,
                    2000)) {
            std::fprintf(stderr, "win32probe: ReadFile: %s\n", probe::lastErrorText().c_str());
            return 1;
        }
        ++reads;
        if (n == 0)
            break;
        got += n;
    }
    const std::int64_t done = probe::wallMicroseconds();
    CloseHandle(h);
    const bool whole = got == probe::kReplyLength && probe::crcGood(reply, got);
    std::printf("win32probe: %s at %lu baud: %zu bytes in %d reads, %lld us after the poll, %s\n",
                port.c_str(), static_cast<unsigned long>(baud), got, reads,
                static_cast<long long>(done - sent), whole ? "whole, CRC good" : "NOT whole");
    std::printf("reply: %s\n", probe::hex(reply, got).c_str());
    return whole ? 0 : 1;
}
