#pragma once

namespace transactions {

class LineNotes;
class Notices;
class Panel;
class Transaction;

// The device address group: changing a board's address and asking a board of unknown address.
// The reply puts the address into txtSetID(0) and txtStationID, so the next requests go there.
// An address change the board did not confirm says so in the address boxes' tooltip and the
// lamp's.
class DeviceAddress
{
public:
    DeviceAddress(Transaction &transaction, Panel &panel, Notices &notices, LineNotes &notes)
        : m_transaction(transaction), m_panel(panel), m_notices(notices), m_notes(notes)
    {
    }

    void changeAddress();  // cmdChangeID "执行"
    void readAddress();    // cmdReadAdd "读地址"

private:
    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
    LineNotes &m_notes;
};

} // namespace transactions
