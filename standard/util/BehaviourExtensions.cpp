#include "standard/util/BehaviourExtensions.h"

#include <cstdint>

namespace standard::BehaviourExtensions {

using platform::Behaviour;
using platform::Routine;
using platform::RoutineHandle;

namespace {
// Stands in the slot for a routine whose first step is running: its handle exists only once
// StartRoutine returns. No scheduler record has this index, so stopping it is a no-op.
constexpr RoutineHandle kStarting{UINT32_MAX, UINT32_MAX};
}  // namespace

void RestartRoutine(Behaviour& owner, RoutineHandle& routineVariable, Routine routineFunction) {
    // Stop-old, store-new, start-new: the slot never holds the routine this call stopped.
    if (routineVariable) owner.StopRoutine(routineVariable);
    routineVariable = kStarting;
    RoutineHandle started = owner.StartRoutine(std::move(routineFunction));
    // The new routine was in the slot during its first step; if that step restarted or stopped the slot,
    // it stopped this routine, and the slot keeps what that step left there.
    if (routineVariable == kStarting)
        routineVariable = started;
    else
        owner.StopRoutine(started);
}

void SafeStopRoutine(Behaviour& owner, RoutineHandle& routine) {
    if (routine) owner.StopRoutine(routine);
    routine.Reset();
}

void DelayExecute(Behaviour& owner, float delayTime, std::function<void()> executionFunction,
                  bool useRealTime) {
    owner.StartRoutine(DelayExecuteRoutine(delayTime, std::move(executionFunction), useRealTime));
}

Routine DelayExecuteRoutine(float delayTime, std::function<void()> executionFunction, bool useRealTime) {
    // A fresh wait each time, not a cached one.
    if (useRealTime)
        co_await platform::WaitForSecondsRealtime{delayTime};
    else
        co_await platform::WaitForSeconds{delayTime};
    executionFunction();
}

}  // namespace standard::BehaviourExtensions
