#pragma once
// Lookup in a table of entries keyed by a code (a field named code), so that a table names
// its codes instead of relying on positions.
#include <span>

template <typename Entry>
const Entry* FindByCode(std::span<const Entry> table, int code) {
    for (const Entry& entry : table) {
        if (entry.code == code) return &entry;
    }
    return nullptr;
}
