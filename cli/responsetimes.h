#pragma once

#include <array>
#include <cstddef>

// Response times of a long monitoring run in constant memory: counted in buckets 1 % wide from
// 0.01 ms to beyond 100 s, so a median or a percentile is known to within 1 %; the least and the
// greatest are kept exactly.
namespace cli {

class ResponseTimes final
{
public:
    void add(double ms);

    long count() const { return m_count; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    // The time below which a share p (0 to 1) of the replies came, by nearest rank.
    double quantile(double p) const;

private:
    static constexpr std::size_t kBuckets = 1700;
    std::array<long, kBuckets> m_buckets{};
    long m_count = 0;
    double m_min = 0;
    double m_max = 0;
};

} // namespace cli
