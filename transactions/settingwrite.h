#pragma once

namespace transactions {

class LineNotes;
class Notices;
class Panel;
class Transaction;

// The "设置" buttons: writes the number typed in a setting's box into the board. The box stays the
// technician's until the board has confirmed the write; one not confirmed says why, in its
// tooltip and the lamp's.
class SettingWrite
{
public:
    SettingWrite(Transaction &transaction, Panel &panel, Notices &notices, LineNotes &notes)
        : m_transaction(transaction), m_panel(panel), m_notices(notices), m_notes(notes)
    {
    }

    void writeSetting(int k);  // cmdSet(k): the box of register k + 6 into setting k

private:
    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
    LineNotes &m_notes;
};

} // namespace transactions
