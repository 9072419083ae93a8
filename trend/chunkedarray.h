#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace trend {

// A growing array in chunks of 2^kShift elements: appending never moves what is stored (no copy
// of the whole when it grows, as a vector makes), and an element is found by its index at once.
// T must be trivially constructible: a new chunk's memory is not touched until it is written.
template <typename T, unsigned kShift>
class ChunkedArray
{
public:
    static constexpr std::size_t kChunk = std::size_t(1) << kShift;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T &operator[](std::size_t i) { return m_chunks[i >> kShift][i & (kChunk - 1)]; }
    const T &operator[](std::size_t i) const { return m_chunks[i >> kShift][i & (kChunk - 1)]; }
    T &back() { return (*this)[m_size - 1]; }
    const T &back() const { return (*this)[m_size - 1]; }

    // Element i and how many of those after it up to `most` in all lie next to it in memory.
    const T *run(std::size_t i, std::size_t most, std::size_t &length) const
    {
        length = std::min(most, kChunk - (i & (kChunk - 1)));
        return &(*this)[i];
    }

    T &append()
    {
        if ((m_size & (kChunk - 1)) == 0 && (m_size >> kShift) == m_chunks.size())
            m_chunks.emplace_back(new T[kChunk]);
        return (*this)[m_size++];
    }

    // The bytes of the elements held.
    std::size_t bytes() const { return m_size * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

} // namespace trend
