// A loose prop that the posed character can knock about; every stage reset puts it back.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"

namespace game {

class Item : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("initPosition", initPosition);
        v("initAngles", initAngles);
    }

    /// Records the world position and the local Euler angles.
    void OnCreate() override;
    /// Back to the recorded placement; a rigid body on the prop is left as it is.
    void Init();

    platform::vec3 initPosition{0};
    platform::vec3 initAngles{0};
};

}  // namespace game
