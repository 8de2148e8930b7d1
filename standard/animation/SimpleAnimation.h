// Base of the simple transform animations: one run at a time, held in `animateRoutine` and restarted
// by every start, over a UI element (anchored position) or any node (local position in the plane
// z = 0), with an optional delay that can hide the node at scale 0.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Routine.h"
#include "platform/ui/RectTransform.h"

namespace platform {
class Node;
}  // namespace platform

namespace standard {

class SimpleAnimation : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("AnimateWhenEnabled", AnimateWhenEnabled);
        v("AnimTime", AnimTime);
        v("DelayTime", DelayTime);
        v("UseRealTime", UseRealTime);
        v("HideUntilDelay", HideUntilDelay);
        v("InitPos", InitPos);
        v("InitScale", InitScale);
        v("Animating", Animating);
        v("trans", trans);
        v("rectTrans", rectTrans);
    }
    template <class M>
    void Methods(M& m) {
        m("StartAnimation", &SimpleAnimation::StartForward);
    }

    /// Only when the node is active in the hierarchy (and this component enabled): sets Animating and
    /// restarts `animateRoutine` with the member's run. Otherwise nothing happens and `endAction` is
    /// never called.
    void StartAnimation(bool reverse = false, std::function<void()> endAction = {});

    void OnCreate() override;
    void OnEnable() override;
    bool HasFrameHooks() const override { return false; }

    /// Start the forward run whenever the node becomes active.
    bool AnimateWhenEnabled = false;
    /// Seconds of one run.
    float AnimTime = 0;
    /// Seconds to wait before the run; 0 means no wait.
    float DelayTime = 0;
    /// Measure delay and running time in real time instead of scaled game time.
    bool UseRealTime = false;
    /// During the delay of a forward run, shrink the node to scale 0.
    bool HideUntilDelay = false;
    /// The anchored position (UI) or local x and y, taken when created.
    platform::vec2 InitPos{0};
    /// The local scale, taken when created.
    platform::vec3 InitScale{1};
    /// Set when a run starts; cleared when a run ends (not when the node is deactivated mid-run).
    bool Animating = false;

protected:
    /// The member's run; its first step happens inside StartAnimation.
    virtual platform::Routine AnimateRoutine(bool reverse, std::function<void()> endAction) = 0;
    /// Restarts `animateRoutine` with `run` when the node is active; false otherwise.
    bool Restart(platform::Routine run);

    /// Anchored position with a UI rectangle, else local position (x, y, 0).
    void SetPosition(platform::vec2 position);
    /// Seconds since the previous frame in the run's clock.
    float Delta() const;
    /// Eased fraction of the run at `t` seconds by `curve`: curve(t / AnimTime), or t / AnimTime
    /// without keys.
    template <class Curve>
    float Ease(const Curve& curve, float t) const {
        float p = t / AnimTime;
        return curve.Empty() ? p : curve.Evaluate(p);
    }

    platform::RoutineHandle animateRoutine;
    platform::Node* trans = nullptr;
    platform::RectTransform* rectTrans = nullptr;

private:
    void StartForward() { StartAnimation(); }
};

}  // namespace standard
