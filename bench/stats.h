#pragma once

#include <vector>

// Order statistics of a sample.
namespace stats {

// The nearest-rank percentile p (0 to 100) of `values`; 0 for an empty sample.
double percentile(std::vector<double> values, double p);

// The middle value; the mean of the two middle values of an even sample.
double median(std::vector<double> values);
double mean(const std::vector<double> &values);
double maximum(const std::vector<double> &values);

} // namespace stats
