// The look of a check point: a star in the colour of the grip that has to reach it, with that part's
// icon (hand, foot, head or body) on it. The star sits on a world-space canvas drawn before the grips
// and a little in front of the body, so it never hides a grip and the body never hides it; it is sized
// from the check point's radius.
#pragma once

#include "game/character/BodyPart.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Image;
class Node;
}  // namespace platform

namespace game {

class CheckPoint;

class TargetStar : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("star", star);
        v("hand", hand);
        v("foot", foot);
        v("head", head);
        v("body", body);
    }

    /// Distance from the centre to a star's tips, in check point radii; the points between the tips lie
    /// at half of it. Two stars overlap when their centres are closer than the sum of their tips.
    static constexpr float kTipsPerRadius = 1.3f;

    /// Finds the check point above it.
    void Start() override;
    /// Sizes the star from the check point's radius whenever that changes (the level editor changes it);
    /// once the check point has its part's handle (at every stage reset), takes that grip's colour and
    /// shows the part's icon.
    void LateUpdate() override;

    /// The icon node that shows `part` (upper body and body share the body's).
    platform::Node* IconFor(BodyPart part) const;

    platform::Image* star = nullptr;
    platform::Node* hand = nullptr;
    platform::Node* foot = nullptr;
    platform::Node* head = nullptr;
    platform::Node* body = nullptr;

private:
    void Resize();

    CheckPoint* point = nullptr;
    float sizedFor = -1;
    const platform::Node* shownFor = nullptr;
};

}  // namespace game
