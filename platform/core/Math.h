// The engine's math conventions, in one place. World space is left-handed: x right, y up, z away from
// the viewer. Angles are degrees; Euler angles apply z first, then x, then y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// Vectors shorter than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 0.00001f;

inline const vec3 kVec3Zero{0, 0, 0};
inline const vec3 kVec3One{1, 1, 1};
inline const vec3 kVec3Right{1, 0, 0};
inline const vec3 kVec3Up{0, 1, 0};
inline const vec3 kVec3Forward{0, 0, 1};
inline const quat kQuatIdentity{1, 0, 0, 0};

/// Unit vector along v, or zero when |v| <= kNormalizeEpsilon.
vec3 Normalize(vec3 v);
vec2 Normalize(vec2 v);

float Clamp01(float t);
/// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
vec3 Lerp(vec3 a, vec3 b, float t);
/// Normalised linear interpolation of rotations along the shorter way round, t clamped to [0, 1]:
/// cheaper than Slerp, the same ends and path, a slightly uneven speed between them. Identity when the
/// blend has no length (a zero quaternion given).
quat Lerp(quat a, quat b, float t);
/// Spherical interpolation of rotations, t clamped to [0, 1].
quat Slerp(quat a, quat b, float t);
/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
vec3 MoveTowards(vec3 current, vec3 target, float maxDelta);

/// Rotation from Euler degrees (applied z, then x, then y).
quat Euler(vec3 degrees);
inline quat Euler(float x, float y, float z) {
    return Euler(vec3(x, y, z));
}
/// Euler degrees of a rotation, each in [0, 360).
vec3 EulerAngles(quat q);
/// Rotation of `degrees` about `axis` (normalised here).
quat AngleAxis(float degrees, vec3 axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives identity; a forward parallel to up picks another up.
quat LookRotation(vec3 forward, vec3 up = kVec3Up);
/// Shortest rotation that turns direction `from` onto direction `to`.
quat FromToRotation(vec3 from, vec3 to);
/// The same for directions already normalised by Normalize (neither zero), which it skips.
quat FromToRotationOfUnit(vec3 from, vec3 to);
/// Angle in degrees between two rotations.
float Angle(quat a, quat b);
/// Angle in degrees between two directions; 0 when either is zero.
float Angle(vec3 from, vec3 to);

/// Translation-rotation-scale matrix.
mat4 TRS(vec3 position, quat rotation, vec3 scale);
vec3 TransformPoint(const mat4& m, vec3 p);
vec3 TransformVector(const mat4& m, vec3 v);

/// Degrees wrapped into [0, 360).
float WrapDegrees(float degrees);
/// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

/// Exact float equality, for the places that mean it (cached waits, change checks).
inline bool ExactlyEqual(float a, float b) {
    return a == b;
}
/// Near equality with the engine's tolerance.
bool Approximately(float a, float b);

}  // namespace platform
