// The transaction path alone, without a window: the operations and the real serial control on
// the simulator's pseudo-terminal, a panel that only keeps texts. One measurement a run:
//   bench_path --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --measure WHAT ...
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "bench/options.h"
#include "bench/pollbench.h"
#include "bench/pollsubject.h"
#include "bench/results.h"
#include "bench/simlog.h"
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

    [[nodiscard]] bool start()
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
    Options options;
    if (!options.parse(app.arguments().mid(1))
        || !options.require({"link", "log", "out", "prefix", "measure"}))
        return 2;
    qputenv("VR2750K_COM1", options.text(QStringLiteral("link")).toLocal8Bit());

    SimLog log(options.text(QStringLiteral("log")));
    if (!log.update() || log.baud() == 0) {
        std::fprintf(stderr, "bench_path: the simulator's log has no start line\n");
        return 1;
    }
    PathSubject subject;
    if (!subject.start()) {
        std::fprintf(stderr, "bench_path: start-up did not open COM1\n");
        return 1;
    }
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();

    const Results results(options.text(QStringLiteral("out")));
    PollBench bench(subject, log, results, options.text(QStringLiteral("prefix")));
    return bench.measure(options) ? 0 : 1;
}
