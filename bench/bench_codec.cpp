// The per-poll work of the frame and register code: the CRC of a request, building a request and
// its text, and decoding a whole poll reply into the 24 display texts.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "registers/registermap.h"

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

// Checking the 53-byte reply and making the 24 texts, as the dispatcher does before it shows them.
void DecodePollReply(benchmark::State &state)
{
    const std::vector<std::uint8_t> reply = pollReply();
    std::array<std::string, registers::kRegisterCount> texts;
    for (auto _ : state) {
        if (!modbus::isReadReplyFrom(reply.data(), reply.size(), 1, 3))
            state.SkipWithError("reply rejected");
        for (int r = 0; r < registers::kRegisterCount; ++r) {
            const auto word = std::uint16_t(reply[3 + 2 * r] << 8 | reply[4 + 2 * r]);
            texts[std::size_t(r)] = registers::displayText(r, word);
        }
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(DecodePollReply);

void EchoTextOfPollReply(benchmark::State &state)
{
    const std::vector<std::uint8_t> reply = pollReply();
    for (auto _ : state) {
        std::string text = modbus::echoText(reply.data(), reply.size());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(EchoTextOfPollReply);

} // namespace

BENCHMARK_MAIN();
