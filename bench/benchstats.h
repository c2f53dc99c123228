#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// The smallest, middle and largest of a figure measured several times.
struct Spread
{
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty()) return spread;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    spread.min = values.front();
    spread.max = values.back();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return spread;
}

// Sets name_min, name_median and name_max.
inline void setSpread(benchmark::State &state, const char *name, const std::vector<double> &values)
{
    const Spread spread = spreadOf(values);
    const std::string prefix(name);
    state.counters[prefix + "_min"] = spread.min;
    state.counters[prefix + "_median"] = spread.median;
    state.counters[prefix + "_max"] = spread.max;
}

// A benchmark run repetitions times, each run's counters reported with their min, median
// and max over the runs.
inline benchmark::internal::Benchmark *repeatedWithSpread(benchmark::internal::Benchmark *b, int repetitions)
{
    return b->Repetitions(repetitions)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); });
}
