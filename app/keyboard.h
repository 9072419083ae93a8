#pragma once

#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

// How the window's controls take the keyboard and the wheel beyond what the toolkit gives them.
namespace keyboard {

// Enter, Return and the keypad's Enter press a focused button, as Space does.
void pressOnEnter(QPushButton *button);

// A list takes the wheel only while it has the focus: over a list that does not, the wheel goes
// to what lies beneath instead of changing the selection. A click or Tab gives it the focus, the
// wheel does not.
void wheelOnlyWithFocus(QComboBox *list);

// Tab goes from each widget to the next in the order given, Shift+Tab back; from the last on to
// the first.
void chainTabOrder(const std::vector<QWidget *> &order);

} // namespace keyboard
