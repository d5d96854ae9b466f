/*
 * Sends the command form belonging to the current link, or returns an empty string without one; a
 * nonzero smallModelCount replaces count on Small models.
 */
#include "common/shared_state.h"
#include "poll_table.h"

std::string QueryMeter(const PollCommand& command) {
    const MeterLink* link = CurrentMeterLink();
    if (link == nullptr) return {};
    const LinkQuery& query = command.For(*link);
    const bool single = query.smallModelCount != 0 && ModelClass.load() == model_class::Small;
    return link->QueryRepeated(query.command, single ? query.smallModelCount : query.count);
}
