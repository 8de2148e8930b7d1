/*
 * Dresses a check point's marker: its size follows the radius, its icon the body part and its
 * colour the grip ring found at the measured handle. LateUpdate compares the point with what was
 * last shown and redoes only what changed.
 */
#include "game/goals/TargetStar.h"

#include "game/character/GripRing.h"
#include "game/goals/CheckPoint.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

// The star's fill lets the floor and the sky show through; its rim is solid (the picture's own alpha).
constexpr float kStarAlpha = 0.9f;

}  // namespace

void TargetStar::Start() {
    point = GetNode().GetComponentInParent<CheckPoint>();
}

void TargetStar::Resize() {
    sizedFor = point->radius;
    auto* rect = GetNode().GetComponent<platform::RectTransform>();
    // The width is a divisor below, so zero or less leaves the scale alone.
    if (!rect || rect->SizeDelta().x <= 0) return;
    // The picture's tips reach 0.49 of its side from the centre.
    float side = 2 * kTipsPerRadius * point->radius / 0.98f;
    // A side of 3 on a rect 100 wide gives a scale of 0.03.
    GetNode().SetLocalScale(platform::vec3(side / rect->SizeDelta().x));
}

platform::Node* TargetStar::IconFor(BodyPart part) const {
    switch (part) {
        case BodyPart::HandLeft:
        case BodyPart::HandRight:
            return hand;
        case BodyPart::FootLeft:
        case BodyPart::FootRight:
            return foot;
        case BodyPart::Head:
            return head;
        default:
            return body;
    }
}

void TargetStar::LateUpdate() {
    if (!point) return;
    if (point->radius != sizedFor) Resize();
    // CheckPoint::Init sets the target, so icon and colour follow it; a new type alone does not
    // refresh them.
    if (point->target == shownFor) return;
    shownFor = point->target;
    for (platform::Node* icon : {hand, foot, head, body})
        if (icon) icon->SetActive(icon == IconFor(point->type));
    // Without a target or a ring the star keeps its present colour.
    const GripRing* grip = shownFor ? shownFor->GetComponentInChildren<GripRing>(true) : nullptr;
    if (star && grip) {
        platform::Color colour = grip->ringColor;
        colour.a = kStarAlpha;
        star->SetColor(colour);
    }
}

}  // namespace game

REGISTER_COMPONENT(game::TargetStar, Behaviour)
