#pragma once

#include <QString>

#include <variant>

#include "transactions/messages.h"
#include "transactions/panel.h"

namespace transactions {

enum class Submitted;

// The message boxes every job shows, and whether one is open at the moment: cyclic polling starts
// no poll while one is. It keeps why the port is closed or unusable, which the closed-port message
// gives as its second line.
class Notices
{
public:
    explicit Notices(Panel &panel) : m_panel(panel) {}

    // Returns when the technician has closed the box. `informative`: its second line, if any.
    void show(const QString &text, MessageKind kind = MessageKind::Notice,
              const QString &informative = QString());
    // The closed-port message "打开串口出错，请确定串口是否已被占用", why below it.
    void showPortClosed();
    // Why the port is closed or unusable, as the port job last found it; empty while it is open.
    void setPortReason(const QString &reason) { m_portReason = reason; }
    // Shows `message` when `refuse` holds, and says so: the caller then ends, having changed
    // nothing.
    [[nodiscard]] bool refused(bool refuse, const messages::Message &message);
    bool anyOpen() const { return m_open > 0; }
    // Says so when a request could not be handed to the line because too many wait already;
    // true when it could not.
    bool refusedWhenFull(Submitted submitted);

    // What a shared check of registers/ let pass, or nullptr when it refused: then its message
    // has been shown, and the caller ends, having changed nothing.
    template <typename Passed, typename Refusal>
    const Passed *passed(const std::variant<Passed, Refusal> &checked)
    {
        if (const auto *refusal = std::get_if<Refusal>(&checked)) {
            show(messages::fromRefusal(refusalText(*refusal)));
            return nullptr;
        }
        return &std::get<Passed>(checked);
    }
    template <typename Passed, typename Refusal>
    const Passed *passed(std::variant<Passed, Refusal> &&) = delete;  // keep the check's result

private:
    Panel &m_panel;
    int m_open = 0;  // message boxes open at the moment
    QString m_portReason;
};

} // namespace transactions
