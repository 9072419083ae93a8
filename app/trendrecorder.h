#pragma once

#include <QObject>

#include "trend/history.h"

// The trend's history for as long as the tool runs, fed with the outcome of each poll; it tells
// whoever draws it that it changed. The trend window may come and go: the history stays.
class TrendRecorder final : public QObject, public trend::PollFeed
{
    Q_OBJECT

public:
    const trend::History &history() const { return m_history; }

    void measured(trend::Time time, const trend::Measurement &measurement) override;
    void missed(trend::Time time) override;
    void stopped() override;

signals:
    void changed();

private:
    trend::History m_history;
};
