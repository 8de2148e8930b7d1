/*
 * Implements the vector, rotation and angle helpers on top of GLM, with degrees at the interface
 * and radians inside. Directions pass through Normalize, whose zero result the rotation builders
 * test for to return identity instead of dividing by zero. The functions keep no state. Angles
 * handed back in degrees by EulerAngles and DeltaAngle rely on WrapDegrees for their range.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

vec3 Normalize(vec3 v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : vec3(0);
}

vec2 Normalize(vec2 v) {
    float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : vec2(0);
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
vec3 Lerp(vec3 a, vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
quat Lerp(quat a, quat b, float t) {
    // q and -q are the same rotation: blend toward whichever of them is nearer a.
    if (glm::dot(a, b) < 0) b = -b;
    float k = Clamp01(t);
    quat blend = a * (1 - k) + b * k;
    float length = glm::length(blend);
    return length > kNormalizeEpsilon ? blend / length : kQuatIdentity;
}

quat Slerp(quat a, quat b, float t) {
    // No sign flip is needed here as in Lerp: glm::slerp takes the shorter way itself.
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and rounding leftovers: from 3 toward 10 by 4
    // gives 7, then exactly 10.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
    vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test matters when maxDelta is negative: equal points would otherwise reach the
    // division by distance.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

quat Euler(vec3 degrees) {
    vec3 r = glm::radians(degrees);
    // Applying z, then x, then y to a vector is the product Y * X * Z.
    return glm::normalize(glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z)));
}

vec3 EulerAngles(quat q) {
    float y = 0, x = 0, z = 0;
    // Extracts in the same Y, X, Z order that Euler composes; the angles come out y first and are
    // put back in x, y, z order below.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

quat AngleAxis(float degrees, vec3 axis) {
    vec3 n = Normalize(axis);
    if (n == vec3(0)) return kQuatIdentity;
    return glm::angleAxis(glm::radians(degrees), n);
}

quat LookRotation(vec3 forward, vec3 up) {
    vec3 z = Normalize(forward);
    if (z == vec3(0)) return kQuatIdentity;
    // up cross forward, in this order, gives +x for the default axes, so looking along +z with +y
    // up is the identity.
    vec3 x = glm::cross(up, z);
    if (glm::length(x) <= kNormalizeEpsilon) {
        // Forward is parallel to up: any perpendicular up will do, pick one that stays stable.
        x = glm::cross(std::fabs(z.y) < 0.99f ? kVec3Up : kVec3Forward, z);
        if (glm::length(x) <= kNormalizeEpsilon) x = glm::cross(kVec3Right, z);
    }
    x = glm::normalize(x);
    // Already unit length, since z and x are unit and perpendicular.
    vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(mat3(x, y, z)));
}

quat FromToRotation(vec3 from, vec3 to) {
    vec3 a = Normalize(from), b = Normalize(to);
    if (a == vec3(0) || b == vec3(0)) return kQuatIdentity;
    return FromToRotationOfUnit(a, b);
}

quat FromToRotationOfUnit(vec3 a, vec3 b) {
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-7f) return kQuatIdentity;
    // Opposite directions leave the axis undefined, so any perpendicular one serves for the half
    // turn. When a is +x, its cross product with right vanishes and up gives (0, 0, -1).
    if (d <= -1.0f + 1e-7f) {
        vec3 axis = glm::cross(kVec3Right, a);
        if (glm::length(axis) <= kNormalizeEpsilon) axis = glm::cross(kVec3Up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::normalize(glm::rotation(a, b));
}

float Angle(quat a, quat b) {
    // The absolute value treats q and -q as one rotation; the cap keeps rounding from pushing acos
    // out of its domain.
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, so 90
    // degrees. Angles under about 0.16 degrees come back as exactly 0.
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

float Angle(vec3 from, vec3 to) {
    vec3 a = Normalize(from), b = Normalize(to);
    if (a == vec3(0) || b == vec3(0)) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}

// Scaling the rotation's columns applies scale first, then rotation, then translation, without
// multiplying three matrices.
mat4 TRS(vec3 position, quat rotation, vec3 scale) {
    mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = vec4(position, 1.0f);
    return m;
}

// w = 1 picks up the translation; the resulting w is dropped without a perspective divide.
vec3 TransformPoint(const mat4& m, vec3 p) {
    return vec3(m * vec4(p, 1.0f));
}
// w = 0 leaves out the translation, while rotation and scale still apply.
vec3 TransformVector(const mat4& m, vec3 v) {
    return vec3(m * vec4(v, 0.0f));
}

float WrapDegrees(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // fmod of a tiny negative can round up to exactly 360.
    return r >= 360.0f ? 0.0f : r;
}

float DeltaAngle(float a, float b) {
    float d = WrapDegrees(b - a);
    // Past half a turn the other way is shorter: from 10 to 350 the difference 340 becomes -20,
    // while exactly 180 stays positive.
    return d > 180.0f ? d - 360.0f : d;
}

bool Approximately(float a, float b) {
    // The tolerance is relative above magnitude 8 and a fixed 0.000008 below it, so values near
    // zero can still match; at 1000 it is about 0.001.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}

}  // namespace platform
