#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "registers/registermap.h"
#include "transactions/panel.h"

// A window without widgets: it keeps the texts of the named controls, the lamp shown and every
// message shown, so that the jobs can be driven and inspected by tests, fuzz targets and
// benchmarks.
class FakePanel final : public transactions::Panel
{
public:
    using Control = transactions::Control;
    using Lamp = transactions::Lamp;
    using MessageKind = transactions::MessageKind;

    struct Message {
        QString text;
        MessageKind kind;
        QString informative;
    };

    FakePanel()
    {
        // The texts of the window design.
        for (int i = 0; i < registers::kRegisterCount; ++i)
            setText(Control::txtValue, QStringLiteral("0"), i);
        setText(Control::txtSetID, QStringLiteral("1"), 0);
        setText(Control::txtSetID, QStringLiteral("1"), 1);
        setText(Control::txtStationID, QStringLiteral("2"));
        setText(Control::txtFunID, QStringLiteral("3"));
        setText(Control::txtStartID, QStringLiteral("0"));
        setText(Control::txtDataLength, QStringLiteral("24"));
        setText(Control::txtTimerSet, QStringLiteral("1000"));
        setText(Control::lblCounter, QStringLiteral("0"));
        setText(Control::lblErrCounter, QStringLiteral("0"));
        setText(Control::txtVoltageL, QStringLiteral("2352"));
        setText(Control::txtVoltageH, QStringLiteral("352"));
        setText(Control::txtDisplayLS, QStringLiteral("107.79"));
        setText(Control::txtDisplayHS, QStringLiteral("119.4"));
    }

    QString text(Control control, int index = 0) const override
    {
        return m_texts.value({int(control), index});
    }
    void setText(Control control, const QString &text, int index = 0) override
    {
        m_texts[{int(control), index}] = text;
    }
    void showRequest(const QString &text) override { setText(Control::txtCommand, text); }
    void showReceived(const QString &text, const QString &rejection,
                      const QString &note = QString()) override
    {
        setText(Control::txtState, text);
        receivedRejection = rejection;
        receivedNote = note;
    }
    void showValues(int firstRow, const QStringList &texts) override
    {
        for (int i = 0; i < texts.size() && firstRow + i < registers::kRegisterCount; ++i) {
            setText(Control::txtValue, texts.at(i), firstRow + i);
            black.insert(firstRow + i);
            stale.remove(firstRow + i);
        }
        if (valuesShown)
            valuesShown();
    }
    void showStale(int firstRow, int count) override
    {
        for (int r = firstRow; r < firstRow + count && r < registers::kRegisterCount; ++r)
            stale.insert(r);
    }
    void showCalibration(const QString &slope, const QString &intercept) override
    {
        setText(Control::txtValue, slope, 7);
        setText(Control::txtValue, intercept, 8);
    }
    void releaseValue(int row, const QString &written) override
    {
        released.append({row, written});
    }
    void showUnconfirmedValue(int row, const QString &written, const QString &why) override
    {
        unconfirmed.append({row, written, why});
    }
    void showVoltage(transactions::ProbePoint point, const QString &text) override
    {
        setText(point == transactions::ProbePoint::Low ? Control::txtVoltageL
                                                       : Control::txtVoltageH,
                text);
    }
    void showAddress(const QString &text) override
    {
        setText(Control::txtSetID, text, 0);
        setText(Control::txtStationID, text);
    }
    void showAddressNote(const QString &note) override { addressNote = note; }
    void showLineNotes(const QStringList &notes) override { lineNotes = notes; }
    void showCyclicPolling(bool running) override { cyclicShown = running; }
    void showPollCount(qint64 polls) override
    {
        setText(Control::lblCounter, QString::number(polls));
    }
    void showReceiveCount(int receives) override
    {
        setText(Control::lblErrCounter, QString::number(receives));
    }
    void showLamp(Lamp lamp) override
    {
        this->lamp = lamp;
        lampsShown.append(lamp);
    }
    void showMessage(const QString &text, MessageKind kind, const QString &informative) override
    {
        messages.append({text, kind, informative});
        if (whileMessageOpen)
            whileMessageOpen();
    }

    int portSelection() const override { return port; }
    void setPortSelection(int position) override { port = position; }
    QString baudSelection() const override { return baud >= 0 ? baudEntries.value(baud) : QString(); }
    void setBaudEntries(const QStringList &entries) override { baudEntries = entries; }
    void setBaudSelection(int position) override { baud = position; }

    Lamp topLamp() const { return lamp; }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    QSet<int> black;  // value boxes whose text was made black
    QSet<int> stale;  // value boxes shown as no longer current, until a reply sets them
    QList<QPair<int, QString>> released;  // every releaseValue, in order
    struct Unconfirmed {
        int row;
        QString written;
        QString why;
    };
    QList<Unconfirmed> unconfirmed;  // every showUnconfirmedValue, in order
    QString addressNote;             // the address boxes' tooltip
    QStringList lineNotes;           // the lamp's tooltip below the port's state
    bool cyclicShown = false;        // "循环" shown running
    QString receivedRejection;  // why the bytes shown last were not believed; empty when they were
    QString receivedNote;   // what else the receive box's tooltip said of them
    Lamp lamp = Lamp::imgConnected;  // green, as the window starts
    QList<Lamp> lampsShown;          // every lamp shown, in order
    QList<Message> messages;
    std::function<void()> whileMessageOpen;  // runs while a message box is open
    std::function<void()> valuesShown;       // runs after a poll reply's values are shown
    int port = 3;  // "COM4" in the window design
    QStringList baudEntries{QStringLiteral("9600"), QStringLiteral("19200")};
    int baud = -1;

    // The port's state shown last, for the lamp's tooltip.
    struct PortState {
        QString port;
        QString device;
        QString reason;
    };
    void showPortState(const QString &port, const QString &device, const QString &reason) override
    {
        portState = {port, device, reason};
    }
    PortState portState;

private:
    QMap<QPair<int, int>, QString> m_texts;
};
