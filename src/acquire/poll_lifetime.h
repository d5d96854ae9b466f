#pragma once
// Internal to the pollers: the stop request tests use to end them. Production never
// requests a stop, so every wait below behaves as a wait without time-out.
#include "platform/auto_reset_event.h"

// Created on the poller's own thread; remembers which stop request it answers to.
class PollerLife {
public:
    PollerLife();
    bool StopRequested() const;

private:
    unsigned generation_;
};

// Waits for the meter token; nullptr when a stop was requested first. The event is
// reloaded on each slice, so a poller waiting on an old pair moves to the new one.
platform::AutoResetEvent* TakeToken(const PollerLife& life);
// Waits for the window to finish with the reading just posted; false on a stop request.
bool AwaitDisplayDone(const PollerLife& life);
