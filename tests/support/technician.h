#pragma once

#include <QString>
#include <QStringList>

#include <string_view>

#include "app/layout.h"
#include "transactions/panel.h"

class QWidget;
class frmMain;

// The technician's hands on the window: typing into boxes, clicking buttons with the mouse,
// choosing from the lists, and what the window then shows, by its controls' design names. The
// same for the real tool on a line and for the window on a fake one.
class Technician
{
public:
    explicit Technician(frmMain &window) : m_window(window) {}

    frmMain &window() const { return m_window; }
    QWidget *control(std::string_view name, int index = layout::kNotArray) const;
    // The text of a line box; empty for any other control.
    QString text(std::string_view name, int index = layout::kNotArray) const;
    // The text of any control the panel names (boxes, labels, the send and receive boxes).
    QString text(transactions::Control control, int index = 0) const;
    // The texts of the value boxes.
    QStringList values() const;
    // Puts the same text into every value box, to see later which ones a reply has written.
    void markValues(const QString &mark);
    // Whether the lamp of that name is the one seen.
    bool lampSeen(std::string_view name) const;
    // The receive box's tooltip: why the bytes shown were not believed.
    QString receiveTip() const;

    // Replaces the text of a box by typing: all selected and deleted, then the new text typed
    // key by key, or pasted when it is long or has characters no key gives (full-width digits
    // from an input method). False when the box does not then hold the text.
    [[nodiscard]] bool type(std::string_view name, const QString &text,
                            int index = layout::kNotArray);
    // A click with the mouse on a button; false when there is no such button to click.
    [[nodiscard]] bool click(std::string_view name, int index = layout::kNotArray);
    // The button pressed without taking the focus, as its keyboard shortcut presses it; false
    // when there is no such button to press.
    [[nodiscard]] bool press(std::string_view name, int index = layout::kNotArray);
    // Chooses the entry of the baud list with the keyboard; false when it is not there.
    [[nodiscard]] bool chooseBaud(const QString &baud);

private:
    frmMain &m_window;
};
