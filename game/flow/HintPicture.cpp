/*
 * Picks a corner for the picture at each update by trying it. LateUpdate finds the player, the
 * targets and the partner's head through the node tagged "MainScene", moves rect to the right and
 * then to the left, and asks CoversAGrip about the rectangle that results. The first free corner
 * is kept; when neither is free, picture is hidden. OnCreate has to run first, as it supplies rect
 * and the authored position.
 */
#include "game/flow/HintPicture.h"

#include <utility>

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "game/flow/MainScene.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "game/goals/NpcActor.h"
#include "game/goals/TargetStar.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::vec2;
using platform::vec3;

void HintPicture::OnCreate() {
    rect = GetNode().GetComponent<platform::RectTransform>();
    // Saved before LateUpdate starts overwriting the position; both corners are worked out from
    // it.
    if (rect) rightPosition = rect->AnchoredPosition();
}

namespace {

// Half the size of the friend's head kept clear, world units (its sphere's radius and a little).
constexpr float kHeadRadius = 0.2f;

// The screen rectangle of a world-space UI element seen through `camera`: lower-left, upper-right.
std::pair<vec2, vec2> ScreenRect(const platform::Camera& camera, const platform::RectTransform& rect) {
    auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are opposite ones. min and max put them back in order if the projection
    // swaps them, which Overlaps relies on.
    vec2 a(camera.WorldToScreenPoint(corners[0])), b(camera.WorldToScreenPoint(corners[2]));
    return {glm::min(a, b), glm::max(a, b)};
}

bool Overlaps(std::pair<vec2, vec2> r, vec2 lowerLeft, vec2 upperRight) {
    // Strict comparisons: rectangles that only share an edge don't overlap.
    return r.first.x < upperRight.x && r.second.x > lowerLeft.x && r.first.y < upperRight.y &&
           r.second.y > lowerLeft.y;
}

}  // namespace

bool HintPicture::CoversAGrip(const ActorNew& player, const CheckPointsSet* targets,
                              const platform::Node* partnerHead, vec2 lowerLeft, vec2 upperRight) {
    const platform::Camera* camera = nullptr;
    for (const IKControl* control : player.controls) {
        const IKHandleUI* grip = control ? control->handleUI : nullptr;
        if (!grip || !grip->GetNode().ActiveInHierarchy()) continue;
        // Kept after the loop: the head and the stars are projected through the camera of the last
        // active grip. With no such grip there is no camera, and the answer is false.
        camera = grip->PointerCamera();
        auto* rect = grip->GetNode().GetComponent<platform::RectTransform>();
        if (camera && rect && Overlaps(ScreenRect(*camera, *rect), lowerLeft, upperRight)) return true;
    }
    if (!camera) return false;
    if (partnerHead) {
        // The friend's head, as far as its radius reaches either side.
        vec3 centre = partnerHead->Position();
        vec2 a(camera->WorldToScreenPoint(centre - vec3(kHeadRadius, kHeadRadius, 0)));
        vec2 b(camera->WorldToScreenPoint(centre + vec3(kHeadRadius, kHeadRadius, 0)));
        if (Overlaps({glm::min(a, b), glm::max(a, b)}, lowerLeft, upperRight)) return true;
    }
    if (!targets) return false;
    for (const CheckPoint* point : targets->checkPoints) {
        const TargetStar* star = point ? point->GetNode().GetComponentInChildren<TargetStar>() : nullptr;
        auto* rect = star ? star->GetNode().GetComponent<platform::RectTransform>() : nullptr;
        if (rect && Overlaps(ScreenRect(*camera, *rect), lowerLeft, upperRight)) return true;
    }
    return false;
}

void HintPicture::LateUpdate() {
    if (!rect || !picture) return;
    platform::Node* root = GetScene().FindWithTag("MainScene");
    MainScene* main = root ? root->GetComponent<MainScene>() : nullptr;
    ActorNew* player = main && main->world ? main->world->GetPlayerActor() : nullptr;
    // With no player the picture stays as it was.
    if (!player) return;
    const Stage* stage = main->world->stage;
    const CheckPointsSet* targets = stage ? stage->checkPointsSet : nullptr;
    const platform::Node* partnerHead = stage && stage->npcActor ? stage->npcActor->head : nullptr;
    // Tries the authored right-hand corner first, then its mirror on the left.
    for (bool right : {true, false}) {
        // Anchors and pivot go to the same side, so negating x mirrors the place: an authored
        // (-20, -30) from the right edge becomes (20, -30) from the left. The y values stay as
        // they are.
        float side = right ? 1.0f : 0.0f;
        rect->SetAnchorMin(vec2(side, rect->AnchorMin().y));
        rect->SetAnchorMax(vec2(side, rect->AnchorMax().y));
        rect->SetPivot(vec2(side, rect->Pivot().y));
        rect->SetAnchoredPosition(right ? rightPosition : vec2(-rightPosition.x, rightPosition.y));
        auto corners = rect->GetWorldCorners();  // an overlay: screen pixels
        if (!CoversAGrip(*player, targets, partnerHead, vec2(corners[0]), vec2(corners[2]))) {
            if (!picture->ActiveSelf()) picture->SetActive(true);
            return;
        }
    }
    // Reached only when both corners are covered; rect is then left in the left-hand position.
    if (picture->ActiveSelf()) picture->SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::HintPicture, Behaviour)
