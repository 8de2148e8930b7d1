/*
 * Passes enabling and routine calls on to the scene, naming this behaviour as the owner of what it
 * starts.
 */
#include "platform/scene/Behaviour.h"

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

void Behaviour::SetEnabled(bool value) {
    if (enabled == value) return;
    // Set before the refresh, so IsActiveAndEnabled already gives the new answer while the scene
    // runs it.
    enabled = value;
    GetScene().RefreshEnabled(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, RoutineHandle* slot) {
    if (!IsActiveAndEnabled() || !IsCreated()) {
        LogWarning("StartRoutine: " + GetNode().Path() + " is not active and enabled; the routine is not started");
        // Otherwise the slot would still name an earlier routine.
        if (slot) slot->Reset();
        return {};
    }
    return GetScene().Routines().Start(std::move(routine), this, slot);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // Only this behaviour's routines: a handle of another owner is left running.
    GetScene().Routines().StopOwned(handle, this);
}

void Behaviour::StopAllRoutines() { GetScene().Routines().StopAllOwnedBy(this); }

// Unlike StopRoutine, this passes no owner, so another behaviour's handle is not ruled out.
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return GetScene().Routines().IsRunning(handle); }

}  // namespace platform
