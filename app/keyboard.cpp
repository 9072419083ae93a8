/*
 * Adjusts Enter and wheel handling through event filters and links widgets into a tab order. Each
 * filter is a child of its control, which deletes it.
 */
#include "app/keyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace keyboard {

namespace {

// Presses its button on Enter. Held down, the key presses it once.
class EnterPresses final : public QObject
{
public:
    explicit EnterPresses(QPushButton *button) : QObject(button), m_button(button) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_button || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Ctrl+Enter passes
        // through unhandled.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            m_button->click();
        return true;
    }

private:
    QPushButton *m_button;
};

// Passes the wheel on while its list has no focus.
class WheelNeedsFocus final : public QObject
{
public:
    explicit WheelNeedsFocus(QComboBox *list) : QObject(list), m_list(list) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_list || event->type() != QEvent::Wheel || m_list->hasFocus())
            return false;
        // Returning true keeps the event from the list; the ignored state makes Qt offer it to the
        // parent.
        event->ignore();  // on to the parent
        return true;
    }

private:
    QComboBox *m_list;
};

} // namespace

void pressOnEnter(QPushButton *button)
{
    button->installEventFilter(new EnterPresses(button));
}

void wheelOnlyWithFocus(QComboBox *list)
{
    // Under a WheelFocus policy the wheel itself would give the list focus, and the filter would
    // let it through.
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(new WheelNeedsFocus(list));
}

void chainTabOrder(const std::vector<QWidget *> &order)
{
    // Starts at 1, so an empty or one-widget order links nothing.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace keyboard
