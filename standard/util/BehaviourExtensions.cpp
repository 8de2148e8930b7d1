#include "standard/util/BehaviourExtensions.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace standard::BehaviourExtensions {

using platform::Behaviour;
using platform::Routine;
using platform::RoutineHandle;

void RestartRoutine(Behaviour& owner, RoutineHandle& routineVariable, Routine routineFunction) {
    // Stop-old, store-new, start-new: the slot never holds the routine this call stopped.
    // The new routine is in the slot while its first step runs, so a step that restarts or stops the
    // slot stops this very routine and the slot keeps what that step left there.
    if (routineVariable) owner.StopRoutine(routineVariable);
    owner.StartRoutine(std::move(routineFunction), &routineVariable);
}

void SafeStopRoutine(Behaviour& owner, RoutineHandle& routine) {
    if (routine) owner.StopRoutine(routine);
    routine.Reset();
}

void DelayExecute(Behaviour& owner, float delayTime, std::function<void()> executionFunction,
                  bool useRealTime) {
    // Calling an empty function would end the program when the delay is over.
    if (!executionFunction) {
        platform::LogWarning("DelayExecute: no function to run on \"" + owner.GetNode().Name() +
                             "\"; nothing is scheduled");
        return;
    }
    owner.StartRoutine(DelayExecuteRoutine(delayTime, std::move(executionFunction), useRealTime));
}

Routine DelayExecuteRoutine(float delayTime, std::function<void()> executionFunction, bool useRealTime) {
    // A fresh wait each time, not a cached one.
    co_await platform::WaitForSecondsOn{delayTime, useRealTime};
    if (executionFunction) executionFunction();
}

}  // namespace standard::BehaviourExtensions
