#include "game/flow/IrisFinish.h"

#include "platform/anim/Animation.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"

namespace game {

void IrisFinish::PlayAni() {
    if (maskPoint) {
        platform::Node& mask = maskPoint->GetNode();
        platform::Node* kissPoint = GetScene().FindWithTag("KissPoint");
        platform::Camera* camera = platform::Camera::Main(GetScene());
        // On an overlay canvas a UI element's world position is its screen position in pixels, so
        // the kiss point's projection through the main camera is where the hole goes. Without a kiss
        // point or a camera the hole closes on the middle of the screen.
        platform::vec3 at(platform::Screen::width * 0.5f, platform::Screen::height * 0.5f, 0);
        if (kissPoint && camera) {
            platform::vec3 screen = camera->WorldToScreenPoint(kissPoint->Position());
            if (screen.z > 0) at = platform::vec3(screen.x, screen.y, 0);
        }
        mask.SetPosition(at);
    }
    PlayWipe();
}

}  // namespace game

REGISTER_COMPONENT(game::IrisFinish, game::IrisOverlay)
