#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal made for one test: the control opens the slave by its path, the test plays
// the far end of the line on the master side.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int slaveFd() const { return m_slave; }
    int masterFd() const { return m_master; }

    // Sends bytes from the far end; they arrive at the control.
    [[nodiscard]] bool send(const QByteArray &bytes);
    // Everything the control has sent so far (reads what has reached the far end).
    QByteArray received();
    // Bytes the system holds for the slave side that nobody has read yet.
    int queuedAtSlave() const;
    // Waits (without the event loop) until the system holds bytes for the slave side.
    bool waitQueuedAtSlave(int timeoutMs) const;
    // Pulls the cable: the slave side hangs up.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QByteArray m_received;
};
