#include "tests/reliability/soakrun.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

#include "tests/support/simprocess.h"
#include "tests/reliability/residentmemory.h"
#include "tests/support/simlog.h"
#include "tests/support/toolrig.h"

namespace {

constexpr int kIntervalMs = 50;
constexpr int kFaultEvery = 20;
constexpr long kMemoryToleranceKib = 1024;
constexpr double kLongestPauseSeconds = 1.0;  // polls that pause longer have stopped
constexpr qint64 kWorstLatencyMs = 1000;
const QString kMark = QStringLiteral("-");
// The faults after which the reply is still decoded: the reply itself is whole and right.
const QStringList kDecodable = {QStringLiteral("none"), QStringLiteral("garbage-after"),
                                QStringLiteral("split")};

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

} // namespace

SoakRun::SoakRun(int seconds)
    : m_seconds(seconds), m_baselineSeconds(seconds > 60 ? 60 : std::max(1, seconds / 2))
{
}

SoakRun::~SoakRun() = default;

bool SoakRun::start()
{
    m_sim = std::make_unique<SimProcess>();
    const QStringList options = {QStringLiteral("--baud"), QStringLiteral("38400"),
                                 QStringLiteral("--fault"), QStringLiteral("all"),
                                 QStringLiteral("--every"), QString::number(kFaultEvery)};
    if (!m_sim->start(options)) {
        say(QStringLiteral("soak: FAIL: the board simulator did not start"));
        return false;
    }
    m_log = std::make_unique<SimLog>(m_sim->logPath());
    m_rig = std::make_unique<ToolRig>(m_sim->link());
    if (!m_rig->tool().comm().isOpen() || !m_rig->chooseBaud(QStringLiteral("38400"))
        || !m_rig->type("txtTimerSet", QString::number(kIntervalMs))) {
        say(QStringLiteral("soak: FAIL: the tool could not be set up on the simulator's line"));
        return false;
    }
    QObject::connect(&m_rig->jobs().polling.pollTimer(), &transactions::PollTimer::timeout, &m_sampler,
                     [this] { afterTick(); });
    m_sampler.setInterval(1000);
    QObject::connect(&m_sampler, &QTimer::timeout, &m_sampler, [this] { sample(); });

    say(QStringLiteral("soak: %1 s of cyclic polling every %2 ms at 38400 baud, a fault on every "
                       "%3th reply (the kinds in turn)")
            .arg(m_seconds)
            .arg(kIntervalMs)
            .arg(kFaultEvery));
    m_memoryStart = residentmemory::kib();
    m_memoryPeak = m_memoryStart;
    m_rig->markValues(kMark);
    m_clock.start();
    m_probe.start();
    m_sampler.start();
    return m_rig->click("cmdOneM");
}

