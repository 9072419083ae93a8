#include "app/trendexport.h"

#include <QIODevice>
#include <QStringList>

#include <chrono>

#include "app/sessionlog.h"
#include "registers/registernames.h"
#include "trend/history.h"

bool writeTrendCsv(QIODevice &out, const trend::History &history, std::size_t first,
                   std::size_t end)
{
    QStringList header{QStringLiteral("time")};
    for (int s = 0; s < trend::kSeries; ++s) {
        const std::string_view name = registers::registerName(s);
        header.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    QByteArray chunk = (csvRow(header) + u'\n').toUtf8();
    constexpr qsizetype kChunk = 1 << 16;
    const auto flush = [&out, &chunk] {
        const bool written = out.write(chunk) == chunk.size();
        chunk.clear();
        return written;
    };
    QStringList row;
    for (std::size_t i = first; i < end && i < history.size(); ++i) {
        const trend::History::Poll &p = history.poll(i);
        row.clear();
        row.append(logTimeStamp(std::chrono::system_clock::time_point(
            std::chrono::milliseconds(history.time(i)))));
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
