// The reply dispatcher's whole work for one poll reply in the real window (offscreen platform):
// the event count, the echo of the 53 bytes, the 24 value boxes and their colour, the lamp; and
// the same followed by the repaint that it causes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include <cstdint>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "modbus/frame.h"
#include "tests/support/fakecomm.h"
#include "transactions/transaction.h"

namespace {

// A reply of 24 registers from board 1; `shift` varies the words, so that each box changes.
QByteArray pollReply(int shift)
{
    QByteArray reply("\x01\x03\x30", 3);
    for (int r = 0; r < 24; ++r) {
        const auto word = std::uint16_t(2000 + 977 * r + shift);
        reply.append(char(word >> 8));
        reply.append(char(word & 0xFF));
    }
    const std::uint16_t crc =
        modbus::crc16(reinterpret_cast<const std::uint8_t *>(reply.constData()), 51);
    reply.append(char(crc & 0xFF));
    reply.append(char(crc >> 8));
    return reply;
}

// The window shown, and a transaction that awaits the default poll's reply.
struct Bench {
    frmMain window;
    FakeComm comm;
    transactions::Transaction transaction{comm, window};
    const QByteArray replies[2] = {pollReply(0), pollReply(1)};

    Bench()
    {
        window.show();
        QCoreApplication::processEvents();
        if (!comm.setPortOpen(true)
            || !transaction.guardedSend(transactions::ReplyKind::Poll,
                                        modbus::pollRequest(1, 3, 0, 24)))
            qFatal("the fake port is not open");
        QCoreApplication::processEvents();
    }
};

Bench *bench = nullptr;

void DispatchPollReplyInWindow(benchmark::State &state)
{
    int k = 0;
    for (auto _ : state) {
        bench->transaction.dispatch(bench->replies[k++ & 1]);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(DispatchPollReplyInWindow);

void DispatchPollReplyAndRepaint(benchmark::State &state)
{
    int k = 0;
    for (auto _ : state) {
        bench->transaction.dispatch(bench->replies[k++ & 1]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(DispatchPollReplyAndRepaint);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    app.setFont(appearance::windowFont());
    Bench setUp;
    bench = &setUp;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
