// Moves a node by DeltaPos over AnimTime (from InitPos, or to it with MoveToInitPos), eased by AnimCurve.
#pragma once

#include "platform/anim/AnimationCurve.h"
#include "standard/animation/SimpleAnimation.h"

namespace standard {

class SimpleMoveAnimation : public SimpleAnimation {
public:
    template <class V>
    void Fields(V& v) {
        SimpleAnimation::Fields(v);
        v("MoveToInitPos", MoveToInitPos);
        v("DeltaPos", DeltaPos);
        v("AnimCurve", AnimCurve);
        v("ToPos", ToPos);
        v("CurDeltaPos", CurDeltaPos);
    }
    template <class M>
    void Methods(M& m) {
        SimpleAnimation::Methods(m);
        m("Init", static_cast<void (SimpleMoveAnimation::*)()>(&SimpleMoveAnimation::Init));
    }

    /// InitPos and DeltaPos take the x and y of the arguments.
    void Init(platform::vec3 initPos, platform::vec3 deltaPos);
    /// Moves the node to InitPos.
    void Init();

    /// Run towards InitPos (from InitPos - DeltaPos) instead of away from it.
    bool MoveToInitPos = false;
    platform::vec2 DeltaPos{0};
    /// Eases the run (fraction of time to fraction of the way); no keys: linear.
    platform::AnimationCurve AnimCurve;
    /// The end position of the current run.
    platform::vec2 ToPos{0};
    /// The signed step of the current run.
    platform::vec2 CurDeltaPos{0};

protected:
    platform::Routine AnimateRoutine(bool reverse, std::function<void()> endAction) override;
};

}  // namespace standard
