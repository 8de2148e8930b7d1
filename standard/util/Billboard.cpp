#include "standard/util/Billboard.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace standard {

void Billboard::OnCreate() {
    trans = &GetNode();
    if (liveCount++ == 0 || !mainCamera) {
        platform::Camera* camera = platform::Camera::Main(GetScene());
        mainCamera = camera ? &camera->GetNode() : nullptr;
    }
}

void Billboard::OnDestroy() {
    // The shared camera belongs to the scene of the billboards; once the last one is gone (its scene
    // unloaded) it may be gone too, so the next first billboard looks it up again.
    if (--liveCount == 0) mainCamera = nullptr;
}

void Billboard::LateUpdate() {
    if (!mainCamera || !trans) return;
    direction = platform::Normalize(trans->Position() - mainCamera->Position());
    trans->LookAt(trans->Position() + mainCamera->Forward(), mainCamera->Up());
}

}  // namespace standard

REGISTER_COMPONENT(standard::Billboard, Behaviour)
