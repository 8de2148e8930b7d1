/*
 * Copies handle positions out of an actor and back by part, looking each handle up anew through
 * GetHandle.
 */
#include "game/character/HandlePose.h"

#include <cmath>

#include "game/character/ActorNew.h"
#include "platform/scene/Node.h"

namespace game {

HandlePose HandlePose::Of(const ActorNew& actor) {
    HandlePose pose;
    // Starts at Body because None's empty text would match the first control with a handle.
    for (int p = int(BodyPart::Body); p < kParts; ++p)
        if (platform::Node* handle = actor.GetHandle(BodyPart(p))) {
            pose.positions[p] = handle->LocalPosition();
            pose.has[p] = true;
        }
    return pose;
}

// Parts the pose or the actor lacks are skipped, and their handles stay put.
void HandlePose::ApplyTo(ActorNew& actor) const {
    for (int p = int(BodyPart::Body); p < kParts; ++p)
        if (platform::Node* handle = has[p] ? actor.GetHandle(BodyPart(p)) : nullptr)
            handle->SetLocalPosition(positions[p]);
}

bool HandlePose::SameAs(const HandlePose& other, float tolerance) const {
    for (int p = 0; p < kParts; ++p) {
        if (has[p] != other.has[p]) return false;
        if (has[p] && glm::length(positions[p] - other.positions[p]) > tolerance) return false;
    }
    return true;
}

}  // namespace game
