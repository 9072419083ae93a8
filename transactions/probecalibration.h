#pragma once

#include "transactions/replies.h"

namespace transactions {

class LineNotes;
class Notices;
class Panel;
class Polling;
class Transaction;

// The soil probe: its voltage read at the two reference temperatures, and the calibration slope
// and intercept derived from them and the two resistances typed in. The reads go out by the
// guarded send, as polls do; one that finds the port closed pauses cyclic polling as a poll does.
class ProbeCalibration
{
public:
    ProbeCalibration(Transaction &transaction, Polling &polling, Panel &panel, Notices &notices,
                     LineNotes &notes)
        : m_transaction(transaction)
        , m_polling(polling)
        , m_panel(panel)
        , m_notices(notices)
        , m_notes(notes)
    {
    }

    void readProbeLow();        // cmdReadVL "读"
    void readProbeHigh();       // cmdReadVH "读"
    void computeCalibration();  // cmdCatalute "计数参数"

private:
    void readProbe(ReplyKind kind);

    Transaction &m_transaction;
    Polling &m_polling;
    Panel &m_panel;
    Notices &m_notices;
    LineNotes &m_notes;
};

} // namespace transactions
