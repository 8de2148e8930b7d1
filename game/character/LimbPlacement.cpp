/*
 * Probes the floor and does the angle arithmetic for limb handles, poles and bones; the functions
 * share no state beyond what the caller passes in.
 */
#include "game/character/LimbPlacement.h"

#include <cmath>

#include "platform/physics/Physics.h"
#include "platform/scene/Node.h"

namespace game {

using platform::vec3;

namespace {

constexpr float kFloorProbeHeight = 1.0f;
constexpr float kFloorProbeRadius = 0.05f;
constexpr float kFloorProbeDistance = 1.1f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

bool LiftAboveFloor(platform::Scene& scene, platform::LayerMask mask, FloorRay& ray, platform::RaycastHit& hit,
                    vec3& point) {
    // With the floor top at y = 0 and the point at y = 0.1, the sphere's center starts at 1.1 and
    // touches at 0.05, after 1.05 of the allowed 1.1, so the point rises to 0.15.
    ray.origin = point + vec3(0, kFloorProbeHeight, 0);
    if (!platform::Physics::SphereCast(scene, ray.origin, kFloorProbeRadius, ray.direction, hit,
                                       kFloorProbeDistance, mask))
        return false;
    point = hit.point + vec3(0, kFloorClearance, 0);
    return true;
}

PolePlacement PlacePole(platform::Node& pole, const platform::Node& center, const platform::Node& node,
                        float additionalPoleAngle) {
    PolePlacement placed;
    vec3 pivot = center.Position();
    placed.centerToNode = node.Position() - pivot;
    // A node straight below the pivot at distance 2 has the angle -90; with 90 added, the pole
    // goes 2 along +x.
    placed.nodeAngle = std::atan2(placed.centerToNode.y, placed.centerToNode.x) * kDegreesPerRadian;
    placed.poleRotation = platform::AngleAxis(placed.nodeAngle + additionalPoleAngle, vec3(0, 0, 1));
    float theta = platform::EulerAngles(placed.poleRotation).z * kRadiansPerDegree;
    float reach = glm::length(placed.centerToNode);
    placed.poleOffset = vec3(std::cos(theta) * reach, std::sin(theta) * reach, 0);
    pole.SetPosition(pivot + placed.poleOffset);
    return placed;
}

vec3 StartAngles(const platform::Node& node) {
    vec3 angles = node.LocalEulerAngles();
    // 270 becomes 90 - 180 = -90.
    if (angles.z > 180) angles.z = std::fmod(angles.z, 180.0f) - 180.0f;
    return angles;
}

}  // namespace game
