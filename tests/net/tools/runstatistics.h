#pragma once

#include <algorithm>
#include <vector>

// Quantiles of the latencies of one run, in the unit they were taken in.
class RunStatistics
{
public:
    explicit RunStatistics(std::vector<float> values) : m_values(std::move(values))
    {
        std::sort(m_values.begin(), m_values.end());
    }

    double at(double quantile) const
    {
        if (m_values.empty()) return 0;
        return double(m_values[std::min(m_values.size() - 1, size_t(quantile * double(m_values.size())))]);
    }
    double max() const { return m_values.empty() ? 0 : double(m_values.back()); }

private:
    std::vector<float> m_values;
};
