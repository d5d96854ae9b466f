// Decimation to pixel columns and the statistics of a visible span.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "common/codes.h"
#include "trend/span_summary.h"

namespace {

using trend::BaseUnit;
using trend::Sample;

// Noisy readings at an uneven rate with now and then a gap.
trend::TrendSeries NoisySeries(int n, std::uint32_t seed, bool gaps) {
    trend::TrendSeries s;
    // A fixed seed makes the series repeatable, so a failure can be reproduced.
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0, 1e-4);
    std::uniform_real_distribution<double> step(0.001, 0.02);
    double t = 0;
    for (int i = 0; i < n; ++i) {
        t += step(rng);
        // Every 500th reading stands 0.01 above the rest, a hundred times the noise deviation. A
        // decimation that drops a column's extreme would lose such spikes visibly.
        trend::ReadingValue r{Sample::Number, 10.0 + noise(rng) + (i % 500 == 0 ? 0.01 : 0), BaseUnit::Volt};
        // Gaps fall at i = 50, 147, 244 and so on, alternating between Open for even i and
        // Overload for odd i.
        if (gaps && i % 97 == 50) r.sample = i % 2 ? Sample::Overload : Sample::Open;
        s.Add(t, r, function_code::Dcv, "DCV");
    }
    return s;
}

TEST(SpanSummary, DecimationKeepsEachColumnsTrueMinimumAndMaximum) {
    const trend::TrendSeries s = NoisySeries(200000, 7, true);
    // The start lies 3 ms after a point, while the end falls exactly on one, which tests that the
    // end of the span is inclusive.
    const double t0 = s.At(1000).t + 0.003, t1 = s.At(150000).t;
    const int columns = 640;
    const auto spans = trend::SummariseSpan(s, t0, t1, columns);
    ASSERT_EQ(spans.size(), 1u);
    const auto& keys = spans[0].keys;
    const auto& values = spans[0].values;

    // The reference: every point's column by brute force.
    auto column = [&](double t) {
        // A point at t1 itself gives 1.0 * 640, so column 640 exists beside 0 to 639. The clamp
        // keeps stray points in one extra column at either side.
        return std::clamp(static_cast<long>(std::floor((t - t0) / (t1 - t0) * columns)), -1L,
                          static_cast<long>(columns));
    };
    std::map<long, std::pair<double, double>> expected, drawn;
    auto note = [](std::map<long, std::pair<double, double>>& m, long c, double v) {
        // The first value of a column serves as both its minimum and maximum; later ones widen the
        // pair.
        auto [it, fresh] = m.try_emplace(c, v, v);
        if (!fresh) it->second = {std::min(it->second.first, v), std::max(it->second.second, v)};
    };
    std::size_t gaps = 0;
    // LowerBound finds the first point not before a time, so stepping t1 up by one representable
    // value takes in the point at t1.
    for (std::uint64_t i = s.LowerBound(t0); i < s.LowerBound(std::nextafter(t1, INFINITY)); ++i) {
        if (!trend::IsGap(s.At(i).v)) note(expected, column(s.At(i).t), s.At(i).v);
        else ++gaps;
    }
    // At most four points a column, and a gap splits a column and adds its break.
    EXPECT_LE(keys.size(), 4 * (columns + 2) + 5 * gaps);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k > 0) {
            EXPECT_LE(keys[k - 1], keys[k]) << "time order at " << k;
        }
        // Breaks and the neighbours outside the span have no counterpart in the reference. The
        // order check above comes first, so it covers them too.
        if (std::isnan(values[k]) || keys[k] < t0 || keys[k] > t1) continue;
        note(drawn, column(keys[k]), values[k]);
    }
    // The comparison is exact: drawn points must be stored readings, not averages or interpolated
    // values.
    EXPECT_EQ(drawn, expected);
    // The line runs beyond both edges to the nearest point outside.
    EXPECT_LT(keys.front(), t0);
    EXPECT_GT(keys.back(), t1);
}

