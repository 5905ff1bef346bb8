#pragma once
// Small statistics shared by the benchmark programs.

#include <algorithm>
#include <vector>

// The median of the values, -1 when there are none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
