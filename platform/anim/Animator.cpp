/*
 * Plays the clips of a controller's states and moves between states by triggers and clip ends.
 * Bind prepares one binding per state and one flag per trigger, both indexed as in the controller;
 * a routine started by OnEnable then calls Step once a frame. `bound` remembers which controller
 * those lists belong to: Step, Play and the methods that set or reset triggers compare it with
 * `controller` and bind again when it was replaced.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Log.h"
#include "platform/core/ShownText.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

namespace platform {

void Animator::OnCreate() {
    // A trigger set before creation bound the controller already and stays set.
    if (bound != controller.get()) Bind();
}

void Animator::Bind() {
    bound = controller.get();
    bindings.clear();
    triggers.assign(controller ? controller->triggers.size() : 0, 0);
    // With -1, Step enters the default state, and so hands the player a new binding, before it
    // advances.
    state = -1;
    if (!controller) return;
    for (const AnimatorController::State& s : controller->states) {
        std::unique_ptr<ClipBinding> binding;
        if (s.clip) {
            Result<ClipBinding> bound = ClipBinding::Bind(s.clip, GetNode());
            if (bound)
                binding = std::make_unique<ClipBinding>(std::move(bound.Value()));
            else
                LogError("Animator: " + GetNode().Path() + ": state " + QuotedText(s.name) + ": " +
                         bound.ErrorMessage());
        }
        // A clip that fails to bind leaves a null here rather than a gap, so indexes still match
        // the states; Step treats such a state as ended at once.
        bindings.push_back(std::move(binding));
    }
}

void Animator::OnEnable() {
    if (bound != controller.get()) Bind();
    if (!controller || controller->states.empty()) return;
    Enter(controller->defaultState);
    // SetController calls OnEnable again on an active animator; a second loop would advance the
    // clip twice a frame.
    if (!IsRoutineRunning(runRoutine)) StartRoutine(RunRoutine(), &runRoutine);
}

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
    controller = std::move(value);
    Bind();
    if (IsActiveAndEnabled()) OnEnable();
}

int Animator::TriggerIndex(std::string_view name, const char* operation) {
    if (bound != controller.get()) Bind();
    int index = controller ? controller->FindTrigger(name) : -1;
    if (index < 0 || std::size_t(index) >= triggers.size())
        LogWarning("Animator: " + GetNode().Path() + ": " + operation + ": no trigger " + QuotedText(name));
    // -1 turns into the largest size_t and fails this test, so one comparison covers both cases.
    return std::size_t(index) < triggers.size() ? index : -1;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = TriggerIndex(name, "SetTrigger"); i >= 0) triggers[std::size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = TriggerIndex(name, "ResetTrigger"); i >= 0) triggers[std::size_t(i)] = 0;
}

bool Animator::GetTrigger(std::string_view name) const {
    int i = controller ? controller->FindTrigger(name) : -1;
    return i >= 0 && std::size_t(i) < triggers.size() && triggers[std::size_t(i)];
}

bool Animator::Play(std::string_view name) {
    if (bound != controller.get()) Bind();
    int index = controller ? controller->FindState(name) : -1;
    if (index < 0 || !IsActiveAndEnabled()) {
        LogWarning("Animator: " + GetNode().Path() + ": Play: " +
                   (index < 0 ? "no state " + QuotedText(name) : std::string("the animator is not active")));
        return false;
    }
    Enter(index);
    return true;
}

std::string_view Animator::CurrentStateName() const {
    if (!controller || state < 0) return {};
    return controller->states[std::size_t(state)].name;
}

void Animator::Enter(int index) {
    state = index;
    player.Start(bindings[std::size_t(index)].get());
}

void Animator::Step(float seconds) {
    if (bound != controller.get()) Bind();  // a controller swapped by code starts from its default
    if (state < 0 && controller && !controller->states.empty()) Enter(controller->defaultState);
    if (state < 0) return;
    int before = state;
    ClipPlayer::StepResult step =
        player.Advance(seconds * speed * controller->states[std::size_t(state)].speed);
    if (step == ClipPlayer::StepResult::Changed || state != before) return;  // a clip event moved us
    // A state without a clip has ended at once.
    bool ended = !player.Binding() || player.ReachedEnd();
    // The first transition that passes wins, so their order in the controller counts. A trigger is
    // cleared when its transition is taken. If that transition also waits for the end, the trigger
    // stays set until then: set at 0.3 s of a 1 s clip, it still works at 1 s.
    for (const AnimatorController::Transition& t : controller->transitions) {
        if (t.from != AnimatorController::kAnyState && t.from != state) continue;
        if (t.trigger >= 0 && !triggers[std::size_t(t.trigger)]) continue;
        if (t.atEnd && !ended) continue;
        if (t.trigger >= 0) triggers[std::size_t(t.trigger)] = 0;
        // One transition per step, so states that end at once cannot spin.
        Enter(t.to);
        return;
    }
}

Routine Animator::RunRoutine() {
    while (true) {
        // Hands control back until the next frame; the loop has no exit of its own.
        co_await NextFrame{};
        Step(useRealTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
}

}  // namespace platform

REGISTER_COMPONENT(platform::Animator, Behaviour)
