#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>

#include "app/layout.h"
#include "app/tool.h"

class QLineEdit;

// The real tool (window, serial control and jobs) with COM1 on a given device, worked as a
// technician works it: typing into boxes, clicking buttons, choosing from the lists. Its message
// boxes are recorded instead of shown; each can be kept open for a while with the event loop
// running, as a modal box is while the technician reads it.
class ToolRig final
{
public:
    explicit ToolRig(const QString &com1Device);
    ~ToolRig();

    // The window's load event (COM1 opened at 9600 baud), then the window is shown.
    void start();

    Tool &tool() { return *m_tool; }
    frmMain &window() { return m_tool->window(); }
    Jobs &jobs() { return m_tool->jobs(); }

    QWidget *control(std::string_view name, int index = layout::kNotArray) const;
    QString text(std::string_view name, int index = layout::kNotArray) const;
    // The texts of the 24 value boxes.
    QStringList values() const;
    // Puts the same text into every value box, to see later which ones a reply has written.
    void markValues(const QString &mark);
    // Whether the lamp of that name is the one seen.
    bool lampSeen(std::string_view name) const;

    // Replaces the text of a box by typing: all selected and deleted, then the new text typed
    // key by key, or pasted when it is long or has characters no key gives (full-width digits
    // from an input method). False when the box does not then hold the text.
    [[nodiscard]] bool type(std::string_view name, const QString &text,
                            int index = layout::kNotArray);
    // A click with the mouse on a button; false when there is no such button to click.
    [[nodiscard]] bool click(std::string_view name, int index = layout::kNotArray);
    // Chooses the entry of the baud list with the keyboard; false when it is not there.
    [[nodiscard]] bool chooseBaud(const QString &baud);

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
