// Base of the UI transition animations (move, scale, rotate, fade, blink): one property of a UI element
// animated over time by a routine held in one slot, so starting again always cancels the run in progress.
#pragma once

#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace standard {

class UIAnimation : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("animating", animating);
        v("animateWhenEnabled", animateWhenEnabled);
        v("useRealTime", useRealTime);
        v("delayTime", delayTime);
        v("animTime", animTime);
        v("hideUntilDelay", hideUntilDelay);
    }

    /// Starts a run from its delay, cancelling the one in progress; on a node that is not active in the
    /// hierarchy nothing happens and `endAction` is never called.
    void StartAnimation(bool reverse = false, bool fromCurState = false,
                        std::function<void()> endAction = {});
    /// True when the element shows its initial state.
    virtual bool CheckInitState() = 0;

    void OnEnable() override;

    bool Animating() const { return animating; }

    /// Set when a run starts; cleared by the move, scale and rotate animations when they finish.
    bool animating = false;
    /// Start a forward run whenever the element becomes active.
    bool animateWhenEnabled = false;
    /// Measure the delay (and, for most members, the running time) in real time.
    bool useRealTime = true;
    /// Seconds to wait before the animation proper; 0 waits not at all.
    float delayTime = 0;
    /// Seconds of one run.
    float animTime = 0;
    /// During the delay of a forward run, shrink the element to scale 0 (move, scale, rotate).
    bool hideUntilDelay = false;

protected:
    /// The member's routine for one run.
    virtual platform::Routine AnimateRoutine(bool reverse, bool fromCurState,
                                             std::function<void()> endAction) = 0;
    /// Restarts the slot with `routine` (for members with runs of their own shape).
    void Restart(platform::Routine routine);
    /// This frame's time step on the run's clock: real when `useRealTime`, else scaled.
    float StepSeconds() const;

    platform::RoutineHandle animateRoutine;
};

}  // namespace standard
