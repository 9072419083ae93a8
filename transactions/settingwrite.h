#pragma once

namespace transactions {

class Notices;
class Panel;
class Transaction;

// The "设置" buttons: writes the number typed in a setting's box into the board.
class SettingWrite
{
public:
    SettingWrite(Transaction &transaction, Panel &panel, Notices &notices)
        : m_transaction(transaction), m_panel(panel), m_notices(notices)
    {
    }

    void writeSetting(int k);  // cmdSet(k): the box of register k + 6 into setting k

private:
    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
};

} // namespace transactions
