#pragma once

#include "transactions/deviceaddress.h"
#include "transactions/linenotes.h"
#include "transactions/notices.h"
#include "transactions/polling.h"
#include "transactions/port.h"
#include "transactions/probecalibration.h"
#include "transactions/settingwrite.h"
#include "transactions/transaction.h"

namespace serial {
class CommControl;
}

// Every job of the window over one serial control and one panel, wired together: the receive
// event to the transaction, and the jobs to the shared send and message boxes. The window binds
// its buttons and lists to them; tests, fuzz targets and benchmarks use them with the fakes.
class Jobs
{
public:
    // `ports`: what names the ports and declares their adapters to echo in this run (tests leave
    // it empty). `now`: the clock of cyclic polling's schedule, for tests; none for the steady
    // clock.
    Jobs(serial::CommControl &comm, transactions::Panel &panel, serial::PortSettings ports = {},
         transactions::PollTimer::Now now = {});

    // The window's load event: start values, the port group with COM1, both counters at 1.
    void startUp();

    transactions::Transaction transaction;
    transactions::Notices notices;
    transactions::LineNotes notes;
    transactions::Polling polling;
    transactions::Port port;
    transactions::SettingWrite settings;
    transactions::DeviceAddress address;
    transactions::ProbeCalibration probe;

private:
    transactions::Panel &m_panel;
};
