#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <cstdint>

#include "tests/support/fakecomm.h"
#include "tests/support/fakepanel.h"
#include "tests/support/frames.h"
#include "tests/support/lineclock.h"
#include "app/jobs.h"
#include "modbus/frame.h"

// The jobs between a fake control and a fake window, started up as the window's load event does.
// COM1 is present unless the test says otherwise; the run's port settings are the test's
// (`ports`: none by default). Cyclic polling keeps its schedule on the rig's
// clock, which stands still until the test moves it; ticks come only when the test calls them.
struct Rig {
    using Control = transactions::Control;
    using Lamp = transactions::Lamp;
    using Clock = transactions::PollTimer::Clock;

    FakeComm comm;
    FakePanel panel;
    Clock::time_point now{std::chrono::hours(1)};
    Jobs jobs;

    explicit Rig(bool com1Present = true, serial::PortSettings ports = {})
        : jobs(comm, panel, std::move(ports), [this] { return now; })
    {
        comm.portExists = com1Present;
        jobs.startUp();
    }

    QString text(Control control, int index = 0) const { return panel.text(control, index); }
    void setText(Control control, const QString &text, int index = 0)
    {
        panel.setText(control, text, index);
    }
    // Moves the clock on by `time`, the line's timer firing on the way at each moment it was set
    // for, as it would on the event loop.
    void advance(std::chrono::microseconds time) { advanceLine(jobs.transaction, now, time); }
    // Moves the clock past the time any reply is due, and lets the line see it: what waited for
    // the line goes out.
    void passReplyTime() { advance(std::chrono::seconds(1)); }
    QByteArray lastWritten() const { return comm.written.isEmpty() ? QByteArray() : comm.written.last(); }
};

