/*
 * Finds colliders overlapping a sphere or box around the node and hands them to the detection
 * callbacks. Either Update or FixedUpdate makes the pass, as detectAtPhysicsSteps chooses,
 * refilling collisionResults each time. The point tests at the end are plain geometry: they make
 * no physics query and leave the detector's state alone.
 */
#include "standard/util/CollisionDetector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace standard {

using platform::vec3;

void CollisionDetector::OnCreate() {
    trans = &GetNode();
    if (resultLength < 0) {
        platform::LogWarning("CollisionDetector: " + GetNode().Path() + ": resultLength " +
                             std::to_string(resultLength) + " is negative; nothing will be reported");
    }
    // Clamped before the cast, since a negative length would turn into a huge unsigned size.
    collisionResults.assign(std::size_t(std::max(resultLength, 0)), nullptr);
    detectPlayer = false;
}

void CollisionDetector::Update() {
    if (!detectAtPhysicsSteps) DetectAndReport();
}

void CollisionDetector::FixedUpdate() {
    if (detectAtPhysicsSteps) DetectAndReport();
}

void CollisionDetector::DetectAndReport() {
    std::fill(collisionResults.begin(), collisionResults.end(), nullptr);
    detectedCollision = DetectCollision();
    if (!detectedCollision) {
        // Runs while detectPlayer still holds the previous result, so the callback can tell a
        // contact that just ended from continued emptiness.
        OnDetectNothing();
        detectPlayer = false;
        return;
    }
    for (platform::Collider* found : collisionResults) {
        if (!found) continue;
        OnDetectCollision(&found->GetNode());
        detectPlayer = true;
    }
}

bool CollisionDetector::DetectCollision() {
    return shape == CollisionDetectorShape::Sphere ? DetectCollisionBySphere() > 0
                                                   : DetectCollisionByBox() > 0;
}

int CollisionDetector::DetectCollisionByBox() {
    if (!trans) return 0;
    // Mirrored nodes (negative scale) keep their volume.
    vec3 half = size * glm::abs(trans->LossyScale()) * 0.5f;
    return platform::Physics::OverlapBox(GetScene(), trans->TransformPoint(centerOffset), half,
                                         collisionResults, trans->Rotation(), layerMask);
}

int CollisionDetector::DetectCollisionBySphere() {
    if (!trans) return 0;
    // Only the x scale counts: radius 0.5 under scale (-4, 1, 1) becomes 2.
    float worldRadius = radius * std::fabs(trans->LossyScale().x);
    return platform::Physics::OverlapSphere(GetScene(), trans->TransformPoint(centerOffset), worldRadius,
                                            collisionResults, layerMask);
}

void CollisionDetector::Clear() {
    detectedCollision = false;
    std::fill(collisionResults.begin(), collisionResults.end(), nullptr);
}

// Tests a box aligned to the world axes: the node's rotation is ignored and centerOffset is added
// unturned and unscaled. Faces count as inside, and an axis whose flag is false is not tested.
bool CollisionDetector::CheckInsideDetector(vec3 pos, bool checkX, bool checkY, bool checkZ) const {
    const platform::Node& node = trans ? *trans : GetNode();
    vec3 centre = node.Position() + centerOffset;
    vec3 half = size * glm::abs(node.LossyScale()) * 0.5f;
    bool check[3] = {checkX, checkY, checkZ};
    for (int i = 0; i < 3; ++i)
        if (check[i] && (pos[i] < centre[i] - half[i] || pos[i] > centre[i] + half[i])) return false;
    return true;
}

// Moves the point into the box's local space, which takes care of rotation and scale. A point
// exactly on a face is outside, and the negated comparison also rejects NaN.
bool CollisionDetector::PointInOABB(vec3 point, const platform::BoxCollider& box) {
    vec3 local = box.GetNode().InverseTransformPoint(point) - box.center;
    vec3 half = box.size * 0.5f;
    for (int i = 0; i < 3; ++i)
        if (!(local[i] > -half[i] && local[i] < half[i])) return false;
    return true;
}

// Unlike CheckInsideDetector, this follows the node's rotation. The inverse transform has already
// divided out the scale, so size is used as it is: size 2 accepts local coordinates from -1 to 1,
// faces included.
bool CollisionDetector::PointInOABB(vec3 point, bool checkX, bool checkY, bool checkZ) const {
    const platform::Node& node = trans ? *trans : GetNode();
    vec3 local = node.InverseTransformPoint(point) - centerOffset;
    vec3 half = size * 0.5f;
    bool check[3] = {checkX, checkY, checkZ};
    for (int i = 0; i < 3; ++i)
        if (check[i] && (local[i] < -half[i] || local[i] > half[i])) return false;
    return true;
}

}  // namespace standard

REGISTER_COMPONENT(standard::CollisionDetector, Behaviour)