TEST(SpanSummary, GapsBreakTheLineOnceAndAreCounted) {
    trend::TrendSeries s;
    const double v[] = {1, 2, NAN, INFINITY, INFINITY, 3, NAN, 4};
    for (int i = 0; i < 8; ++i) {
        // NAN and INFINITY in the table just select the kind of sample.
        const Sample kind = std::isnan(v[i]) ? Sample::Open : std::isinf(v[i]) ? Sample::Overload : Sample::Number;
        s.Add(i, {kind, v[i], BaseUnit::Volt}, function_code::Dcv, "DCV");
    }
    // With 1000 columns over 7 s, the eight points land in separate columns and decimation removes
    // none of them.
    const auto spans = trend::SummariseSpan(s, 0, 7, 1000);
    ASSERT_EQ(spans.size(), 1u);
    const auto& values = spans[0].values;
    ASSERT_EQ(values.size(), 6u);  // 1 2 break 3 break 4
    EXPECT_TRUE(std::isnan(values[2]));
    EXPECT_DOUBLE_EQ(values[3], 3);
    EXPECT_TRUE(std::isnan(values[4]));
    // Neighbouring gaps share one break in the line but are counted singly: 2 overloads, 2 opens
    // and 4 numbers make up the 8 readings.
    EXPECT_EQ(spans[0].statistics.overloads, 2u);
    EXPECT_EQ(spans[0].statistics.opens, 2u);
    EXPECT_EQ(spans[0].statistics.count, 4u);
}

TEST(SpanSummary, StatisticsMatchAReferenceComputationPerTrace) {
    trend::TrendSeries s = NoisySeries(50000, 11, true);
    const double switchAt = s.At(s.End() - 1).t;
    for (int i = 1; i <= 300; ++i)
        s.Add(switchAt + i * 0.01, {Sample::Number, -0.001 * i, BaseUnit::Ampere}, function_code::Dci, "DCI");
    // The reading at i = 100 lies at the inclusive end, so the expected count of 100 depends on
    // that edge.
    const double t0 = s.At(2000).t, t1 = switchAt + 1.0;  // the DCI trace's first 100 readings
    const auto spans = trend::SummariseSpan(s, t0, t1, 800);
    ASSERT_EQ(spans.size(), 2u);

    for (const auto& span : spans) {
        // The reference range is the visible span cut to the trace's own points.
        const std::uint64_t first = std::max(s.LowerBound(t0), s.Traces()[span.trace].first);
        const std::uint64_t end = std::min(s.LowerBound(std::nextafter(t1, INFINITY)), s.TraceEnd(span.trace));
        std::vector<double> xs;
        for (std::uint64_t i = first; i < end; ++i)
            if (!trend::IsGap(s.At(i).v)) xs.push_back(s.At(i).v);
        double mean = 0;
        for (double x : xs) mean += x;
        mean /= xs.size();
        double ss = 0;
        for (double x : xs) ss += (x - mean) * (x - mean);
        const auto& st = span.statistics;
        ASSERT_EQ(st.count, xs.size());
        EXPECT_DOUBLE_EQ(st.last, xs.back());
        EXPECT_DOUBLE_EQ(st.minimum, *std::min_element(xs.begin(), xs.end()));
        EXPECT_DOUBLE_EQ(st.maximum, *std::max_element(xs.begin(), xs.end()));
        EXPECT_NEAR(st.mean, mean, 1e-12 * std::max(1.0, std::fabs(mean)));
        // The readings lie near 10 with a tiny spread, so a variance taken as the difference of
        // two numbers near 100 would lose the digits this tolerance asks for. The divisor is n -
        // 1.
        EXPECT_NEAR(st.standardDeviation, std::sqrt(ss / (xs.size() - 1)), 1e-9 * std::sqrt(ss / (xs.size() - 1)));
        // The rate counts intervals, and gaps count as readings: 100 points 10 ms apart give 99 /
        // 0.99 s, or 100 per second.
        EXPECT_NEAR(st.rate, (end - first - 1) / (s.At(end - 1).t - s.At(first).t), 1e-9);
    }
    EXPECT_EQ(spans[1].statistics.count, 100u);
}

}  // namespace
