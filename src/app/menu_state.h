#pragma once
// Enabled state of the Control > Connect item: 1 once a connect has been confirmed.
#include <atomic>

#include "common/process_word.h"

inline ProcessWord<std::atomic<int>> ConnectMenuDisabled{0};
