// Arbitrary received bytes under every reply kind. The first input byte picks the request that was
// sent (and so the kind the bytes are taken as); the rest arrive on the line in one piece and are
// handed over at their exact length, so that reading one position too far is a finding.
#include <cstdint>
#include <cstdlib>

#include "../support/fakepanel.h"
#include "fuzzapp.h"
#include "modbus/frame.h"
#include "serial/commcontrol.h"
#include "transactions/operations.h"

namespace {

// A control whose Input hands out the fuzzer's own buffer, without a terminating zero behind it.
class ExactComm final : public serial::CommControl
{
public:
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    bool taken = false;

    void setCommPort(int) override {}
    int CommPort() const override { return 1; }
    bool setSettings(const QString &) override { return true; }
    bool PortOpen() const override { return true; }
    bool setPortOpen(bool) override { return true; }
    void setInputMode(int) override {}
    void setInputLen(int) override {}
    int InBufferCount() const override { return taken ? 0 : int(size); }
    bool setInBufferCount(int) override { return true; }
    bool setOutBufferCount(int) override { return true; }
    void setSThreshold(int) override {}
    void setRThreshold(int) override {}
    bool Output(const QByteArray &bytes) override { return bytes.size() == 8; }
    QByteArray Input() override
    {
        if (taken)
            return {};
        taken = true;
        return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    }
    int CommEvent() const override { return comEvReceive; }
    QString errorString() const override { return {}; }
    void deliver() { emit OnComm(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    ensureApplication();

    ExactComm comm;
    FakePanel panel;
    transactions::Operations ops(comm, panel);
    ops.startUp();
    panel.setText(transactions::Control::txtValue, QStringLiteral("1"), 6);
    switch (data[0] % 7) {
    case 0: break;  // nothing sent yet: kind 0
    case 1: ops.singlePoll(); break;
    case 2: ops.readProbeLow(); break;
    case 3: ops.readProbeHigh(); break;
    case 4: ops.changeAddress(); break;
    case 5: ops.readAddress(); break;
    case 6: ops.writeSetting(0); break;
    }
    // The bytes must leave the fuzzer's buffer unchanged and exact: copy them to a buffer of
    // exactly their size.
    const std::size_t n = size - 1;
    auto *exact = static_cast<std::uint8_t *>(std::malloc(n ? n : 1));
    for (std::size_t i = 0; i < n; ++i)
        exact[i] = data[i + 1];
    comm.data = exact;
    comm.size = n;
    comm.deliver();
    comm.deliver();  // a second event finds nothing waiting
    std::free(exact);

    // Whatever came in, a value box holds a number text, the address boxes a byte.
    for (int r = 0; r < 24; ++r)
        if (panel.text(transactions::Control::txtValue, r).isEmpty())
            std::abort();
    const QString address = panel.text(transactions::Control::txtStationID);
    bool ok = false;
    if (address.toInt(&ok) > 255 || !ok)
        std::abort();
    return 0;
}
