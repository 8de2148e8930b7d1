#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius);
    }

    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    /// Radius in the node's local units, scaled by the largest axis of the node's world scale.
    float Radius() const { return radius; }
    void SetRadius(float value);

    float radius = 0.5f;
};

}  // namespace platform
