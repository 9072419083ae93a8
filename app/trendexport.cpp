#include "app/trendexport.h"

#include <QIODevice>
#include <QStringList>

#include <chrono>

#include "app/sessionlog.h"
#include "registers/registernames.h"
#include "trend/history.h"

namespace {

// The session log's time stamps of polls in turn, made once a second: the polls of one second
// share all of it but the digits after the point, which are put in for each.
class Stamps
{
public:
    QString of(trend::Time ms)
    {
        const trend::Time second = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
        if (second != m_second || m_point < 0) {
            m_second = second;
            m_stamp = logTimeStamp(std::chrono::system_clock::time_point(
                std::chrono::milliseconds(second * 1000)));
            m_point = int(m_stamp.indexOf(u'.'));
        }
        QString stamp = m_stamp;
        if (m_point >= 0)
            stamp.replace(m_point + 1, 3,
                          QStringLiteral("%1").arg(int(ms - second * 1000), 3, 10,
                                                   QLatin1Char('0')));
        return stamp;
    }

private:
    trend::Time m_second = 0;
    QString m_stamp;
    int m_point = -1;  // where the stamp's fraction of a second starts
};

} // namespace

bool writeTrendCsv(QIODevice &out, const trend::History &history, std::size_t first,
                   std::size_t end)
{
    QByteArray chunk = QByteArray::fromStdString(registers::valuesHeader(trend::kSeries)) + '\n';
    constexpr qsizetype kChunk = 1 << 16;
    const auto flush = [&out, &chunk] {
        const bool written = out.write(chunk) == chunk.size();
        chunk.clear();
        return written;
    };
    QStringList row;
    Stamps stamps;
    for (std::size_t i = first; i < end && i < history.size(); ++i) {
        const trend::History::Poll &p = history.poll(i);
        row.clear();
        row.append(stamps.of(history.time(i)));
        for (int s = 0; s < trend::kSeries; ++s) {
            const std::uint16_t word = p.words[std::size_t(s)];
            row.append(trend::History::reads(p, s)
                           ? QString::fromStdString(registers::displayText(s, word))
                           : QString());
        }
        chunk += (csvRow(row) + u'\n').toUtf8();
        if (chunk.size() >= kChunk && !flush())
            return false;
    }
    return flush();
}
