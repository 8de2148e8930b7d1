// Keeps the target-pose picture off the character's grips, the stage's targets and the friend's face:
// while it shows, it sits in whichever top corner of the screen has none of them under it, and hides
// while both corners have.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace game {

class ActorNew;
class CheckPointsSet;

class HintPicture : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("picture", picture);
    }

    void OnCreate() override;
    void LateUpdate() override;

    /// The node drawn (this node's first child holds the frame and the picture); hidden while no corner
    /// is free.
    platform::Node* picture = nullptr;

    /// True when a grip of `player`, a star of `targets` or the head `partnerHead` (either may be none),
    /// seen through the grips' camera, overlaps the rectangle (screen pixels, lower-left and upper-right
    /// corners).
    static bool CoversAGrip(const ActorNew& player, const CheckPointsSet* targets,
                            const platform::Node* partnerHead, platform::vec2 lowerLeft,
                            platform::vec2 upperRight);

private:
    platform::RectTransform* rect = nullptr;
    /// The anchored position in the right-hand corner, as authored.
    platform::vec2 rightPosition{0};
};

}  // namespace game
