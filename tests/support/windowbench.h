#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QtTest>

#include <chrono>
#include <string_view>

#include "app/frmmain.h"
#include "app/jobs.h"
#include "tests/support/fakecomm.h"
#include "tests/support/lineclock.h"

// The window with its jobs on a fake line, for the window's tests: its controls found by their
// design names, and its message boxes recorded instead of shown. The line and cyclic polling keep
// their times on the bench's clock, which stands still until the test moves it: nothing fires by
// itself.
struct WindowBench {
    using Clock = transactions::PollTimer::Clock;

    FakeComm comm;
    frmMain window;
    Clock::time_point now{std::chrono::hours(1)};
    Jobs jobs{comm, window, {}, [this] { return now; }};
    QStringList messages;

    WindowBench()
    {
        window.connectJobs(jobs);
        window.setMessagePresenter(
            [this](const QString &text, transactions::MessageKind, const QString &) {
                messages.append(text);
            });
    }

    template <typename T = QWidget>
    T *get(const char *name, int index = layout::kNotArray) const
    {
        return qobject_cast<T *>(window.control(name, index));
    }
    void click(const char *name, int index = layout::kNotArray) const
    {
        QAbstractButton *button = get<QAbstractButton>(name, index);
        QVERIFY2(button, name);
        button->click();
    }
    bool lampSeen(const char *name) const
    {
        return get(name)->isVisibleTo(&window) && window.lampShown() == std::string_view(name);
    }
    // Moves the clock on by `time`, the line's timer firing on the way at each moment it was set
    // for, as it would on the event loop.
    void advance(std::chrono::microseconds time) { advanceLine(jobs.transaction, now, time); }
    // Moves the clock past the time any reply is due: a reply due is given up, and what waited
    // for the line goes out.
    void passReplyTime() { advance(std::chrono::seconds(1)); }
};
