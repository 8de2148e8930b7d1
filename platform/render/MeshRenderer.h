// Draws a primitive mesh with the node's world transform in one colour, lit by the scene light or flat.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class MeshRenderer : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
        v("color", color);
        v("lit", lit);
    }

    PrimitiveType mesh = PrimitiveType::Box;
    /// Surface colour; alpha below 1 blends with what is behind.
    Color color = Color::White();
    /// True: lit by the directional light plus ambient; false: drawn in `color` exactly.
    bool lit = true;

    /// Every active and enabled renderer, in enable order.
    static const std::vector<MeshRenderer*>& AllRenderers();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;
};

}  // namespace platform
