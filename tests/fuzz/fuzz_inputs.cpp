// Arbitrary texts typed into every input box, then every operation. Whatever was typed, each frame
// that reaches the line is 8 bytes with a right CRC.
#include <cstdint>
#include <cstdlib>

#include "tests/support/fakecomm.h"
#include "tests/support/fakepanel.h"
#include "app/jobs.h"
#include "fuzzapp.h"
#include "modbus/frame.h"

using transactions::Control;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();

    FakeComm comm;
    FakePanel panel;
    Jobs jobs(comm, panel);
    jobs.startUp();

    // The input is split at 0x00 bytes into the texts of the boxes, in this order.
    struct Box {
        Control control;
        int index;
    };
    static const Box boxes[] = {
        {Control::txtStationID, 0}, {Control::txtFunID, 0},     {Control::txtStartID, 0},
        {Control::txtDataLength, 0}, {Control::txtTimerSet, 0},  {Control::txtSetID, 0},
        {Control::txtSetID, 1},      {Control::txtVoltageL, 0},  {Control::txtVoltageH, 0},
        {Control::txtDisplayLS, 0},  {Control::txtDisplayHS, 0}, {Control::txtValue, 6},
        {Control::txtValue, 7},      {Control::txtValue, 8},     {Control::txtValue, 23},
    };
    std::size_t at = 0;
    for (const Box &box : boxes) {
        std::size_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        panel.setText(box.control,
                      QString::fromUtf8(reinterpret_cast<const char *>(data + at), qsizetype(end - at)),
                      box.index);
        at = end < size ? end + 1 : end;
    }

    jobs.polling.singlePoll();
    jobs.polling.tick();
    jobs.polling.startCyclic();
    jobs.polling.stopCyclic();
    for (int k = 0; k < 18; ++k)
        jobs.settings.writeSetting(k);
    jobs.address.changeAddress();
    jobs.address.readAddress();
    jobs.probe.readProbeLow();
    jobs.probe.readProbeHigh();
    jobs.probe.computeCalibration();

    for (const QByteArray &frame : comm.written) {
        if (frame.size() != 8)
            std::abort();
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(frame.constData());
        const auto crc = modbus::crc16(bytes, 6);
        if (bytes[6] != (crc & 0xFF) || bytes[7] != (crc >> 8))
            std::abort();
    }
    return 0;
}
