/*
 * Keeps the texts of the window's controls in a table in memory, indexed by control and slot, so
 * that transactions can run without widgets. The constructor fills in starting values, and reads
 * and writes go through slot(). Setting the last value box calls lastValueSet, which marks the
 * moment a poll's values are shown.
 */
#include "bench/textpanel.h"

#include <cstdio>

using transactions::Control;

namespace {

// Boxes count from 0, so this is the last of the 24 that txtDataLength starts with.
constexpr int kLastValueBox = 23;

} // namespace

TextPanel::TextPanel()
{
    for (int r = 0; r < kSlots; ++r)
        slot(Control::txtValue, r) = QStringLiteral("0");
    slot(Control::txtSetID, 0) = slot(Control::txtSetID, 1) = QStringLiteral("1");
    slot(Control::txtStationID, 0) = QStringLiteral("2");
    slot(Control::txtFunID, 0) = QStringLiteral("3");
    slot(Control::txtStartID, 0) = QStringLiteral("0");
    slot(Control::txtDataLength, 0) = QStringLiteral("24");
    slot(Control::txtTimerSet, 0) = QStringLiteral("1000");
    slot(Control::txtVoltageL, 0) = QStringLiteral("2352");
    slot(Control::txtVoltageH, 0) = QStringLiteral("352");
    slot(Control::txtDisplayLS, 0) = QStringLiteral("107.79");
    slot(Control::txtDisplayHS, 0) = QStringLiteral("119.4");
    slot(Control::lblCounter, 0) = slot(Control::lblErrCounter, 0) = QStringLiteral("0");
}

QString &TextPanel::slot(Control control, int index)
{
    // An index out of range falls back to slot 0, so the array access stays within bounds.
    return m_texts[std::size_t(control)][std::size_t(index >= 0 && index < kSlots ? index : 0)];
}

const QString &TextPanel::slot(Control control, int index) const
{
    return m_texts[std::size_t(control)][std::size_t(index >= 0 && index < kSlots ? index : 0)];
}

QString TextPanel::text(Control control, int index) const
{
    return slot(control, index);
}

void TextPanel::setText(Control control, const QString &text, int index)
{
    // Stored before the callback runs, so the callback already sees the new text. It is called
    // even when the text has not changed.
    slot(control, index) = text;
    if (control == Control::txtValue && index == kLastValueBox && lastValueSet)
        lastValueSet();
}

void TextPanel::setValueTextBlack(int r)
{
    // Unlike slot(), an index out of range is ignored here rather than sent to slot 0.
    if (r >= 0 && r < kSlots)
        m_black[std::size_t(r)] = true;
}

void TextPanel::bringToFront(transactions::Lamp lamp)
{
    m_lamp = lamp;
}

void TextPanel::showMessage(const QString &text, transactions::MessageKind)
{
    // Counts the message and returns at once, with no dialog to hold up a run.
    ++m_messages;
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
}
