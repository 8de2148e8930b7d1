/*
 * Pins down the conventions of the rotation and interpolation helpers: axis order, handedness,
 * angle ranges and what degenerate input gives. Rotations are mostly judged by where they carry a
 * known axis or by the angle between them, since a quaternion and its negation are the same turn.
 * Exact comparison is kept for fallbacks that must be precisely zero or identity.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "tests/support/ExpectNear.h"

namespace platform {
namespace {

using limber::testing::ExpectNear;

TEST(MathTest, EulerAppliesZThenXThenY) {
    // Each single-axis case against a known left-handed result, then a combined one against the
    // explicit product order.
    ExpectNear(Euler(0, 90, 0) * kVec3Forward, kVec3Right);
    ExpectNear(Euler(90, 0, 0) * kVec3Forward, -kVec3Up);
    ExpectNear(Euler(0, 0, 90) * kVec3Right, kVec3Up);
    vec3 v{0.3f, -0.2f, 0.9f};
    quat combined = Euler(30, 45, 60);
    // The innermost product acts first, so v turns about z, then x, then y; swapping any two
    // factors gives another rotation.
    vec3 stepwise = AngleAxis(45, kVec3Up) * (AngleAxis(30, kVec3Right) * (AngleAxis(60, kVec3Forward) * v));
    ExpectNear(combined * v, stepwise);
}

TEST(MathTest, EulerReadBackIsInZeroTo360) {
    struct Case {
        vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},    {{-30, 0, 0}, {330, 0, 0}},     {{10, -90, 45}, {10, 270, 45}},
        {{0, 370, 0}, {0, 10, 0}}, {{20, 30, -40}, {20, 30, 320}},
    };
    for (const Case& c : cases) {
        vec3 e = EulerAngles(Euler(c.in));
        ExpectNear(e, c.out, 1e-2f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The range is half open: a full turn must read back as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(MathTest, NormalizeAndLerpEdges) {
    EXPECT_EQ(Normalize(vec3(0.000005f, 0, 0)), vec3(0));
    ExpectNear(Normalize(vec3(0, 3, 4)), vec3(0, 0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // In float, -1e-9 + 360 rounds to 360 itself, so a plain wrap would leave the range.
    EXPECT_FLOAT_EQ(WrapDegrees(-1e-9f), 0.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
}

TEST(MathTest, QuaternionLerpTakesTheShortWayAndClamps) {
    quat from = Euler(0, 0, 10);
    quat to = Euler(0, 0, 350);
    // The dot product of from and to is cos 170, which is negative, so blending them unflipped
    // would swing through 180 degrees; flipped already lies on the short side.
    quat flipped = -to;  // the same rotation written the other way round
    struct Case {
        const char* what;
        quat b;
        float t;
        float z;  // expected Euler z of the result
    } cases[] = {
        {"halfway the short way", to, 0.5f, 0},
        {"halfway from the flipped sign", flipped, 0.5f, 0},
        {"t below 0 is the start", to, -2, 10},
        {"t above 1 is the end", flipped, 7, 350},
        {"a quarter", to, 0.25f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quat q = Lerp(from, c.b, c.t);
        EXPECT_NEAR(glm::length(q), 1, 1e-5f);
        EXPECT_LT(Angle(q, Euler(0, 0, c.z)), 0.05f);
    }
    EXPECT_EQ(Lerp(quat(0, 0, 0, 0), quat(0, 0, 0, 0), 0.5f), kQuatIdentity);
    // It follows the same path as Slerp, only at a slightly different pace.
    quat a = Euler(10, 20, 30), b = Euler(80, -40, 120);
    // At t = 0.5 both weights are equal and the two paths coincide, which allows so tight a bound.
    EXPECT_LT(Angle(Lerp(a, b, 0.5f), Slerp(a, b, 0.5f)), 0.01f);
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    quat q = LookRotation(vec3(1, 0, 1), kVec3Up);
    ExpectNear(q * kVec3Forward, Normalize(vec3(1, 0, 1)));
    ExpectNear(q * kVec3Up, kVec3Up);
    // Degenerate inputs stay finite.
    quat straightUp = LookRotation(kVec3Up, kVec3Up);
    // Forward parallel to up leaves their cross product zero, so the sideways axis needs another
    // source.
    ExpectNear(straightUp * kVec3Forward, kVec3Up);
    EXPECT_EQ(LookRotation(vec3(0), kVec3Up), kQuatIdentity);
}

TEST(MathTest, FromToRotationHandlesOppositeDirections) {
    ExpectNear(FromToRotation(kVec3Right, kVec3Up) * kVec3Right, kVec3Up);
    // Opposite vectors have no unique turning axis, so only the carried vector is checked.
    ExpectNear(FromToRotation(kVec3Right, -kVec3Right) * kVec3Right, -kVec3Right);
    EXPECT_NEAR(Angle(kQuatIdentity, Euler(0, 90, 0)), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
