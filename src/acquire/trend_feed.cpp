/*
 * Passes the main reading of a drawn frame to the trend store, followed by the secondary one when
 * the frame is dual and its reply is new.
 */
#include "trend_feed.h"

#include "common/shared_state.h"
#include "display_state.h"
#include "reading_parser.h"
#include "trend/trend_store.h"

namespace {

// Dual functions are told apart by the primary function and the position in its list.
constexpr int kSecondaryKeysPerFunction = 16;

}  // namespace

void FeedTrend(const DisplayFrameContent& content, bool secondaryFresh) {
    trend::AddMainReading(content.main.value, content.main.unitCode, CurrentFunction, content.functionName,
                          content.kind == ReadingKind::OverloadReading, content.kind == ReadingKind::OpenReading);
    if (!content.dual || !secondaryFresh) return;
    // content.kind describes the main value, so the secondary value is classified separately.
    const ReadingKind kind = ClassifyReading(content.secondaryValue);
    // Function 3 with index 2 gives key 3 * 16 + 2 = 50; keys stay distinct while the index is
    // below 16.
    trend::AddSecondaryReading(content.secondaryValue, content.secondaryUnitCode,
                               CurrentFunction * kSecondaryKeysPerFunction + SecondaryIndex, content.secondaryLabel,
                               kind == ReadingKind::OverloadReading, kind == ReadingKind::OpenReading);
}
