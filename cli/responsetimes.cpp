#include "cli/responsetimes.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {

constexpr double kFirst = 0.01;  // ms: the lower edge of the first bucket
const double kLogRatio = std::log(1.01);

} // namespace

void ResponseTimes::add(double ms)
{
    const double index = ms > kFirst ? std::floor(std::log(ms / kFirst) / kLogRatio) : 0;
    ++m_buckets[std::min(kBuckets - 1, std::size_t(index))];
    m_min = m_count == 0 ? ms : std::min(m_min, ms);
    m_max = m_count == 0 ? ms : std::max(m_max, ms);
    ++m_count;
}

double ResponseTimes::quantile(double p) const
{
    if (m_count == 0)
        return 0;
    const long rank = std::max(1L, long(std::ceil(p * double(m_count))));
    long seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += m_buckets[i];
        if (seen >= rank) {
            if (i == kBuckets - 1)
                return m_max;  // the last bucket holds everything beyond
            // The middle of the bucket, within what was seen.
            const double middle = kFirst * std::exp((double(i) + 0.5) * kLogRatio);
            return std::clamp(middle, m_min, m_max);
        }
    }
    return m_max;
}

} // namespace cli
