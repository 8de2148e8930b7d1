#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    /// Radius in local units, scaled by the larger world scale of the two axes across the capsule.
    float Radius() const { return radius; }
    void SetRadius(float value);
    /// Full length, end cap to end cap, in local units along `direction` (never less than 2 × radius).
    float Height() const { return height; }
    void SetHeight(float value);
    /// Local axis of the capsule: 0 = x, 1 = y, 2 = z.
    int Direction() const { return direction; }
    void SetDirection(int axis);

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace platform
