#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("size", size);
    }

    ColliderShape Shape() const override { return ColliderShape::Box; }
    /// Edge lengths in the node's local units (scaled by the node's world scale).
    vec3 Size() const { return size; }
    void SetSize(vec3 value);

    vec3 size{1};
};

}  // namespace platform
