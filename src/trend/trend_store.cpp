/*
 * Feeds both series from one process-wide store: each add function converts the display's text
 * into a reading and stamps it with the store's clock at the moment of the call.
 */
#include "trend_store.h"

namespace trend {

void TrendStore::Clear() {
    main_.Clear();
    secondary_.Clear();
    // Times restart at 0, which keeps each series in order only because both are empty by now.
    epoch_ = std::chrono::steady_clock::now();
}

TrendStore& Store() {
    static TrendStore store;
    return store;
}

void AddMainReading(std::string_view value, int unitCode, int function, std::string_view name, bool overload,
                    bool open) {
    TrendStore& store = Store();
    store.Main().Add(store.Now(), MainReadingValue(value, unitCode, function, overload, open), function, name);
}

void AddSecondaryReading(std::string_view value, int secondaryUnitCode, int functionKey, std::string_view label,
                         bool overload, bool open) {
    TrendStore& store = Store();
    store.Secondary().Add(store.Now(), SecondaryReadingValue(value, secondaryUnitCode, overload, open), functionKey,
                          label);
}

}  // namespace trend
