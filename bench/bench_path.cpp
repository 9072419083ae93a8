// The transaction path alone, without a window: the operations and the real serial control on
// the simulator's pseudo-terminal, a panel that only keeps texts. One measurement a run:
//   bench_path --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --measure WHAT ...
#include <QCoreApplication>

#include <memory>

#include "bench/pollbench.h"
#include "bench/pollsubject.h"
#include "bench/textpanel.h"
#include "serial/serialcontrol.h"
#include "transactions/operations.h"

using transactions::Control;

namespace {

constexpr int kSettleMs = 300;  // after start-up, before anything is measured

// The operations driven as the window's handlers would drive them.
class PathSubject final : public PollSubject
{
public:
    PathSubject() : m_operations(m_comm, m_panel)
    {
        m_panel.lastValueSet = [this] {
            if (replyShown)
                replyShown();
        };
    }

    [[nodiscard]] bool start() override
    {
        m_operations.startUp();
        return m_comm.PortOpen() && m_panel.messages() == 0;
    }

    void singlePoll() override { m_operations.singlePoll(); }
    void startCyclic(int intervalMs) override
    {
        m_panel.setText(Control::txtTimerSet, QString::number(intervalMs));
        m_operations.startCyclic();
    }
    void stopCyclic() override { m_operations.stopCyclic(); }
    int pollCount() const override { return m_panel.text(Control::lblCounter).toInt(); }

private:
    serial::SerialControl m_comm;
    TextPanel m_panel;
    transactions::Operations m_operations;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return runPollDriver("bench_path", [] { return std::make_unique<PathSubject>(); }, kSettleMs);
}
