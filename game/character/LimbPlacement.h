// The limb geometry both generations of the posable character share: the floor test that keeps a
// handle above the ground, the pole placement that makes elbows and knees bend to one side of the
// picture plane, and the start angles of a bone posed by rotation.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Layers.h"

namespace platform {
class Node;
class Scene;
}  // namespace platform

namespace game {

/// A ray for the floor test: only its origin changes between tests.
struct FloorRay {
    platform::vec3 origin{0};
    platform::vec3 direction{0, -1, 0};
};

/// Where a lifted point ends above the floor, world units.
inline constexpr float kFloorClearance = 0.15f;

/// The floor test at `point` against `mask`: a sphere cast down from 1 above it over 1.1, so a point
/// from 0.95 below a flat floor's top to 0.15 above it is lifted. On a hit `point` moves to 0.15 above
/// the hit and true is returned; `ray` and `hit` record the test either way.
bool LiftAboveFloor(platform::Scene& scene, platform::LayerMask mask, FloorRay& ray, platform::RaycastHit& hit,
                    platform::vec3& point);

/// The intermediate values of one pole placement.
struct PolePlacement {
    /// `node`'s world position minus the pivot's.
    platform::vec3 centerToNode{0};
    /// Degrees of centerToNode about z, from +x toward +y.
    float nodeAngle = 0;
    platform::quat poleRotation = platform::kQuatIdentity;
    /// The pole's offset from the pivot.
    platform::vec3 poleOffset{0};
};

/// Puts `pole` in the plane z of `center`, as far from it as `node` is, turned `additionalPoleAngle`
/// degrees from the center-to-node direction (positive turns +x toward +y).
PolePlacement PlacePole(platform::Node& pole, const platform::Node& center, const platform::Node& node,
                        float additionalPoleAngle);

/// `node`'s local Euler angles with z brought into (-180, 180] (a z above 180 becomes fmod(z, 180) - 180).
platform::vec3 StartAngles(const platform::Node& node);

}  // namespace game
