#pragma once
// Small statistics shared by the benchmark programs.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// The q-quantile of the values (0: the smallest, 0.5: the median, 1: the largest),
// interpolated between neighbours; -1 when there are none.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const size_t lo = size_t(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// The median of the values, -1 when there are none.
inline double median(std::vector<double> v)
{
    return quantile(std::move(v), 0.5);
}

// "median (smallest..largest)" with `decimals` decimals, so that a figure's spread
// over the runs is printed beside it.
inline std::string medianSpread(const std::vector<double> &v, int decimals)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f..%.*f)", decimals, median(v), decimals, quantile(v, 0),
                  decimals, quantile(v, 1));
    return text;
}

// One goal of a benchmark as a line of its own, "goal first frame: 1.42x bare
// (<= 1.5x) met": the figure, what it is measured against, the aim and whether the
// figure meets it (a figure below 0, no baseline to divide by, meets nothing).
inline void printGoal(const char *goal, double ratio, const char *against, double aim)
{
    const bool met = ratio >= 0 && ratio <= aim;
    std::printf("goal %s: %.2fx %s (<= %gx) %s\n", goal, ratio, against, aim, met ? "met" : "not met");
}
