// Draws a cloth as a strip: each child of this node (a thin box mesh) is stretched between two
// consecutive rows of the cloth's middle column of particles, every frame after the cloth has moved.
// The flying stage's cape uses it; the cloth itself has no mesh.
#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {
class Cloth;
}

namespace game {

class CapeView : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("cloth", cloth);
        v("thickness", thickness);
    }

    void LateUpdate() override;

    platform::Cloth* cloth = nullptr;
    /// Thickness of the strip's boxes, world units.
    float thickness = 0.02f;
};

}  // namespace game
