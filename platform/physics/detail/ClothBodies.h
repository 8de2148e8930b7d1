// Cloth patches as Bullet soft bodies: made from the component's settings on its rest shape, the pinned
// top row carried by the node over each step. Internal to platform/physics (brings Bullet in).
#pragma once

#include <vector>

#include "platform/physics/detail/BulletWorld.h"
#include "platform/physics/detail/ClothNative.h"

namespace platform {
class Cloth;
class PhysicsWorld;
}  // namespace platform

namespace platform::detail {

class ClothBodies {
public:
    ClothBodies(PhysicsWorld& owner, BulletWorld& bullet) : owner(owner), bullet(bullet) {}
    /// Unties every cloth still in the world.
    ~ClothBodies();
    ClothBodies(const ClothBodies&) = delete;
    ClothBodies& operator=(const ClothBodies&) = delete;

    void Add(Cloth& cloth);
    void Remove(Cloth& cloth);

    /// Before a step of `seconds`: pinned particles carry the velocity that takes them to their node's
    /// pose over the step, so the cloth feels the pull.
    void Pin(float seconds);
    /// After the step: pinned particles are put exactly at their node's pose.
    void SnapPinned();
    /// Distance cells cached for cloth collision (cleared when a cloth goes).
    int CollisionCells();

private:
    void Create(ClothNative& c);
    void Destroy(ClothNative& c);

    PhysicsWorld& owner;
    BulletWorld& bullet;
    std::vector<ClothNative*> cloths;  // owned
};

}  // namespace platform::detail
