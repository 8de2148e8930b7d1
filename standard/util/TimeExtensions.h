// Shared wait objects, one per length, so a routine that waits in a loop allocates its wait once.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/time/Routine.h"

namespace standard::TimeExtensions {

/// Equality of cached-wait keys: exact float equality; the hash is the float's standard hash.
struct FloatComparer {
    bool operator()(float a, float b) const { return a == b; }
    std::size_t operator()(float key) const { return std::hash<float>{}(key); }
};

/// The process-wide scaled-time wait of `seconds`; made on first request and kept for the process.
/// NaN is refused with a warning: it caches nothing and gives a wait of 0 (the next frame).
const platform::WaitForSeconds& CachedWait(float seconds);
/// The process-wide wait that resumes a routine after the next physics step.
const platform::WaitForPhysicsStep& PhysicsStepWait();
/// Whole physics steps in `seconds` at the current step length, to the nearest (at least 0). Judges that
/// count steps instead of adding frame times reach the same verdict at every frame rate.
int PhysicsSteps(float seconds);
/// Number of wait lengths cached so far.
std::size_t CachedWaitCount();

}  // namespace standard::TimeExtensions
