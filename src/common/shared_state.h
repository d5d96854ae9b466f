#pragma once
// Process-wide state shared by every subsystem. The window thread writes most of it and
// the workers read it without locks, so each word is an atomic of the width it has.
#include <atomic>
#include <cstdint>

#include "codes.h"
#include "process_word.h"

// Transport in use (link_kind::): Visa (USB or serial) or Lan; None before the first connect.
inline ProcessWord<std::atomic<int>> LinkKind{link_kind::None};
// 0 before the first connect, 1 once connect has begun or the dialog was confirmed, -1
// when the dialog was cancelled. Passed as the reconnect flag of every write.
inline ProcessWord<std::atomic<int>> ConnectState{0};
// Meter family (model_class::); Class2 before the first connect.
inline ProcessWord<std::atomic<int>> ModelClass{model_class::Class2};
// 1 when the VISA link is the serial variant, 0 for USB.
inline ProcessWord<std::atomic<int>> UseSerial{0};
// The main function (function_code::); None while unknown.
inline ProcessWord<std::atomic<int>> CurrentFunction{function_code::None};
// Dual-display function reported at connect: function_code:: Dcv to Freq; None before.
inline ProcessWord<std::atomic<int>> SecondaryFunction{function_code::None};

// Control-state flags.
inline ProcessWord<std::atomic<std::uint8_t>> StatisticsOn{0};
inline ProcessWord<std::atomic<std::int32_t>> LimitsOn{0};
inline ProcessWord<std::atomic<std::int32_t>> LimitEditsArmed{0};
inline ProcessWord<std::atomic<std::int32_t>> ContThresholdMode{0};
inline ProcessWord<std::atomic<std::uint8_t>> DualOn{0};
inline ProcessWord<std::atomic<std::int32_t>> MathOn{0};
// 1 while the meter runs (Trigger), 0 while stopped.
inline ProcessWord<std::atomic<std::uint8_t>> TriggerOn{1};

// Record > Device data export is enabled only while this is 0; the connect command sets it
// by model class, recording changes it on class 3.
inline ProcessWord<std::atomic<int>> ExportMenuDisabled{1};
