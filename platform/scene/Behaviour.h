#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineOwner.h"

namespace platform {

class Behaviour : public Component, public RoutineOwner {
public:
    bool EnabledSelf() const override { return enabled; }
    bool Enabled() const { return enabled; }
    /// Switching off stops every routine this behaviour started.
    void SetEnabled(bool value);

    /// Starts a routine owned by this behaviour; its first step runs before this returns. On a behaviour
    /// that is not active and enabled nothing starts, a warning is logged and the handle is empty. With
    /// `slot`, the handle is stored there before the first step (empty if nothing starts), and the step
    /// may stop or replace what is in it.
    RoutineHandle StartRoutine(Routine routine, RoutineHandle* slot = nullptr);
    /// Stops one routine; empty, finished and foreign handles are ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    /// True while the routine named by `handle` runs.
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    Behaviour() { isBehaviour = true; }

private:
    bool enabled = true;
};

}  // namespace platform
