#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QtTest>

#include <string_view>

#include "app/frmmain.h"
#include "app/jobs.h"
#include "tests/support/fakecomm.h"

// The window with its jobs on a fake line, for the window's tests: its controls found by their
// design names, and its message boxes recorded instead of shown.
struct WindowBench {
    FakeComm comm;
    frmMain window;
    Jobs jobs{comm, window};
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
};
