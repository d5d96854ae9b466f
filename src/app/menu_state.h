#pragma once
// Enabled state of the Control > Connect item: 1 once a connect has been confirmed.
#include <atomic>

inline std::atomic<int> ConnectMenuDisabled{0};

// Back to the state at program start (for tests).
inline void ResetMenuState() { ConnectMenuDisabled = 0; }
