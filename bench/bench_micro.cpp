// Micro-benchmarks (Google Benchmark), CPU time per operation. The per-poll work of the frame
// and register code: the CRC of a request, building a request and its text, decoding a whole poll
// reply into the 24 display texts. And the reply dispatcher's whole work for one poll reply in the
// real window (the offscreen platform unless QT_QPA_PLATFORM says otherwise): the event count,
// the echo of the 53 bytes, the 24 value boxes and their colour, the lamp; alone, and followed by
// the repaint that it causes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "modbus/replycheck.h"
#include "registers/registermap.h"
#include "tests/support/fakecomm.h"
#include "transactions/transaction.h"

namespace {

void Crc16OverSixBytes(benchmark::State &state)
{
    const std::array<std::uint8_t, 8> frame{1, 3, 0, 0, 0, 24, 0, 0};
    for (auto _ : state) {
        auto crc = modbus::crc16(frame.data(), 6);
        benchmark::DoNotOptimize(crc);
    }
}
BENCHMARK(Crc16OverSixBytes);

void RequestAndText(benchmark::State &state)
{
    std::uint8_t address = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(address);
        const modbus::Frame frame = modbus::pollRequest(address, 3, 0, 24);
        std::string text = modbus::requestText(frame);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(RequestAndText);

std::vector<std::uint8_t> pollReply()
{
    std::vector<std::uint8_t> reply{1, 3, 48};
    for (int r = 0; r < 24; ++r) {
        const auto word = std::uint16_t(2000 + 977 * r);
        reply.push_back(std::uint8_t(word >> 8));
        reply.push_back(std::uint8_t(word & 0xFF));
    }
    const auto crc = modbus::crc16(reply.data(), reply.size());
    reply.push_back(std::uint8_t(crc & 0xFF));
    reply.push_back(std::uint8_t(crc >> 8));
    return reply;
}

const modbus::Frame kPoll = modbus::pollRequest(1, modbus::kReadHoldingRegisters, 0, 24);

// Checking the 53-byte reply and making the 24 texts, as the dispatcher does before it shows them.
void DecodePollReply(benchmark::State &state)
{
    const std::vector<std::uint8_t> reply = pollReply();
    std::array<std::string, registers::kRegisterCount> texts;
    for (auto _ : state) {
        const modbus::Verdict verdict =
            modbus::judgeReply(modbus::Asked::Read, kPoll, modbus::Strictness::BoardForm,
                               reply.data(), reply.size());
        if (!verdict.believed())
            state.SkipWithError("reply rejected");
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const auto word = std::uint16_t(reply[3 + 2 * r] << 8 | reply[4 + 2 * r]);
            texts[std::size_t(r)] = registers::displayText(r, word);
        }
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(DecodePollReply);

void ReceivedTextOfPollReply(benchmark::State &state)
{
    const std::vector<std::uint8_t> reply = pollReply();
    for (auto _ : state) {
        std::string text = modbus::receivedText(reply.data(), reply.size());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(ReceivedTextOfPollReply);


// A reply of 24 registers from board 1; `shift` varies the words of the first `changing`
// registers, so that their boxes change from one reply to the next and the others repeat.
QByteArray pollReplyBytes(int shift, int changing)
{
    QByteArray reply("\x01\x03\x30", 3);
    for (int r = 0; r < 24; ++r) {
        const auto word = std::uint16_t(2000 + 977 * r + (r < changing ? shift : 0));
        reply.append(char(word >> 8));
        reply.append(char(word & 0xFF));
    }
    const std::uint16_t crc =
        modbus::crc16(reinterpret_cast<const std::uint8_t *>(reply.constData()), 51);
    reply.append(char(crc & 0xFF));
    reply.append(char(crc >> 8));
    return reply;
}

// The window shown, and a transaction on a clock the loop moves: each poll goes out on a line
// quiet again, and its reply comes whole.
struct Bench {
    frmMain window;
    FakeComm comm;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    transactions::Transaction transaction{comm, window, {}, [this] { return now; }};
    // Every box changes; or, as from a live board, the six measurements change and the 18
    // settings repeat.
    const QByteArray replies[2] = {pollReplyBytes(0, 24), pollReplyBytes(1, 24)};
    const QByteArray liveReplies[2] = {pollReplyBytes(0, 6), pollReplyBytes(1, 6)};

    Bench()
    {
        QObject::connect(&comm, &serial::CommControl::received, &comm,
                         [this](const QByteArray &bytes) { transaction.bytesReceived(bytes); });
        window.show();
        QCoreApplication::processEvents();
        if (!comm.open())
            qFatal("the fake port is not open");
        QCoreApplication::processEvents();
    }
    // One poll and its reply, `reply`.
    void poll(const QByteArray &reply)
    {
        now += std::chrono::milliseconds(10);
        transaction.lineTimeUp();
        if (transaction.guardedSend(transactions::ReplyKind::Poll, kPoll)
            != transactions::Submitted::Sent)
            qFatal("the line is not free for the poll");
        comm.receive(reply);
    }
};

Bench *bench = nullptr;

void DispatchPollReplyInWindow(benchmark::State &state)
{
    int k = 0;
    for (auto _ : state) {
        bench->poll(bench->replies[k++ & 1]);
    }
    QCoreApplication::processEvents();
}
BENCHMARK(DispatchPollReplyInWindow);

void DispatchPollReplyAndRepaint(benchmark::State &state)
{
    int k = 0;
    for (auto _ : state) {
        bench->poll(bench->replies[k++ & 1]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(DispatchPollReplyAndRepaint);

void DispatchLiveReplyAndRepaint(benchmark::State &state)
{
    int k = 0;
    for (auto _ : state) {
        bench->poll(bench->liveReplies[k++ & 1]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(DispatchLiveReplyAndRepaint);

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
