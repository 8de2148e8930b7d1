/*
 * Places a stage's check points, then judges a pose against them over time. OnCreate fills the
 * list that Init and CheckRoutine walk; Init must come before StartCheck, because it gives the
 * points their handles and stops any earlier check. The routine reports progress until it ends in
 * either clear or fail.
 */
#include "game/goals/CheckPointsSet.h"

#include <string>

#include "game/character/ActorNew.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/PreviewActorSource.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "standard/util/TimeExtensions.h"

namespace game {

void CheckPointsSet::OnCreate() {
    checkPoints.clear();
    GetNode().GetComponentsInChildren<CheckPoint>(checkPoints);
    if (positions.size() < checkPoints.size())
        platform::LogWarning("CheckPointsSet: " + GetNode().Path() + ": " +
                             std::to_string(checkPoints.size()) + " check points but " +
                             std::to_string(positions.size()) + " positions; the rest stay where they are");
    for (std::size_t i = 0; i < checkPoints.size() && i < positions.size(); ++i)
        checkPoints[i]->GetNode().SetPosition(positions[i]);
}

void CheckPointsSet::Init(ActorNew& actor, bool checking) {
    if (!previewActor)
        if (auto* source = GetNode().GetComponentInParent<PreviewActorSource>())
            previewActor = source->LivePreviewActor();
    StopAllRoutines();
    for (CheckPoint* point : checkPoints) point->Init(actor, checking);
}

void CheckPointsSet::SetPreviewPose(ActorNew& preview, platform::vec3 offset) {
    std::vector<CheckPoint*> active;
    // Collected afresh, so posing the preview does not depend on the list OnCreate fills.
    GetNode().GetComponentsInChildren<CheckPoint>(active);
    for (CheckPoint* point : active)
        if (platform::Node* handle = preview.GetHandle(point->type))
            handle->SetPosition(point->GetNode().Position() + offset);
}

void CheckPointsSet::StartCheck() {
    StartRoutine(CheckRoutine());
}

platform::Routine CheckPointsSet::CheckRoutine() {
    // Judged at every physics step, from the pose physics has just made, counting steps rather than
    // adding frame times: the verdict and its moment do not depend on the frame rate.
    using standard::TimeExtensions::PhysicsSteps;
    const int passMaxSteps = PhysicsSteps(kPassMaxTime);
    const int maxSteps = PhysicsSteps(kMaxTime);
    int passSteps = 0;  // net steps held: inside counts up, outside down
    for (int steps = 1;; ++steps) {
        co_await standard::TimeExtensions::PhysicsStepWait();
        // The limit is tested before the measurement, so the step that reaches it fails unjudged.
        // If 2 s is 100 steps and 3 s is 150, a clear needs a net 101 by step 149: 125 inside and
        // 24 outside still pass, 25 outside do not.
        if (steps >= maxSteps) {
            onFail();
            co_return;
        }
        // With no point to check this stays true, and the step counts as held.
        bool allInside = true;
        for (CheckPoint* point : checkPoints) {
            point->Measure();
            if (!point->notCheck && !point->isInside) allInside = false;
        }
        passSteps += allInside ? 1 : -1;
        if (passSteps <= passMaxSteps) {
            onProgress(float(passSteps) / float(passMaxSteps));
            continue;
        }
        // The count is now one past the maximum, so a plain 1 is sent instead of the ratio.
        onProgress(1);
        onClear();
        co_return;
    }
}

}  // namespace game

REGISTER_COMPONENT(game::CheckPointsSet, Behaviour)
