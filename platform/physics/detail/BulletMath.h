// Conversions between the engine's math and Bullet's, and the world frames of nodes and colliders.
// Internal to platform/physics: this header brings Bullet in and is included by its .cpp files only.
#pragma once

#include <LinearMath/btTransform.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"

namespace platform::detail {

inline btVector3 ToBt(vec3 v) {
    return {v.x, v.y, v.z};
}
inline vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline quat ToQuat(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}
/// Columns of the result are the basis's columns.
inline mat3 ToMat(const btMatrix3x3& m) {
    mat3 out;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c][r] = m[r][c];
    return out;
}

inline btTransform NodeFrame(const Node& node) {
    return btTransform(ToBt(node.Rotation()), ToBt(node.Position()));
}

/// World frame of a collider's shape: its centre carried by the node's full transform, the node's rotation.
inline btTransform ColliderFrame(const Collider& c) {
    const Node& node = c.GetNode();
    return btTransform(ToBt(node.Rotation()), ToBt(node.TransformPoint(c.Center())));
}

inline bool IsFinite(vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool IsFinite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return IsFinite(ToVec(t.getOrigin())) && IsFinite(ToVec(m[0])) && IsFinite(ToVec(m[1])) &&
           IsFinite(ToVec(m[2]));
}

inline bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

}  // namespace platform::detail
