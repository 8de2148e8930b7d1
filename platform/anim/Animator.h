// Runs an AnimatorController on its node: enters the default state when enabled, plays each state's
// clip, and moves between states on triggers and at the ends of clips, checked once per frame in the
// routine phase after the clip has moved. A trigger that no transition takes stays set until one
// consumes it or it is reset.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipBinding.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

class Animator : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("controller", controller);
        v("useRealTime", useRealTime);
        v("speed", speed);
    }
    template <class M>
    void Methods(M& m) {
        m("SetTrigger", &Animator::SetTriggerByName);
        m("ResetTrigger", &Animator::ResetTriggerByName);
        m("Play", &Animator::PlayByName);
    }

    /// Sets the trigger `name`; it is taken by the next transition that waits for it (at the next
    /// animator step). An unknown name is logged and ignored.
    void SetTrigger(std::string_view name);
    /// Clears the trigger `name`.
    void ResetTrigger(std::string_view name);
    /// True while the trigger `name` is set.
    bool GetTrigger(std::string_view name) const;
    /// Enters the state `name` at once, from its start; false (logged) when there is none or the
    /// animator is not active and enabled.
    bool Play(std::string_view state);

    /// Swaps the controller: its clips are bound and, while active, its default state entered at once.
    void SetController(std::shared_ptr<AnimatorController> value);

    /// Name of the current state; empty before the animator first ran.
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view name) const { return state >= 0 && CurrentStateName() == name; }
    /// Seconds of (speed-scaled) time spent in the current state.
    float StateTime() const { return float(player.Elapsed()); }

    std::shared_ptr<AnimatorController> controller;
    /// Move by real time (unscaled, unpaused) instead of scaled game time.
    bool useRealTime = false;
    /// Multiplies the passage of time in every state.
    float speed = 1;

    void OnCreate() override;
    void OnEnable() override;
    bool HasFrameHooks() const override { return false; }

private:
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }
    void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
    void PlayByName(const std::string& name) { Play(name); }
    int TriggerIndex(std::string_view name, const char* operation);
    /// Binds every state's clip to this node (again when the controller was swapped).
    void Bind();
    void Enter(int index);
    void Step(float seconds);
    Routine RunRoutine();

    std::vector<std::unique_ptr<ClipBinding>> bindings;  // per state; null for a state without a clip
    std::vector<char> triggers;
    ClipPlayer player;
    int state = -1;
    const AnimatorController* bound = nullptr;
    RoutineHandle runRoutine;
};

}  // namespace platform
