#pragma once
// Process-wide state shared by every subsystem. The window thread writes most of it and
// the workers read it without locks, so each word is an atomic of the width it has.
#include <atomic>
#include <cstdint>

// Transport in use: 1 VISA session (USB or serial), 2 LAN; 0 before the first connect.
inline std::atomic<int> LinkKind{0};
// 0 before the first connect, 1 once connect has begun or the dialog was confirmed, -1
// when the dialog was cancelled. Passed as the reconnect flag of every write.
inline std::atomic<int> ConnectState{0};
// Meter family 1..4; 2 before the first connect.
inline std::atomic<int> ModelClass{2};
// 1 when the VISA link is the serial variant, 0 for USB.
inline std::atomic<int> UseSerial{0};
// 1 DCV, 2 ACV, 3 DCI, 4 ACI, 5 Freq, 6 Period, 7 Res, 8 Cont, 9 Diode, 10 Cap, 11 Temp; 0 unknown.
inline std::atomic<int> CurrentFunction{0};
// Dual-display function reported at connect: 1 DCV, 2 ACV, 3 DCI, 4 ACI, 5 Freq.
inline std::atomic<int> SecondaryFunction{0};

// Control-state flags.
inline std::atomic<std::uint8_t> StatisticsOn{0};
inline std::atomic<std::int32_t> LimitsOn{0};
inline std::atomic<std::int32_t> LimitEditsArmed{0};
inline std::atomic<std::int32_t> ContThresholdMode{0};
inline std::atomic<std::uint8_t> DualOn{0};
inline std::atomic<std::int32_t> MathOn{0};
// 1 while the meter runs (Trigger), 0 while stopped.
inline std::atomic<std::uint8_t> TriggerOn{1};

// Record > Device data export is enabled only while this is 0; the connect command sets it
// by model class, recording changes it on class 3.
inline std::atomic<int> ExportMenuDisabled{1};

// Back to the values at program start (for tests).
void ResetSharedState();
