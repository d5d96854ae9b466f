// The store of one series: traces, gaps, the bounded chunks.
#include <gtest/gtest.h>

#include "common/codes.h"
#include "trend/trend_series.h"

namespace {

using trend::BaseUnit;
using trend::ReadingValue;
using trend::Sample;

ReadingValue Number(double v, BaseUnit unit = BaseUnit::Volt) { return {Sample::Number, v, unit}; }
// The gap constants carry BaseUnit::None, so a unit comparison that did not exempt gaps would
// split the trace at each of them.
const ReadingValue kOverload{Sample::Overload, 0, BaseUnit::None};
const ReadingValue kOpen{Sample::Open, 0, BaseUnit::None};

// The eight calls below yield seven points in four traces, starting at indexes 0, 3, 4 and 5.
TEST(TrendSeries, AChangeOfFunctionOrOfUnitFamilyStartsANewTraceAndGapsJoinTheCurrentOne) {
    trend::TrendSeries s;
    s.Add(0.0, Number(1.0), function_code::Dcv, "DCV");
    s.Add(0.1, kOverload, function_code::Dcv, "DCV");  // an overload carries no unit
    s.Add(0.2, Number(2e-3), function_code::Dcv, "DCV");
    s.Add(0.3, Number(0.5), function_code::Acv, "ACV");                 // same unit, other function
    s.Add(0.4, Number(5.0, BaseUnit::dBm), function_code::Acv, "ACV");  // math on: other unit
    s.Add(0.5, kOpen, function_code::Res, "Res");                       // a trace opened by a gap
    s.Add(0.6, Number(100, BaseUnit::Ohm), function_code::Res, "Res");
    s.Add(0.7, {Sample::Unreadable, 0, BaseUnit::Volt}, function_code::Res, "Res");  // not stored

    // End is one past the newest index; the unreadable sample has taken no index.
    ASSERT_EQ(s.End(), 7u);
    const auto& t = s.Traces();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].first, 0u);
    EXPECT_EQ(t[0].label, "DCV");
    // A trace ends where the next one starts, here at index 3.
    EXPECT_EQ(s.TraceEnd(0), 3u);
    EXPECT_EQ(t[1].first, 3u);
    EXPECT_EQ(t[1].unit, BaseUnit::Volt);
    EXPECT_EQ(t[2].first, 4u);
    EXPECT_EQ(t[2].unit, BaseUnit::dBm);
    EXPECT_EQ(t[3].first, 5u);
    EXPECT_EQ(t[3].unit, BaseUnit::Ohm);  // from its first number
    // The kind of gap survives in the stored value itself: both kinds satisfy IsGap, and
    // IsOverloadMark tells an overload from an open reading.
    EXPECT_TRUE(trend::IsOverloadMark(s.At(1).v));
    EXPECT_TRUE(trend::IsGap(s.At(5).v) && !trend::IsOverloadMark(s.At(5).v));
    EXPECT_DOUBLE_EQ(s.At(2).v, 2e-3);
}

// The first trace takes over the function and label that arrive later. In the second series volts
// are followed by ohms, so the traces stay apart.
TEST(TrendSeries, ReadingsBeforeTheFunctionIsKnownJoinItsTraceWhenTheUnitAgrees) {
    trend::TrendSeries s;
    s.Add(0.0, Number(1.0), function_code::None, "");
    s.Add(0.1, Number(1.1), function_code::Dcv, "DCV");
    ASSERT_EQ(s.Traces().size(), 1u);
    EXPECT_EQ(s.Traces()[0].function, function_code::Dcv);
    EXPECT_EQ(s.Traces()[0].label, "DCV");
    trend::TrendSeries other;
    other.Add(0.0, Number(1.0), function_code::None, "");
    other.Add(0.1, Number(1.0, BaseUnit::Ohm), function_code::Res, "Res");
    EXPECT_EQ(other.Traces().size(), 2u);
}

TEST(TrendSeries, AFullStoreDropsItsOldestChunkAndReusesItsMemory) {
    const std::size_t chunk = trend::TrendSeries::kChunkPoints;
    trend::TrendSeries s(2 * chunk);
    // One DCV point at index 0 and ACV points up to 2 * chunk - 1 fill the store exactly, with
    // time equal to index.
    s.Add(0, Number(0), function_code::Dcv, "DCV");
    for (std::size_t i = 1; i < 2 * chunk; ++i) s.Add(static_cast<double>(i), Number(i), function_code::Acv, "ACV");
    // The address has to be taken before the next Add, which drops the chunk that holds point 0.
    const trend::Point* firstChunk = &s.At(0);
    s.Add(2.0 * chunk, Number(0), function_code::Acv, "ACV");

    // Indexes are not renumbered after a drop: First moves up to chunk while End keeps counting,
    // so an index held elsewhere still means the same point or one that is gone.
    EXPECT_EQ(s.First(), chunk);
    EXPECT_EQ(s.End(), 2 * chunk + 1);
    EXPECT_EQ(&s.At(2 * chunk), firstChunk);  // the dropped chunk holds the newest points now
    EXPECT_DOUBLE_EQ(s.At(chunk).v, static_cast<double>(chunk));
    ASSERT_EQ(s.Traces().size(), 1u);  // the DCV trace went with its chunk
    // The ACV trace began at index 1, and its start moves up to the oldest point still stored.
    EXPECT_EQ(s.Traces()[0].first, chunk);
    // Times equal indexes here, so the first point not before chunk + 10.5 is chunk + 11. A time
    // before the stored data gives First, not 0, and one after it gives End.
    EXPECT_EQ(s.LowerBound(chunk + 10.5), chunk + 11);
    EXPECT_EQ(s.LowerBound(-1), chunk);
    EXPECT_EQ(s.LowerBound(1e12), s.End());

    s.Clear();
    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(s.Traces().empty());
    s.Add(0, Number(7), function_code::Dcv, "DCV");
    // The point is reached through First, so the test does not depend on where indexes resume
    // after Clear.
    EXPECT_DOUBLE_EQ(s.At(s.First()).v, 7);
}

}  // namespace
