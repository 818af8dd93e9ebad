#pragma once
// The value below which `fraction` (0..1) of the measured values lie (nearest rank).
#include <algorithm>
#include <cmath>
#include <vector>

inline double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const std::size_t index =
        std::min(values.size() - 1, static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1);
    return values[index];
}
