#pragma once

namespace transactions {

class Notices;
class Panel;
class Transaction;

// The device address group: changing a board's address and asking a board of unknown address.
// The reply puts the address into txtSetID(0) and txtStationID, so the next requests go there.
class DeviceAddress
{
public:
    DeviceAddress(Transaction &transaction, Panel &panel, Notices &notices)
        : m_transaction(transaction), m_panel(panel), m_notices(notices)
    {
    }

    void changeAddress();  // cmdChangeID "执行"
    void readAddress();    // cmdReadAdd "读地址"

private:
    Transaction &m_transaction;
    Panel &m_panel;
    Notices &m_notices;
};

} // namespace transactions
