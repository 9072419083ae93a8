#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

#include "trend/viewport.h"

class QComboBox;
class QLabel;
class QPushButton;
class TrendPlot;
class TrendRecorder;

// The trend window, beside the main window and not modal: the six measurements over time
// (TrendPlot) under a row of controls: the span it follows ("1分钟", "10分钟", "1小时", "全部"),
// "暂停" to hold it still, "跟随" back to following the newest poll, and the export of the span
// shown as a PNG picture or as CSV. Closing it only hides it: the history is the recorder's.
// While it follows, new polls draw it at once after a quiet while, and at most once a frame while
// they keep coming: a frame is the time one pixel of the time axis stands for, between 100 ms
// and 1 s, so the picture moves on as often as it can change and no more.
class TrendWindow final : public QWidget
{
    Q_OBJECT

public:
    // Asks for the file to export to: its dialog's title, its filter and the name suggested;
    // empty for none. Replaced by tests.
    using FileChooser = std::function<QString(const QString &title, const QString &filter,
                                              const QString &suggested)>;
    // Tells the technician that an export failed. Replaced by tests.
    using Complaint = std::function<void(const QString &text)>;

    explicit TrendWindow(const TrendRecorder &recorder, QWidget *parent = nullptr);

    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void setComplaint(Complaint complaint) { m_complaint = std::move(complaint); }

    // Places the window on the screen of `beside` (the main window), in the middle of its free
    // area and cut to it where it is smaller than the window.
    void placeBeside(const QWidget &beside);

    TrendPlot &plot() { return *m_plot; }
    const TrendPlot &plot() const { return *m_plot; }
    const trend::Viewport &viewport() const { return m_viewport; }

    // The span shown, written to `path`: the picture of the strips, or the polls as CSV. False,
    // after saying why, when the file cannot be written.
    bool exportPicture(const QString &path);
    bool exportCsv(const QString &path);

private:
    void historyChanged();
    void frameEnded();
    void showState();
    void chooseSpan(int index);
    void pause();
    void follow();
    void exportAs(bool picture);
    void complain(const QString &path, const QString &why);

    const TrendRecorder &m_recorder;
    trend::Viewport m_viewport;
    TrendPlot *m_plot = nullptr;
    QComboBox *m_span = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_follow = nullptr;
    QLabel *m_state = nullptr;
    FileChooser m_chooser;
    Complaint m_complaint;
    QTimer m_frame{this};    // runs for a frame after each drawing for new polls
    bool m_behind = false;   // polls came within the frame: drawn at its end
};
