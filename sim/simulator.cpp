#include "sim/simulator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "cmdline/timestamp.h"
#include "modbus/frame.h"
#include "sim/linespeed.h"

namespace sim {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kFloodChunk = 4096;
constexpr std::int64_t kFloodCatchUpNs = 100'000'000;  // a flood that fell further behind skips
constexpr std::uint64_t kFloodSeedMix = 0x9E3779B97F4A7C15ULL;

std::int64_t paceNs(const SimOptions &o) { return o.baud > 0 ? o.charNs() : 0; }

std::string faultList(const std::vector<FaultKind> &kinds)
{
    std::string s;
    for (FaultKind k : kinds) {
        if (!s.empty())
            s += ',';
        s += faultName(k);
    }
    return s;
}

std::vector<long long> addressList(const std::vector<Board> &boards)
{
    std::vector<long long> addresses;
    for (const Board &b : boards)
        addresses.push_back(b.address());
    return addresses;
}

} // namespace

Simulator::Simulator(const SimOptions &options, Responder responder, EventLog &log)
    : options_(options),
      responder_(std::move(responder)),
      log_(log),
      assembler_(paceNs(options), options.gapNs()),
      pacer_(paceNs(options), static_cast<std::int64_t>(options.splitPauseMs * 1e6),
             options.chunkNs()),
      floodRng_(options.seed ^ kFloodSeedMix)
{
}

bool Simulator::open(std::string &error)
{
    if (!link_.open(error))
        return false;
    if (!options_.link.empty() && !link_.makeLink(options_.link, error)) {
        link_.close();
        return false;
    }
    return true;
}

void Simulator::close()
{
    if (link_.masterFd() < 0)
        return;
    log_.write("stop", cmdline::monoNs(), JsonLine());
    link_.close();
}

