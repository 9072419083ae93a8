#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "transactions/panel.h"

// A panel without widgets: it only keeps the texts the operations write, so that the transaction
// path can be measured alone. Messages are printed, never waited on.
class TextPanel final : public transactions::Panel
{
public:
    // The start texts of the window design.
    TextPanel();

    // Called right after txtValue(23), the last value box of a poll reply, has been set.
    std::function<void()> lastValueSet;

    QString text(transactions::Control control, int index = 0) const override;
    void setText(transactions::Control control, const QString &text, int index = 0) override;
    void setValueTextBlack(int r) override;
    void bringToFront(transactions::Lamp lamp) override;
    void showMessage(const QString &text, transactions::MessageKind kind) override;
    int portSelection() const override { return m_portSelection; }
    void setPortSelection(int position) override { m_portSelection = position; }
    QString baudSelection() const override { return m_baudEntries.value(m_baudSelection); }
    void setBaudEntries(const QStringList &entries) override { m_baudEntries = entries; }
    void setBaudSelection(int position) override { m_baudSelection = position; }

    int messages() const { return m_messages; }

private:
    static constexpr int kSlots = 24;  // the widest control array, txtValue

    QString &slot(transactions::Control control, int index);
    const QString &slot(transactions::Control control, int index) const;

    std::array<std::array<QString, kSlots>, int(transactions::Control::lblErrCounter) + 1> m_texts;
    std::array<bool, kSlots> m_black{};
    transactions::Lamp m_lamp = transactions::Lamp::imgNotConnected;
    int m_portSelection = -1;
    QStringList m_baudEntries;
    int m_baudSelection = -1;
    int m_messages = 0;
};
