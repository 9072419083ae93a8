#include "app/trendrecorder.h"

void TrendRecorder::measured(trend::Time time, const trend::Measurement &measurement)
{
    m_history.measured(time, measurement);
    emit changed();
}

void TrendRecorder::missed(trend::Time time)
{
    m_history.missed(time);
    emit changed();
}

void TrendRecorder::stopped()
{
    m_history.stopped();
    emit changed();
}
