// The targets of one stage and their timing: once started, the pose must hold all checked points inside
// for a net 2 s (time with a point outside counts against it) within 3 s of the start. It also poses the
// stage's preview character onto the targets for the target-pose picture.
#pragma once

#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace game {

class ActorNew;
class CheckPoint;

class CheckPointsSet : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("onProgress", onProgress);
        v("onClear", onClear);
        v("onFail", onFail);
        v("previewActor", previewActor);
        v("checkPoints", checkPoints);
        v("positions", positions);
    }
    template <class M>
    void Methods(M& m) {
        m("StartCheck", &CheckPointsSet::StartCheck);
    }

    /// Net hold needed, and time allowed from the start, in seconds.
    static constexpr float kPassMaxTime = 2;
    static constexpr float kMaxTime = 3;

    /// Finds the active check points below and moves each to positions[i].
    void OnCreate() override;
    /// Remembers the live stage's preview actor on the first call, stops a check still running and
    /// resets every point to measure `actor`.
    void Init(ActorNew& actor, bool checking);
    /// Moves the preview actor's handle of each active point's part to the point's position + offset.
    void SetPreviewPose(ActorNew& preview, platform::vec3 offset);
    /// Starts CheckRoutine.
    void StartCheck();
    platform::Routine CheckRoutine();

    platform::Action<float> onProgress;
    platform::Action<> onClear;
    platform::Action<> onFail;
    ActorNew* previewActor = nullptr;
    std::vector<CheckPoint*> checkPoints;
    /// World position of each check point, index for index.
    std::vector<platform::vec3> positions;
};

}  // namespace game
