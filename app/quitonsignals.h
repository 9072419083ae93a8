#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP end the tool as closing its window does: every event loop is left,
// also that of an open message box, and what main holds is destroyed, so the serial control
// closes the port and its lock file goes. The signal handler only writes a byte into a socket
// pair; the notifier on its other end quits, on the user-interface thread. Each handler serves
// one signal: a second one while the tool is ending ends it at once. Nothing on Windows.
class QuitOnSignals final : public QObject
{
public:
    // After the application object.
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

private:
    void quit();

    QSocketNotifier *m_notifier = nullptr;
};
