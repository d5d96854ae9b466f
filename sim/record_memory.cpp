/*
 * Makes up stored records from a cycle of four fixed readings, and joins a record list into one
 * comma-separated reply.
 */
#include "sim/record_memory.h"

#include <algorithm>
#include <cstdio>

namespace sim {

std::vector<StoredRecord> SyntheticRecords(int count) {
    struct Kind {
        const char* function;
        const char* unit;
        double base;
    };
    static const Kind kKinds[] = {
        {"DCV", "V", 1.2034}, {"ACV", "mV", 230.15}, {"DCI", "mA", 1.2345}, {"Res", "kΩ", 1.2345}};
    // Clamping comes before the reserve, because a negative count cast to size_t would ask for an
    // enormous block.
    count = std::clamp(count, 0, kMaxRecords);
    std::vector<StoredRecord> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const Kind& k = kKinds[(i - 1) % 4];
        StoredRecord r{k.function, "", k.unit};
        // The test for 7 runs first, so record 77, divisible by both, is an overload. An ordinary
        // record such as 5 takes kKinds[0] and reads 1.2034 + 0.0005 = "1.2039".
        if (i % 7 == 0) {
            r.value = "9.9E+37";
            r.unit = "overload";
        } else if (i % 11 == 0) {
            r.unit = "open";
        } else {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.4f", k.base + 0.0001 * (i % 100));
            r.value = buf;
        }
        out.push_back(r);
    }
    return out;
}

std::string RecordMemoryText(const std::vector<StoredRecord>& records) {
    std::string text = "start:" + std::to_string(records.size()) + ",";
    for (const StoredRecord& r : records) text += r.function + "," + r.value + "," + r.unit + ",";
    return text + "end";
}

}  // namespace sim
