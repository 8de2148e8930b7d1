// A character's pose as its handle nodes hold it: the local position of each part's handle. Taken before
// a drag and put back to undo it, and kept by the level editor across a stage's reset.
#pragma once

#include <array>

#include "game/character/BodyPart.h"
#include "platform/core/Math.h"

namespace game {

class ActorNew;

struct HandlePose {
    static constexpr int kParts = int(BodyPart::FootRight) + 1;

    /// The handles' local positions, by part (None unused); `has` marks the parts the actor has.
    std::array<platform::vec3, kParts> positions{};
    std::array<bool, kParts> has{};

    /// The actor's pose now.
    static HandlePose Of(const ActorNew& actor);
    /// Puts every handle the pose holds back where it was; the limbs follow on the next solve.
    void ApplyTo(ActorNew& actor) const;
    /// True when both hold the same parts within `tolerance` units.
    bool SameAs(const HandlePose& other, float tolerance = 1e-5f) const;
};

}  // namespace game