void Simulator::run(const volatile std::sig_atomic_t &stop, const sigset_t &waitMask)
{
    // Wake-ups as close to their time as the kernel can: replies are paced in microseconds.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);

    JsonLine start;
    start.text("path", link_.path()).text("link", options_.link)
        .number("address", responder_.board().address())
        .numbers("addresses", addressList(responder_.boards())).number("baud", options_.lineBaud())
        .boolean("paced", options_.baud > 0)
        .number("gap_us", options_.gapNs() / 1000)
        .number("turnaround_us", options_.turnaroundNs() / 1000)
        .number("seed", static_cast<long long>(options_.seed)).boolean("fixed", options_.fixed)
        .boolean("cold", options_.cold).text("faults", faultList(options_.faults))
        .real("chunk_ms", options_.chunkMs);
    if (options_.rate)
        start.real("rate", *options_.rate);
    else
        start.number("every", options_.every);
    log_.write("start", cmdline::monoNs(), start);

    while (!stop) {
        service(cmdline::monoNs());
        timespec wait{};
        timespec *timeout = nullptr;
        if (const std::optional<std::int64_t> next = nextDeadline()) {
            const std::int64_t ns = std::max<std::int64_t>(0, *next - cmdline::monoNs());
            wait.tv_sec = static_cast<time_t>(ns / 1000000000);
            wait.tv_nsec = static_cast<long>(ns % 1000000000);
            timeout = &wait;
        }
        pollfd line{link_.masterFd(), short(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0};
        if (ppoll(&line, 1, timeout, &waitMask) < 0) {
            if (errno == EINTR)
                continue;
            log_.write("error", cmdline::monoNs(), JsonLine().text("what", std::strerror(errno)));
            return;
        }
        if (line.revents & POLLIN)
            readLine(cmdline::monoNs());
    }
}

void Simulator::readLine(std::int64_t now)
{
    std::uint8_t buffer[kReadChunk];
    std::vector<ReceivedFrame> frames;
    for (;;) {
        const ssize_t n = read(link_.masterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            assembler_.push(buffer[i], now, frames);
        if (std::size_t(n) < sizeof buffer)
            break;
    }
    for (const ReceivedFrame &f : frames)
        takeFrame(f, now);
}

void Simulator::takeFrame(const ReceivedFrame &frame, std::int64_t now)
{
    JsonLine fields;
    fields.hex("hex", frame.bytes.data(), frame.bytes.size());
    if (!floodStarted_ && options_.floodSeconds > 0) {
        floodStarted_ = true;
        floodNext_ = now;
        floodEnd_ = now + static_cast<std::int64_t>(options_.floodSeconds * 1e9);
        log_.write("flood", now, JsonLine().number("line_baud", options_.lineBaud())
                                      .seconds("until", floodEnd_));
    }
    if (flooding()) {
        // The line is drowned in noise: the board hears nothing it could answer.
        log_.write("request", frame.arrived, fields.text("outcome", "drowned"));
        return;
    }
    if (options_.echo) {
        // The master's adapter hears itself: the request comes back first, at the line's pace.
        const std::vector<TimedByte> echo = pacer_.schedule({frame.bytes}, now);
        scheduled_ += echo.size();
        queue_.insert(queue_.end(), echo.begin(), echo.end());
        fields.boolean("echoed", true);
    }

    // Half duplex: while a reply is still going out the board hears nothing, so it answers one
    // request at a time and nothing piles up behind a master that does not wait.
    writeDue(now);
    if (!sending_.empty()) {
        log_.write("request", frame.arrived, fields.text("outcome", "busy"));
        return;
    }
    // A master at another speed than the line's is heard as noise.
    if (options_.baud > 0) {
        const std::optional<int> speed = terminalSpeed(link_.masterFd());
        if (speed && *speed != options_.baud) {
            log_.write("request", frame.arrived,
                       fields.text("outcome", "wrong-baud").number("master_baud", *speed));
            return;
        }
    }

    if (options_.ignoreWrites && frame.bytes.size() >= 2
        && frame.bytes[1] == modbus::kWriteSingleRegister) {
        log_.write("request", frame.arrived, fields.text("outcome", "write-ignored"));
        return;
    }

    Response r = responder_.respond(frame.bytes.data(), frame.bytes.size());
    fields.text("outcome", outcomeName(r.answer.outcome));
    if (r.answered.size() > 1)
        fields.numbers("collision",
                       std::vector<long long>(r.answered.begin(), r.answered.end()));
    if (!r.answer.reply.empty())
        fields.text("fault", faultName(r.fault));
    const long request = log_.write("request", frame.arrived, fields);
    if (r.pieces.empty())
        return;

    Sending s;
    s.request = request;
    s.fault = r.fault;
    for (const std::vector<std::uint8_t> &piece : r.pieces) {
        s.bytes.insert(s.bytes.end(), piece.begin(), piece.end());
        s.pieces.push_back(static_cast<long long>(piece.size()));
    }
    const std::vector<TimedByte> timed =
        pacer_.schedule(r.pieces, frame.complete + options_.turnaroundNs());
    s.first = scheduled_;
    scheduled_ += timed.size();
    s.end = scheduled_;
    queue_.insert(queue_.end(), timed.begin(), timed.end());
    sending_.push_back(std::move(s));
    writeDue(now);
}

void Simulator::service(std::int64_t now)
{
    if (std::optional<ReceivedFrame> f = assembler_.expire(now))
        takeFrame(*f, now);
    if (flooding())
        flood(now);
    writeDue(now);
}

void Simulator::flood(std::int64_t now)
{
    const std::int64_t charNs = options_.charNs();
    std::vector<std::uint8_t> noise;
    std::uniform_int_distribution<int> byte(0, 255);
    while (floodNext_ <= now && floodNext_ < floodEnd_ && noise.size() < kFloodChunk) {
        noise.push_back(static_cast<std::uint8_t>(byte(floodRng_)));
        floodNext_ += charNs;
    }
    if (now - floodNext_ > kFloodCatchUpNs)
        floodNext_ = now;
    if (!noise.empty()) {
        // Noise that the terminal has no room for is lost, as on a line nobody listens to.
        const ssize_t n = out_.empty() ? write(link_.masterFd(), noise.data(), noise.size()) : 0;
        const long long sent = n > 0 ? n : 0;
        floodSent_ += sent;
        floodDropped_ += static_cast<long long>(noise.size()) - sent;
    }
    if (floodNext_ >= floodEnd_) {
        log_.write("flood-end", now, JsonLine().number("bytes", floodSent_)
                                         .number("dropped", floodDropped_));
        floodEnd_ = 0;
    }
}

void Simulator::writeDue(std::int64_t now)
{
    while (!queue_.empty() && queue_.front().due <= now) {
        out_.push_back(queue_.front().byte);
        queue_.pop_front();
    }
    if (out_.empty())
        return;
    const ssize_t n = write(link_.masterFd(), out_.data(), out_.size());
    if (n <= 0)
        return;
    out_.erase(out_.begin(), out_.begin() + n);
    written_ += std::uint64_t(n);
    while (!sending_.empty()) {
        Sending &s = sending_.front();
        if (s.firstWritten < 0 && written_ > s.first)
            s.firstWritten = now;
        if (written_ < s.end)
            break;
        JsonLine fields;
        fields.number("re", s.request).hex("hex", s.bytes.data(), s.bytes.size())
            .text("fault", faultName(s.fault)).seconds("end", now);
        if (s.pieces.size() > 1)
            fields.numbers("pieces", s.pieces);
        log_.write("reply", s.firstWritten, fields);
        sending_.pop_front();
    }
}

std::optional<std::int64_t> Simulator::nextDeadline() const
{
    std::optional<std::int64_t> next = assembler_.deadline();
    const auto earliest = [&next](std::int64_t t) { next = next ? std::min(*next, t) : t; };
    if (!queue_.empty() && out_.empty())
        earliest(queue_.front().due);
    if (flooding())
        earliest(std::min(floodNext_, floodEnd_));
    return next;
}

} // namespace sim
