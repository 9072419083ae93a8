// The whole window: the real tool (window, jobs, serial control) on an X server, with COM1
// on the simulator's pseudo-terminal, driven through its buttons. One measurement a run:
//   bench_window --link COM1-LINK --log SIM-LOG --out RESULTS --prefix KEY --measure WHAT ...
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <cstdio>
#include <memory>

#include "app/appearance.h"
#include "app/tool.h"
#include "bench/pollbench.h"
#include "bench/pollsubject.h"

using transactions::Control;

namespace {

constexpr int kSettleMs = 500;  // after start-up: the window is mapped and drawn
constexpr int kEchoOfWholeReply = 53 * 3;  // " XX" for each byte of a 24-register reply

// The tool driven as a technician drives it: texts typed into boxes, buttons pressed.
class WindowSubject final : public PollSubject
{
public:
    WindowSubject() : m_window(m_tool.window())
    {
        m_window.setMessagePresenter([this](const QString &text, transactions::MessageKind) {
            ++m_messages;
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        });
        // Connected after the jobs' own handler, so it runs once the reply is shown.
        QObject::connect(&m_tool.comm(), &serial::CommControl::OnComm, [this] {
            if (replyShown && m_window.text(Control::txtState).size() == kEchoOfWholeReply)
                replyShown();
        });
    }

    [[nodiscard]] bool start() override
    {
        m_tool.start();
        return m_tool.comm().PortOpen() && m_messages == 0;
    }

    void singlePoll() override { click("comDoOnce"); }
    void startCyclic(int intervalMs) override
    {
        if (auto *box = qobject_cast<QLineEdit *>(m_window.control("txtTimerSet")))
            box->setText(QString::number(intervalMs));
        click("cmdOneM");
    }
    void stopCyclic() override { click("cmdStopOnce"); }
    int pollCount() const override { return m_window.text(Control::lblCounter).toInt(); }

private:
    void click(const char *name)
    {
        if (auto *button = qobject_cast<QAbstractButton *>(m_window.control(name)))
            button->click();
        else
            std::fprintf(stderr, "bench_window: no button %s\n", name);
    }

    Tool m_tool;
    frmMain &m_window;
    int m_messages = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setFont(appearance::windowFont());
    (void)appearance::installChineseTranslation(app);
    return runPollDriver("bench_window", [] { return std::make_unique<WindowSubject>(); }, kSettleMs);
}
