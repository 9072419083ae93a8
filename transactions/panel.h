#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace transactions {

// The named controls whose texts the jobs read, and write at start-up and when they repair them.
enum class Control {
    txtValue,       // array 0 to 23
    txtSetID,       // array 0 to 1
    txtStationID,
    txtFunID,
    txtStartID,
    txtDataLength,
    txtTimerSet,
    txtCommand,
    txtState,
    txtVoltageL,
    txtVoltageH,
    txtDisplayLS,
    txtDisplayHS,
    lblCounter,
    lblErrCounter,
};

// The pictures of the status lamp: green, yellow, red.
enum class Lamp { imgConnected, ImgYellow, imgNotConnected };

// The two reference points of the soil probe: txtVoltageL and txtVoltageH.
enum class ProbePoint { Low, High };

// The two kinds of message box. Both are modal with one OK button.
enum class MessageKind {
    Notice,       // the application's title, no icon
    ErrorNotice,  // titled "出错提示", exclamation icon
};

// The window as the jobs see it. What a request or a reply changes goes through the methods by
// role; the named texts are for what the technician types and for the start texts. Setting a
// list's entry here only shows the selection: it runs no handler.
class Panel
{
public:
    virtual ~Panel() = default;

    virtual QString text(Control control, int index = 0) const = 0;
    virtual void setText(Control control, const QString &text, int index = 0) = 0;

    virtual void showRequest(const QString &text) = 0;  // txtCommand
    // txtState: the received bytes in hex; empty clears it. `rejection`: why the bytes were not
    // believed (the text then in dark red, the reason its tooltip); empty for bytes believed, in
    // black. `note`: what else the technician should know of them, the tooltip of bytes believed.
    virtual void showReceived(const QString &text, const QString &rejection,
                              const QString &note = QString()) = 0;
    // txtValue(firstRow) on, one text per box, each then in black; the other boxes keep their
    // texts, and so does a box that is the technician's (entered, or edited since a reply last
    // set it).
    virtual void showValues(int firstRow, const QStringList &texts) = 0;
    // The rows a poll asked for got no believed reply: their boxes keep what they show, drawn as
    // no longer current until a reply sets them again.
    virtual void showStale(int firstRow, int count) = 0;
    // The probe calibration's slope into the box of its row, txtValue(7), and its intercept into
    // txtValue(8) (registers::kSlopeRow and kInterceptRow), both then counted as edited: polls
    // leave them for the technician to read off.
    virtual void showCalibration(const QString &slope, const QString &intercept) = 0;
    // The write of txtValue(row) as `written` has been answered and believed: the box goes back to
    // showing what polls read, unless the technician has changed it since.
    virtual void releaseValue(int row, const QString &written) = 0;
    // The write of txtValue(row) as `written` was not confirmed, for the reason `why`: the box
    // stays the technician's, unless they have changed it since, and says why.
    virtual void showUnconfirmedValue(int row, const QString &written, const QString &why) = 0;
    virtual void showVoltage(ProbePoint point, const QString &text) = 0;
    virtual void showAddress(const QString &text) = 0;   // txtSetID(0) and txtStationID
    // The address boxes' tooltip: an address change that was not confirmed; empty for none.
    virtual void showAddressNote(const QString &note) = 0;
    virtual void showPollCount(qint64 polls) = 0;        // lblCounter
    virtual void showReceiveCount(int receives) = 0;     // lblErrCounter
    virtual void showLamp(Lamp lamp) = 0;
    // Returns when closed. `informative`: a second line below the text (why), when not empty.
    virtual void showMessage(const QString &text, MessageKind kind,
                             const QString &informative = QString()) = 0;

    // Combo1, the port list: position of the selected entry, -1 for none.
    virtual int portSelection() const = 0;
    virtual void setPortSelection(int position) = 0;
    // Combo2, the baud list.
    virtual QString baudSelection() const = 0;
    virtual void setBaudEntries(const QStringList &entries) = 0;
    virtual void setBaudSelection(int position) = 0;

    // The lamp's tooltip: the port ("COM1"), the device it stands for, and why it is closed or
    // unusable (empty while it is open).
    virtual void showPortState(const QString &port, const QString &device,
                               const QString &reason) = 0;
    // The lamp's tooltip, below the port's state: what did not go right lately on the line (the
    // last poll, the last request not confirmed), newest first; empty when all went right.
    virtual void showLineNotes(const QStringList &notes) = 0;
    // Whether cyclic polling runs: cmdOneM "循环" shows it.
    virtual void showCyclicPolling(bool running) = 0;
};

// The number typed into a box, by the one test of numbers every job uses; nothing when the text
// is not a number.
std::optional<double> enteredNumber(const Panel &panel, Control control, int index = 0);

} // namespace transactions
