// Medians and percentiles of samples, shared by the benchmark runners.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

inline double median(std::vector<double> values) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The nearest-rank value at fraction (0 the least, 1 the greatest); NaN for no samples.
inline double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * (values.size() - 1) + 0.5)];
}

// How far the frame intervals stray from the period: the value at fraction of the deviations.
inline double periodDeviation(const std::vector<double>& intervalsMs, double periodMs, double fraction) {
    std::vector<double> deviations;
    deviations.reserve(intervalsMs.size());
    for (double interval : intervalsMs) deviations.push_back(std::fabs(interval - periodMs));
    return percentile(deviations, fraction);
}
