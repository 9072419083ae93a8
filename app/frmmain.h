#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/layout.h"
#include "registers/registermap.h"
#include "transactions/panel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStyle;

class EditedValues;
class EnteredBoxes;
class Jobs;

namespace serial {
class Ports;
}
class StatusLamp;

// The technician's window: builds its controls from the layout tables, shows what the jobs
// write through the panel, and runs one operation per handled event.
class frmMain final : public QWidget, public transactions::Panel
{
    Q_OBJECT

public:
    // Shows a message and returns when the user has closed it. `informative`: the second line
    // below the text, when not empty.
    using MessagePresenter = std::function<void(
        const QString &text, transactions::MessageKind kind, const QString &informative)>;

    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The application's title, carried by every message box without a title of its own.
    static QString title();

    // Binds the buttons and the two lists to the jobs.
    void connectJobs(Jobs &jobs);

    // The ports of the run that the port list's tooltips name; `ports` outlives the window.
    void usePorts(serial::Ports &ports);

    // Places the window in the middle of its screen's free area, its frame on the screen. Where
    // the framed window does not fit, its content goes into a scroll area cut to the room there
    // is (see placeWindow).
    void centreOnScreen();

    // Room kept for the title bar while the window manager has not framed the window yet.
    static constexpr int kTitleBarAllowance = 38;

    // Replaces the modal message box, for instance by a recorder in tests.
    void setMessagePresenter(MessagePresenter presenter);

    // A control by its design name and array index; nullptr when there is none. The three lamp
    // pictures imgConnected, ImgYellow and imgNotConnected all give the one lamp.
    QWidget *control(std::string_view name, int index = layout::kNotArray) const;

    // The design name of the lamp picture on show.
    std::string_view lampShown() const;

    // Whether txtValue(row) is the technician's: edited since a reply last set it, so that poll
    // replies leave it alone.
    bool valueEdited(int row) const;

    // The panel.
    QString text(transactions::Control control, int index = 0) const override;
    void setText(transactions::Control control, const QString &text, int index = 0) override;
    void showRequest(const QString &text) override;
    void showReceived(const QString &text, const QString &rejection,
                      const QString &note = QString()) override;
    void showValues(int firstRow, const QStringList &texts) override;
    void showStale(int firstRow, int count) override;
    void showCalibration(const QString &slope, const QString &intercept) override;
    void releaseValue(int row, const QString &written) override;
    void showUnconfirmedValue(int row, const QString &written, const QString &why) override;
    void showVoltage(transactions::ProbePoint point, const QString &text) override;
    void showAddress(const QString &text) override;
    void showAddressNote(const QString &note) override;
    void showPollCount(qint64 polls) override;
    void showReceiveCount(int receives) override;
    void showLamp(transactions::Lamp lamp) override;
    void showMessage(const QString &text, transactions::MessageKind kind,
                     const QString &informative = QString()) override;
    int portSelection() const override;
    void setPortSelection(int position) override;
    QString baudSelection() const override;
    void setBaudEntries(const QStringList &entries) override;
    void setBaudSelection(int position) override;
    void showPortState(const QString &port, const QString &device,
                       const QString &reason) override;
    void showLineNotes(const QStringList &notes) override;
    void showCyclicPolling(bool running) override;

    // Whether txtValue(row) shows a value that the last poll asked for and did not get.
    bool valueStale(int row) const { return m_rows[row].stale; }

private:
    // What the replies last gave a value box, for when it is the polls' again.
    struct RowShown {
        std::optional<QString> text;  // none before the first reply
        bool stale = false;
    };

    void showRow(int row);
    void showLook(int row);
    void setReplyText(QLineEdit *box, const QString &text);
    void offerReplyText(QLineEdit *box, const QString &text);
    void boxLeft(QLineEdit *box, bool edited);
    bool heldForTechnician(int row) const;
    void showLampTip();

    void build();
    void putContentInScrollArea();
    QWidget *create(const layout::Control &row, QWidget *container);
    void addLampPicture(const layout::Control &row, QWidget *container);
    void fillList(QComboBox *list, const layout::Control &row);
    QStyle *boxStyle();
    QWidget *panelControl(transactions::Control control, int index) const;
    template <typename T>
    T *find(std::string_view name, int index = layout::kNotArray) const;

    // Every control by name and index.
    std::map<std::pair<std::string, int>, QWidget *> m_controls;

    std::array<QLineEdit *, registers::kRegisterCount> m_txtValue{};
    std::array<QPushButton *, registers::kSettingCount> m_cmdSet{};
    std::array<QLineEdit *, 2> m_txtSetID{};
    StatusLamp *m_lamp = nullptr;  // its pictures in the order of transactions::Lamp
    QPlainTextEdit *m_txtCommand = nullptr;
    QPlainTextEdit *m_txtState = nullptr;
    QLineEdit *m_txtStationID = nullptr;
    std::array<QLineEdit *, 2> m_txtVoltage{};  // in the order of transactions::ProbePoint
    QLabel *m_lblCounter = nullptr;
    QLabel *m_lblErrCounter = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;

    QStyle *m_boxStyle = nullptr;  // of every text box
    EditedValues *m_edited = nullptr;
    EnteredBoxes *m_entered = nullptr;  // the boxes a reply writes
    std::array<RowShown, registers::kRegisterCount> m_rows{};
    // A reply's text for a box the technician was in, shown when they leave it unedited.
    std::map<QLineEdit *, QString> m_pending;
    QPushButton *m_cmdOneM = nullptr;
    QStringList m_portLines;  // the lamp's tooltip: the port's state ...
    QStringList m_lineNotes;  // ... then what did not go right on the line

    MessagePresenter m_presenter;
    QScrollArea *m_scrollArea = nullptr;  // only on a screen too small for the window
};
