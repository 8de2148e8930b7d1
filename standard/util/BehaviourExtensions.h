// Routine slots and delayed calls on a behaviour. A routine slot is a RoutineHandle field of the caller
// that holds the routine running for one purpose, or nothing.
#pragma once

#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace standard::BehaviourExtensions {

/// Stops the routine in `routineVariable` (if any), stores `routineFunction` there, then starts it on
/// `owner`. Restarting a slot from inside the routine it holds stops that routine.
void RestartRoutine(platform::Behaviour& owner, platform::RoutineHandle& routineVariable,
                    platform::Routine routineFunction);
/// Stops the routine in the slot (if any) and always leaves the slot empty.
void SafeStopRoutine(platform::Behaviour& owner, platform::RoutineHandle& routine);
/// Runs `executionFunction` once, `delayTime` seconds later (real time when `useRealTime`), never
/// inside this call; deactivating the owner or stopping its routines first cancels it. An empty function
/// is refused with a warning and nothing is scheduled.
void DelayExecute(platform::Behaviour& owner, float delayTime, std::function<void()> executionFunction,
                  bool useRealTime = false);
/// The routine behind DelayExecute, not started.
platform::Routine DelayExecuteRoutine(float delayTime, std::function<void()> executionFunction,
                                      bool useRealTime = false);

}  // namespace standard::BehaviourExtensions
