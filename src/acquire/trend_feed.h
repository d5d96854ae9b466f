#pragma once
// Hands a drawn reading to the trend chart's store: a few conversions and a store into
// memory kept for it, no lock and no allocation, so the display path does not wait.
#include "display_frame.h"

// content as OnMeasData drew it; secondaryFresh when a secondary reply arrived since the
// last reading (DualText parsed a second time has lost its unit and is no new reading).
void FeedTrend(const DisplayFrameContent& content, bool secondaryFresh);
