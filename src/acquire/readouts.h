#pragma once
// Texts of the five readout boxes beside the main display, made from the statistics and
// limit replies.
#include <array>
#include <string>

// The sample count as shown: a VISA reply cut before its first line feed.
std::string SamplesReadout(const std::string& reply);
// A minimum, maximum or average as shown: line ends cut (VISA only) and the unit of
// CurrentFunction appended.
std::string StatisticsReadout(const std::string& reply);

// The limit report "low,high,status,low failures,high failures", each field with "$"
// shown as the ohm sign. Missing commas leave the middle fields empty; the last field
// takes the rest of the text.
struct LimitReport {
    std::array<std::string, 5> fields;  // low limit, high limit, status, low failures, high failures
};
LimitReport SplitLimitReport(const std::string& reply);
