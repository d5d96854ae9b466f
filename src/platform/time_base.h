#pragma once
// The one clock rate of the meter protocol's waits. Every pause, pacing sleep, time-out and
// retry wait of the links, the pollers, the controls, the logger and the simulated meter's
// fault delays goes through here, so tests can run them all faster by one factor while
// their order and ratios stay the same. The factor is 1 (the real waits) unless the
// environment variable MULTAVI_TIME_SCALE gives another (e.g. 0.25) when the process
// first asks.
#include <chrono>
#include <functional>

namespace platform {

// A wait of ms in the protocol's time, as this process waits it: ms times the factor,
// rounded up, and at least 1 when ms is not 0, so a pause stays a pause.
unsigned ScaledMs(unsigned ms);
std::chrono::milliseconds Scaled(std::chrono::milliseconds ms);

// Sleeps the calling thread for the protocol pause ms (ScaledMs(ms) of real time).
void Pause(unsigned ms);

double TimeScale();
// The factor a text gives: a positive finite number in C notation, otherwise 1.
double TimeScaleFrom(const char* text);

// Test hooks. SetTimeScaleForTest(1) gives a test the real waits; ResetTimeScaleForTest
// goes back to the factor the process started with.
void SetTimeScaleForTest(double scale);
void ResetTimeScaleForTest();
// observer is told of every Pause, with its unscaled ms, on the pausing thread before it
// sleeps; an empty function ends that.
void SetPauseObserverForTest(std::function<void(unsigned ms)> observer);

}  // namespace platform
