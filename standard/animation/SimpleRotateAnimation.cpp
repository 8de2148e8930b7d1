/*
 * Turns a node by writing its local Euler angles each frame, either adding a speed without a
 * target or interpolating to given end angles. Both runs start from initAngles, not from the
 * current rotation, and share the base class's slot, so starting one cancels the other.
 */
#include "standard/animation/SimpleRotateAnimation.h"

#include "platform/scene/Node.h"

namespace standard {

using platform::vec3;

void SimpleRotateAnimation::OnCreate() {
    SimpleAnimation::OnCreate();
    initAngles = trans->LocalEulerAngles();
}

void SimpleRotateAnimation::Init(vec3 angles, vec3 rotateSpeeds) {
    initAngles = angles;
    RotateSpeeds = rotateSpeeds;
}

void SimpleRotateAnimation::StartAnimation(vec3 endAngles, std::function<void()> endAction) {
    if (!IsActiveAndEnabled()) return;
    Restart(TurnToRoutine(endAngles, std::move(endAction)));
}

// The delay of both runs: hidden at scale 0 when asked, the scale from before the run put back after.
#define LIMBER_ROTATE_DELAY()                                        \
    if (DelayTime != 0) {                                            \
        vec3 scale = trans->LocalScale();                            \
        if (HideUntilDelay) trans->SetLocalScale(vec3(0));           \
        co_await platform::WaitForSecondsOn{DelayTime, UseRealTime}; \
        trans->SetLocalScale(scale);                                 \
    }

platform::Routine SimpleRotateAnimation::AnimateRoutine(bool, std::function<void()> endAction) {
    LIMBER_ROTATE_DELAY()
    vec3 angles = initAngles;
    // With AnimTime 0 the loop has no end: endAction is not called and Animating stays set until
    // another run replaces this one and finishes.
    for (float t = 0; AnimTime == 0 || t < AnimTime; t += Delta()) {
        // Adds up in a local variable, starting before the first wait: at 90 degrees per second a
        // 0.02 second frame adds 1.8 degrees.
        angles += Delta() * RotateSpeeds;
        trans->SetLocalEulerAngles(angles);
        co_await platform::NextFrame{};
    }
    if (endAction) endAction();
    Animating = false;
}

platform::Routine SimpleRotateAnimation::TurnToRoutine(vec3 endAngles, std::function<void()> endAction) {
    LIMBER_ROTATE_DELAY()
    for (float t = 0; t < AnimTime; t += Delta()) {
        trans->SetLocalEulerAngles(initAngles + (endAngles - initAngles) * (t / AnimTime));
        co_await platform::NextFrame{};
    }
    // Lands exactly on the target, since the last step in the loop falls short of it; with
    // AnimTime 0 the loop and its division are skipped.
    trans->SetLocalEulerAngles(endAngles);
    if (endAction) endAction();
    Animating = false;
}

#undef LIMBER_ROTATE_DELAY

}  // namespace standard

REGISTER_COMPONENT(standard::SimpleRotateAnimation, standard::SimpleAnimation)
