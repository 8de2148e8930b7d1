// Keeps the target-pose picture off the character's grips: while it shows, it sits in whichever top
// corner of the screen has no grip of the live player under it, and hides while both corners have one.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
class RectTransform;
}  // namespace platform

namespace game {

class ActorNew;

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

    /// True when a grip of `player`, seen through its camera, lies within the rectangle (screen
    /// pixels, lower-left and upper-right corners) or within a grip's radius of it.
    static bool CoversAGrip(const ActorNew& player, platform::vec2 lowerLeft, platform::vec2 upperRight);

private:
    platform::RectTransform* rect = nullptr;
    /// The anchored position in the right-hand corner, as authored.
    platform::vec2 rightPosition{0};
};

}  // namespace game
