#include "standard/animation/SimpleMoveAnimation.h"

#include "platform/scene/Node.h"

namespace standard {

using platform::vec2;

void SimpleMoveAnimation::Init(platform::vec3 initPos, platform::vec3 deltaPos) {
    InitPos = vec2(initPos.x, initPos.y);
    DeltaPos = vec2(deltaPos.x, deltaPos.y);
}

void SimpleMoveAnimation::Init() {
    SetPosition(InitPos);
}

platform::Routine SimpleMoveAnimation::AnimateRoutine(bool reverse, std::function<void()> endAction) {
    vec2 from = MoveToInitPos ? InitPos - DeltaPos : InitPos;
    ToPos = from + DeltaPos;
    CurDeltaPos = DeltaPos;
    if (reverse) {
        std::swap(from, ToPos);
        CurDeltaPos = -DeltaPos;
    }
    SetPosition(from);
    if (DelayTime != 0) {
        // The scale is not put back after the delay: something else must restore it.
        if (!reverse && HideUntilDelay) trans->SetLocalScale(platform::vec3(0));
        co_await platform::WaitForSecondsOn{DelayTime, UseRealTime};
    }
    // A reversed run plays the curve as it is, from ToPos back.
    for (float t = 0; t < AnimTime; t += Delta()) {
        SetPosition(from + CurDeltaPos * Ease(AnimCurve, t));
        co_await platform::NextFrame{};
    }
    SetPosition(ToPos);
    if (endAction) endAction();
    Animating = false;
}

}  // namespace standard

REGISTER_COMPONENT(standard::SimpleMoveAnimation, standard::SimpleAnimation)
