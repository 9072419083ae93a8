#pragma once

#include <QString>
#include <QStringList>

namespace transactions {

class Panel;
struct RequestOutcome;

// What did not go right lately on the line, for the lamp's tooltip: whether the last poll got a
// believed reply, and the last request of another kind (a setting write, an address change or
// read, a probe read) that was not confirmed, newest first. A request's note stays until that
// same request (the same row's write, another address change, ...) is confirmed; the poll's
// until a poll is answered.
class LineNotes
{
public:
    // What a request is about, so that its later confirmation takes its note away.
    enum Subject {
        AddressChange = -1,
        AddressRead = -2,
        ProbeLow = -3,
        ProbeHigh = -4,
        // 0 and up: the setting write of that value row
    };

    explicit LineNotes(Panel &panel) : m_panel(panel) {}

    void pollDone(const RequestOutcome &outcome);
    // `what` names the request for the technician: "“土壤温度偏移”写入 58", "地址修改 1 → 7".
    void requestDone(int subject, const QString &what, const RequestOutcome &outcome);

private:
    void show();

    Panel &m_panel;
    QString m_poll;        // the last poll's failure; empty when it was answered
    QString m_request;     // the last request not confirmed; empty for none
    int m_subject = 0;     // what m_request is about
    bool m_pollNewer = false;
    QStringList m_shown;
};

} // namespace transactions
