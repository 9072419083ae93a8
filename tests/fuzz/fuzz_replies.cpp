// Arbitrary received bytes under every reply kind, and judged as the reply to every request as
// each program holds it. The first input byte picks the request that was sent (and so the kind
// the bytes are taken as); the rest arrive on the line in one piece and are handed over at their
// exact length, so that reading one position too far is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tests/support/fakecomm.h"
#include "tests/support/fakepanel.h"
#include "app/jobs.h"
#include "fuzzapp.h"
#include "modbus/frame.h"
#include "modbus/replycheck.h"
#include "registers/registermap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    ensureApplication();

    FakeComm comm;
    FakePanel panel;
    Jobs jobs(comm, panel);
    jobs.startUp();
    panel.setText(transactions::Control::txtValue, QStringLiteral("1"), 6);
    switch (data[0] % 7) {
    case 0: break;  // nothing sent yet: kind 0
    case 1: jobs.polling.singlePoll(); break;
    case 2: jobs.probe.readProbeLow(); break;
    case 3: jobs.probe.readProbeHigh(); break;
    case 4: jobs.address.changeAddress(); break;
    case 5: jobs.address.readAddress(); break;
    case 6: jobs.settings.writeSetting(0); break;
    }
    // The bytes must leave the fuzzer's buffer unchanged and exact: copy them to a buffer of
    // exactly their size.
    const std::size_t n = size - 1;
    auto *exact = static_cast<std::uint8_t *>(std::malloc(n ? n : 1));
    for (std::size_t i = 0; i < n; ++i)
        exact[i] = data[i + 1];
    comm.receive(QByteArray::fromRawData(reinterpret_cast<const char *>(exact), qsizetype(n)));
    // The same bytes decoded alone, under every kind, against the request just sent.
    modbus::Frame request{};
    if (!comm.written.isEmpty() && comm.written.last().size() == 8)
        std::memcpy(request.data(), comm.written.last().constData(), 8);
    for (const auto kind : {transactions::ReplyKind::None, transactions::ReplyKind::Poll,
                            transactions::ReplyKind::ProbeLow, transactions::ReplyKind::ProbeHigh,
                            transactions::ReplyKind::AddressChange,
                            transactions::ReplyKind::AddressRead,
                            transactions::ReplyKind::SettingWrite}) {
        for (const bool echoExpected : {false, true}) {
            const auto reply = transactions::decodeReply(
                kind, QByteArrayView(exact, qsizetype(n)), request, echoExpected);
            const auto kept = qsizetype(n) - reply.adapterEcho;
            if (reply.adapterEcho < 0 || kept < 0 || reply.hexText.size() != 3 * kept
                || reply.values.size() > registers::kRegisterCount)
                std::abort();
            if (!reply.believed() && !(reply.values.isEmpty() && reply.voltage.isEmpty()
                                       && reply.address.isEmpty()))
                std::abort();
        }
    }
    // The judgement itself, as each program holds a reply: the bytes it takes stay within those
    // received, and only a believed reply may be waiting for more.
    for (const auto asked : {modbus::Asked::Nothing, modbus::Asked::Read, modbus::Asked::VoltageRead,
                             modbus::Asked::AddressRead, modbus::Asked::SettingWrite,
                             modbus::Asked::AddressChange}) {
        for (const auto strictness : {modbus::Strictness::BoardForm, modbus::Strictness::WholeFrame}) {
            const modbus::Verdict v = modbus::judgeReply(asked, request, strictness, exact, n);
            if (v.length > n || (v.mayGrow && !v.believed()))
                std::abort();
        }
    }
    std::free(exact);

    // Whatever came in, a value box holds a number text, the address boxes a byte.
    for (int r = 0; r < registers::kRegisterCount; ++r)
        if (panel.text(transactions::Control::txtValue, r).isEmpty())
            std::abort();
    const QString address = panel.text(transactions::Control::txtStationID);
    bool ok = false;
    if (address.toInt(&ok) > 255 || !ok)
        std::abort();
    return 0;
}
