#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/tool.h"
#include "tests/support/technician.h"

// The real tool (window, serial control and jobs) with COM1 on a given device, the simulator's
// line for the tests that go end to end, started as the technician starts it and worked as they
// work it (Technician). Its message boxes are recorded instead of shown; each can be kept open
// for a while with the event loop running, as a modal box is while the technician reads it.
class ToolRig : public Technician
{
public:
    // `logDirectory`: the session log's folder; empty for no log. COM1 stands for `com1Device`
    // (VR2750K_COM1) while the rig lives; the window's load event opens it at 9600 baud, then
    // the window is shown. The run's settings are the environment then, the settings file of
    // XDG_CONFIG_HOME, `echoPorts` as --echo gives them and `ports` as --port COMn=DEVICE does.
    explicit ToolRig(const QString &com1Device, const QString &logDirectory = {},
                     const QList<int> &echoPorts = {}, const QMap<int, QString> &ports = {});
    ~ToolRig();

    Tool &tool() { return *m_tool; }
    Jobs &jobs() { return m_tool->jobs(); }
    // The session log's traffic lines so far; none without a log.
    QStringList traffic() const;

    // The messages shown so far, in order, and the second line below each (empty for none).
    const QStringList &messages() const { return m_messages; }
    const QStringList &informativeTexts() const { return m_informative; }
    void clearMessages()
    {
        m_messages.clear();
        m_informative.clear();
    }
    // How long each message box stays open, in milliseconds (0: closed at once).
    void setReadingTime(int ms) { m_readingMs = ms; }
    // The most message boxes that were open at the same time.
    int mostOpenMessages() const { return m_mostOpen; }

private:
    // The tool made with COM1 already named, and what VR2750K_COM1 was before.
    struct Made {
        QByteArray previousCom1;
        bool hadCom1 = false;
        std::unique_ptr<Tool> tool;
    };
    static Made make(const QString &com1Device, const QString &logDirectory,
                     const QList<int> &echoPorts, const QMap<int, QString> &ports);
    explicit ToolRig(Made made);

    void present(const QString &text, const QString &informative);

    QByteArray m_previousCom1;
    bool m_hadCom1 = false;
    std::unique_ptr<Tool> m_tool;
    QStringList m_messages;
    QStringList m_informative;
    int m_readingMs = 0;
    int m_open = 0;
    int m_mostOpen = 0;
};
