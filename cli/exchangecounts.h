#pragma once

// What went over the line in a run of exchanges with the boards, as a commissioning record counts
// it. The bus adds to it at every attempt; a record takes the difference over one board's work.
namespace cli {

// The requests sent, how many of them were sent again (after no reply or a reply not believed;
// the attempt that finds the adapter echoing is no retry), and the replies that came but were
// rejected (a bad CRC, another address, cut short or malformed).
struct ExchangeCounts {
    long requests = 0;
    long retries = 0;
    long rejected = 0;

    ExchangeCounts operator-(const ExchangeCounts &earlier) const
    {
        return {requests - earlier.requests, retries - earlier.retries,
                rejected - earlier.rejected};
    }
};

} // namespace cli
