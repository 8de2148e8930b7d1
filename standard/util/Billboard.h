// Keeps its node turned the way the main camera (the camera on the node tagged "MainCamera") looks.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace platform {
class Node;
}

namespace standard {

class Billboard : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("trans", trans);
        v("direction", direction);
    }

    /// Takes the node; the first billboard created looks up the main camera for all of them.
    void OnCreate() override;
    /// Faces the camera's way, with the camera's up as up.
    void LateUpdate() override;
    void OnDestroy() override;

    /// The camera shared by every billboard; null before the first one is created or when none was found.
    static platform::Node* MainCamera() { return mainCamera; }
    /// Unit direction from the camera to the node, refreshed every frame.
    platform::vec3 Direction() const { return direction; }

private:
    platform::Node* trans = nullptr;
    platform::vec3 direction{0};
    static inline platform::Node* mainCamera = nullptr;
    static inline int liveCount = 0;
};

}  // namespace standard
