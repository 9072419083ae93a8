#pragma once

#include <QString>
#include <QStringList>

namespace transactions {

// The named controls whose texts the operations read and write.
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

// The three stacked status lamps; the one brought to the front is the one seen.
enum class Lamp { imgConnected, ImgYellow, imgNotConnected };

// The two kinds of message box. Both are modal with one OK button.
enum class MessageKind {
    Notice,       // the application's title, no icon
    ErrorNotice,  // titled "出错提示", exclamation icon
};

// The window as the operations see it. Setting a list's entry here only shows the selection: it
// runs no handler.
class Panel
{
public:
    virtual ~Panel() = default;

    virtual QString text(Control control, int index = 0) const = 0;
    virtual void setText(Control control, const QString &text, int index = 0) = 0;
    virtual void setValueTextBlack(int r) = 0;  // text colour of txtValue(r)
    virtual void bringToFront(Lamp lamp) = 0;
    virtual void showMessage(const QString &text, MessageKind kind) = 0;  // returns when closed

    // Combo1, the port list: position of the selected entry, -1 for none.
    virtual int portSelection() const = 0;
    virtual void setPortSelection(int position) = 0;
    // Combo2, the baud list.
    virtual QString baudSelection() const = 0;
    virtual void setBaudEntries(const QStringList &entries) = 0;
    virtual void setBaudSelection(int position) = 0;
};

} // namespace transactions
