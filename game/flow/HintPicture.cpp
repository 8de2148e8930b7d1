#include "game/flow/HintPicture.h"

#include "game/character/ActorNew.h"
#include "game/character/IKControl.h"
#include "game/character/IKHandleUI.h"
#include "game/flow/MainScene.h"
#include "game/flow/World.h"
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
    if (rect) rightPosition = rect->AnchoredPosition();
}

bool HintPicture::CoversAGrip(const ActorNew& player, vec2 lowerLeft, vec2 upperRight) {
    for (const IKControl* control : player.controls) {
        const IKHandleUI* grip = control ? control->handleUI : nullptr;
        if (!grip || !grip->GetNode().ActiveInHierarchy()) continue;
        const platform::Camera* camera = grip->PointerCamera();
        auto* gripRect = grip->GetNode().GetComponent<platform::RectTransform>();
        if (!camera || !gripRect) continue;
        auto corners = gripRect->GetWorldCorners();
        vec2 a(camera->WorldToScreenPoint(corners[0])), b(camera->WorldToScreenPoint(corners[2]));
        vec2 low = glm::min(a, b), high = glm::max(a, b);
        if (low.x < upperRight.x && high.x > lowerLeft.x && low.y < upperRight.y && high.y > lowerLeft.y)
            return true;
    }
    return false;
}

void HintPicture::LateUpdate() {
    if (!rect || !picture) return;
    platform::Node* root = GetScene().FindWithTag("MainScene");
    MainScene* main = root ? root->GetComponent<MainScene>() : nullptr;
    ActorNew* player = main && main->world ? main->world->GetPlayerActor() : nullptr;
    if (!player) return;
    // Tries the authored right-hand corner first, then its mirror on the left.
    for (bool right : {true, false}) {
        float side = right ? 1.0f : 0.0f;
        rect->SetAnchorMin(vec2(side, rect->AnchorMin().y));
        rect->SetAnchorMax(vec2(side, rect->AnchorMax().y));
        rect->SetPivot(vec2(side, rect->Pivot().y));
        rect->SetAnchoredPosition(right ? rightPosition : vec2(-rightPosition.x, rightPosition.y));
        auto corners = rect->GetWorldCorners();  // an overlay: screen pixels
        if (!CoversAGrip(*player, vec2(corners[0]), vec2(corners[2]))) {
            if (!picture->ActiveSelf()) picture->SetActive(true);
            return;
        }
    }
    if (picture->ActiveSelf()) picture->SetActive(false);
}

}  // namespace game

REGISTER_COMPONENT(game::HintPicture, Behaviour)
