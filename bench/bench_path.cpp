// The transaction path alone, without a window: the jobs and the real serial control on the
// simulator's pseudo-terminal, the fake panel that only keeps texts. One measurement a run:
//   bench_path --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --measure WHAT ...
#include <QCoreApplication>

#include <memory>

#include "bench/pollbench.h"
#include "bench/pollsubject.h"
#include "app/jobs.h"
#include "serial/serialcontrol.h"
#include "tests/support/fakepanel.h"

using transactions::Control;

namespace {

constexpr int kSettleMs = 300;  // after start-up, before anything is measured

// The jobs driven as the window's handlers would drive them.
class PathSubject final : public PollSubject
{
public:
    PathSubject() : m_jobs(m_comm, m_panel)
    {
        m_panel.valuesShown = [this] {
            if (replyShown)
                replyShown();
        };
        m_panel.whileMessageOpen = [this] {
            qWarning("message: %s", qPrintable(m_panel.lastMessage()));
        };
    }

    [[nodiscard]] bool start() override
    {
        m_jobs.startUp();
        return m_comm.PortOpen() && m_panel.messages.isEmpty();
    }

    void singlePoll() override { m_jobs.polling.singlePoll(); }
    void startCyclic(int intervalMs) override
    {
        m_panel.setText(Control::txtTimerSet, QString::number(intervalMs));
        m_jobs.polling.startCyclic();
    }
    void stopCyclic() override { m_jobs.polling.stopCyclic(); }
    int pollCount() const override { return int(m_jobs.polling.pollCount()); }

private:
    serial::SerialControl m_comm;
    FakePanel m_panel;
    Jobs m_jobs;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runPollDriver("bench_path", [] { return std::make_unique<PathSubject>(); }, kSettleMs);
}