bool SoakRun::run()
{
    QTimer::singleShot(m_seconds * 1000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    return finish();
}

// A tick has just sent its poll: the reply to the one before it, if it was decoded, has written
// the value boxes; the mark is put back for the reply to this one.
void SoakRun::afterTick()
{
    ++m_ticks;
    if (m_rig->text("txtValue", 0) != kMark)
        ++m_decoded;
    m_rig->window().setText(transactions::Control::txtValue, kMark, 0);
}

void SoakRun::sample()
{
    readLog();
    const long now = residentmemory::kib();
    m_memoryPeak = std::max(m_memoryPeak, now);
    if (m_memoryBaseline < 0 && m_clock.elapsed() >= qint64(m_baselineSeconds) * 1000)
        m_memoryBaseline = now;
    // A long run says how it goes once a minute.
    const long minutes = long(m_clock.elapsed() / 60000);
    if (m_seconds > 60 && minutes > m_minutesReported) {
        m_minutesReported = minutes;
        say(QStringLiteral("after %1 min: %2 polls, %3 replies decoded, %4 KiB resident, "
                           "worst latency so far %5 ms")
                .arg(minutes)
                .arg(m_polls)
                .arg(m_decoded)
                .arg(now)
                .arg(m_probe.worstMsExact(), 0, 'f', 1));
    }
}

void SoakRun::readLog()
{
    for (const QJsonObject &line : m_log->takeNew()) {
        if (line.value(QLatin1String("event")).toString() != QLatin1String("request"))
            continue;
        ++m_polls;
        ++m_faults[line.value(QLatin1String("fault")).toString()];
        const double at = line.value(QLatin1String("mono")).toDouble();
        if (m_lastRequest >= 0)
            m_longestGap = std::max(m_longestGap, at - m_lastRequest);
        else
            m_firstRequest = at;
        m_lastRequest = at;
    }
}

bool SoakRun::finish()
{
    m_probe.stop();
    (void)m_rig->click("cmdStopOnce");
    // The simulator's clock and this one are the same monotonic clock.
    const double now = double(m_clock.msecsSinceReference() + m_clock.elapsed()) / 1000;
    readLog();
    m_memoryEnd = residentmemory::kib();
    m_memoryPeak = std::max(m_memoryPeak, m_memoryEnd);
    const bool simulatorRan = m_sim->running();

    long faults = 0;
    long decodable = 0;
    QStringList kinds;
    for (auto it = m_faults.cbegin(); it != m_faults.cend(); ++it) {
        if (kDecodable.contains(it.key()))
            decodable += it.value();
        if (it.key().isEmpty() || it.key() == QLatin1String("none"))
            continue;
        faults += it.value();
        kinds.append(QStringLiteral("%1 %2").arg(it.key()).arg(it.value()));
    }
    const long received = m_rig->jobs().transaction.receiveCount() - 1;
    const double sinceLast = m_lastRequest >= 0 ? std::max(0.0, now - m_lastRequest) : m_seconds;

    say(QStringLiteral("polls sent:        %1 (the tool counted %2 ticks)")
            .arg(m_polls)
            .arg(m_ticks));
    say(QStringLiteral("replies received:  %1 receive events").arg(received));
    say(QStringLiteral("replies decoded:   %1 of %2 whole and right replies")
            .arg(m_decoded)
            .arg(decodable));
    say(QStringLiteral("faults seen:       %1 (%2)")
            .arg(faults)
            .arg(kinds.join(QStringLiteral(", "))));
    say(QStringLiteral("longest pause between two polls: %1 ms; last poll %2 ms before the end")
            .arg(qRound(m_longestGap * 1000))
            .arg(qRound(sinceLast * 1000)));
    say(QStringLiteral("event loop, worst latency: %1 ms").arg(m_probe.worstMsExact(), 0, 'f', 1));
    say(QStringLiteral("resident memory:   %1 KiB at start, %2 KiB after the first %3 s, "
                       "%4 KiB at the end (peak %5 KiB)")
            .arg(m_memoryStart)
            .arg(m_memoryBaseline)
            .arg(m_baselineSeconds)
            .arg(m_memoryEnd)
            .arg(m_memoryPeak));
    if (m_seconds <= 60) {
        say(QStringLiteral("(a run of a minute or less: memory is compared from its second half "
                           "on, not from the first minute)"));
    }

    QStringList failures;
    if (!simulatorRan)
        failures.append(QStringLiteral("the board simulator died"));
    if (m_memoryBaseline < 0 || m_memoryEnd < 0)
        failures.append(QStringLiteral("the resident memory could not be read"));
    else if (residentmemory::kTellsUse && m_memoryEnd - m_memoryBaseline > kMemoryToleranceKib)
        failures.append(QStringLiteral("resident memory grew by %1 KiB (more than 1 MiB)")
                            .arg(m_memoryEnd - m_memoryBaseline));
    if (m_polls == 0 || m_longestGap > kLongestPauseSeconds || sinceLast > kLongestPauseSeconds)
        failures.append(QStringLiteral("polls stopped"));
    if (m_decoded == 0)
        failures.append(QStringLiteral("no reply was decoded"));
    if (m_probe.worstMs() >= kWorstLatencyMs)
        failures.append(QStringLiteral("the window did not answer for a second or more"));
    if (!m_rig->messages().isEmpty())
        failures.append(QStringLiteral("messages were shown: ") + m_rig->messages().join(" | "));

    m_rig.reset();
    if (!m_sim->stop() && simulatorRan)
        failures.append(QStringLiteral("the board simulator did not end cleanly"));

    if (failures.isEmpty()) {
        say(QStringLiteral("soak: PASS"));
        return true;
    }
    say(QStringLiteral("soak: FAIL: ") + failures.join(QStringLiteral("; ")));
    return false;
}
