#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <utility>

#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "tests/support/simprocess.h"

// vr2750k as a user runs it, and the simulated boards it talks to: what the cli tests share.

inline QString hex(const modbus::Frame &frame)
{
    return QString::fromStdString(modbus::requestText(frame)).trimmed();
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// One run of `program` to its end, on an English locale unless `environment` says otherwise
// ("NAME=VALUE" each); exit code -1 when it did not end in time or ended by a signal.
// `standardOutput`: a file its standard output goes to instead of the run's `out`.
inline Run runProgram(const QString &program, const QStringList &args,
                      const QStringList &environment = {}, int timeoutMs = 60000,
                      const QString &standardOutput = {})
{
    QProcess p;
    if (!standardOutput.isEmpty())
        p.setStandardOutputFile(standardOutput);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    for (const QString &pair : environment)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// One run of the command line, as runProgram runs a program.
inline Run runCli(const QStringList &args, const QStringList &environment = {}, int timeoutMs = 60000,
                  const QString &standardOutput = {})
{
    return runProgram(QStringLiteral(VR_CLI_BINARY), args, environment, timeoutMs, standardOutput);
}

// Boards on their own pseudo-terminal, and the requests that reached them.
class Board
{
public:
    bool start(const QStringList &args)
    {
        return m_sim.start(args + QStringList{QStringLiteral("--fixed")});
    }
    QString path() const { return m_sim.path(); }
    QString link() const { return m_sim.link(); }

    // The requests that arrived since the last call: at least `expected` of them when they come,
    // and anything more on its way.
    QStringList newRequests(int expected = 0)
    {
        while (m_pending.size() < expected && waitForRequest(3000)) {
        }
        while (waitForRequest(150)) {
        }
        return std::exchange(m_pending, {});
    }

    // Waits for one more request, kept for newRequests.
    bool waitForRequest(int timeoutMs)
    {
        const auto line = m_sim.next(QStringLiteral("request"), timeoutMs);
        if (line)
            m_pending << line->value(QStringLiteral("hex")).toString();
        return line.has_value();
    }

private:
    SimProcess m_sim;
    QStringList m_pending;
};
