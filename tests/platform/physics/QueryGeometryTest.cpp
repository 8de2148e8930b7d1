/*
 * Tests the solid geometry beneath the physics queries as plain functions on shapes, with no scene
 * or engine. Three small builders pack boxes, balls and capsules into the common shape record, and
 * tables of cases feed these to the closest-point, sweep and overlap functions. The expected
 * values are worked out by hand and many lie just to either side of a boundary. The last test
 * takes a bare segment and a centred box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/QueryGeometry.h"
#include "tests/support/ExpectNear.h"

namespace limber::testing {
namespace {

using namespace platform;

// `half` holds half extents, unlike the full size of a box collider. The rotation is stored as a
// matrix.
QueryShape Box(vec3 center, vec3 half, quat rotation = kQuatIdentity) {
    return {ColliderShape::Box, glm::mat3_cast(rotation), center, half};
}
QueryShape Ball(vec3 center, float radius) {
    // The ball uses the first of the three dimensions for its radius; the others stay zero.
    return {ColliderShape::Sphere, mat3(1), center, {radius, 0, 0}};
}
/// Straight part of half length `half` along `axis` (0-2).
QueryShape Capsule(vec3 center, float radius, float half, int axis) {
    // The axis index travels as a float in the third dimension: 1 stands the capsule along y.
    return {ColliderShape::Capsule, mat3(1), center, {radius, half, float(axis)}};
}

TEST(QueryGeometryTest, ClosestPointOnEachSolid) {
    // A quarter turn about z swaps the reach in x and y: half extents 1 and 0.5 become 0.5 and 1,
    // so the point (2, 3, 0) is clamped to (0.5, 1, 0).
    const QueryShape upright = Box({0, 0, 0}, {1, 0.5f, 0.25f}, Euler(0, 0, 90));
    struct Case {
        QueryShape shape;
        vec3 point;
        vec3 expected;
    };
    // Beyond the top cap, the point (3, 5, 0) lies (3, 4, 0) from the segment's end at (0, 1, 0),
    // a length of 5. Scaled to the radius 0.5 that is (0.3, 0.4, 0), which gives (0.3, 1.4, 0).
    const Case cases[] = {
        {upright, {2, 3, 0}, {0.5f, 1, 0}},                                     // turned: x reaches 0.5
        {Box({0, 0, 0}, {1, 1, 1}), {0.2f, -0.3f, 0.9f}, {0.2f, -0.3f, 0.9f}},  // inside: itself
        {Ball({5, 0, 0}, 1), {8, 0, 0}, {6, 0, 0}},
        {Capsule({0, 0, 0}, 0.5f, 1, 1), {3, 5, 0}, {0.3f, 1.4f, 0}},  // beyond the top cap
        {Capsule({0, 0, 0}, 0.5f, 1, 1), {2, 0, 0}, {0.5f, 0, 0}},     // beside the straight part
        {Capsule({0, 0, 0}, 0.5f, 1, 0), {0, 2, 0}, {0, 0.5f, 0}},     // along x
        {Capsule({0, 0, 0}, 0.5f, 0, 2), {0, 0, 3}, {0, 0, 0.5f}},     // no straight part: a sphere
    };
    for (const Case& c : cases) ExpectNear(QueryGeometry::ClosestPoint(c.shape, c.point), c.expected, 1e-5f);
    EXPECT_NEAR(QueryGeometry::Distance(Ball({5, 0, 0}, 1), {8, 0, 0}), 2.0f, 1e-6f);
    // Distance is measured to the solid, not to its surface, so a point inside gives 0 and not a
    // negative depth.
    EXPECT_EQ(QueryGeometry::Distance(Box({0, 0, 0}, {1, 1, 1}), {0.5f, 0, 0}), 0.0f);
}

TEST(QueryGeometryTest, SweptSphereMeetsFacesEdgesCornersAndCaps) {
    const float root3 = std::sqrt(3.0f);
    const QueryShape ball = Ball({5, 0, 0}, 1), cube = Box({0, 0, 0}, vec3(1));
    const QueryShape pole = Capsule({0, 0, 0}, 0.5f, 1, 1),
                     diamond = Box({0, 0, 0}, vec3(1), Euler(0, 0, 45));
    const vec3 right{1, 0, 0}, down{0, -1, 0};
    struct Case {
        const char* what;
        QueryShape shape;
        vec3 origin, direction;
        float radius, reach;
        bool hits;
        float distance;
    };
    // Distances are the travel of the sphere's centre. Beside the box edge it is 0.3 out with
    // radius 0.5, so it stops sqrt(0.25 - 0.09) = 0.4 above the top at y = 1, and 3 - 1.4 = 1.6.
    // On the cap it is 5 - 1.5 - 0.25 = 3.25. A start inside the solid is no hit, while a start
    // that just touches is a hit at 0.
    const Case cases[] = {
        {"sphere ahead", ball, {0, 0, 0}, right, 0.5f, 10, true, 3.5f},
        {"out of reach", ball, {0, 0, 0}, right, 0.5f, 3.4f, false, 0},
        {"ends touching", ball, {0, 0, 0}, right, 0.5f, 3.5f, true, 3.5f},
        {"starts inside", ball, {5, 0, 0}, right, 0.5f, 10, false, 0},
        {"starts touching, leaving", ball, {6.5f, 0, 0}, right, 0.5f, 10, true, 0},
        {"box face", cube, {0, 3, 0}, down, 0.5f, 5, true, 1.5f},
        {"box edge, 0.3 beside it", cube, {1.3f, 3, 0}, down, 0.5f, 5, true, 1.6f},
        {"box corner", cube, {3, 3, 3}, -vec3(1) / root3, 0.5f, 10, true, 2 * root3 - 0.5f},
        {"passes the box", cube, {3, 3, 0}, down, 0.5f, 10, false, 0},
        {"turned box, onto its top edge", diamond, {0, 3, 0}, down, 0.1f, 5, true, 2.9f - std::sqrt(2.0f)},
        {"capsule cap", pole, {0, 5, 0}, down, 0.25f, 10, true, 3.25f},
        {"capsule side", pole, {-5, 0.7f, 0}, right, 0.25f, 10, true, 4.25f},
        // Leaving what lies behind: the ray's line meets the grown solid only before the start.
        {"leaving a capsule's side", pole, {1, 0.3f, 0}, right, 0.25f, 10, false, 0},
        {"leaving a box edge", cube, {1.3f, 1.3f, 0}, Normalize(vec3(1, 0.2f, 0)), 0.35f, 10, false, 0},
    };
    for (const Case& c : cases) {
        // No case expects a negative distance, so a hit that left this value unwritten would fail.
        float distance = -1;
        bool hit = QueryGeometry::SweepSphere(c.shape, c.origin, c.direction, c.radius, c.reach, distance);
        EXPECT_EQ(hit, c.hits) << c.what;
        if (hit && c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        }
    }
}

TEST(QueryGeometryTest, OverlapsNeedSharedVolumeNotTouching) {
    const QueryShape unit = Box({0, 0, 0}, vec3(0.5f));
    // About 0.854. At 0.01 less, the turned box's nearest corner lies at x = 0.49, just within the
    // unit box's face at 0.5.
    const float corner = 0.5f + 0.25f * std::sqrt(2.0f);  // a 45° turned box of half 0.25 reaches this far
    struct Case {
        const char* what;
        QueryShape shape;
        QueryShape box;
        bool overlaps;
    };
    // The end cases place a surface 0.01 to either side of the face: a capsule centred at 1.19
    // reaches down to 1.19 - 0.5 - 0.2 = 0.49, one at 1.21 to 0.51.
    const Case cases[] = {
        {"boxes 0.01 deep", unit, Box({0.99f, 0, 0}, vec3(0.5f)), true},
        {"boxes 0.001 apart", unit, Box({1.001f, 0, 0}, vec3(0.5f)), false},
        {"turned corner in", unit, Box({corner - 0.01f, 0, 0}, vec3(0.25f), Euler(0, 0, 45)), true},
        {"turned corner out", unit, Box({corner + 0.01f, 0, 0}, vec3(0.25f), Euler(0, 0, 45)), false},
        {"ball in box", Ball({0, 0.69f, 0}, 0.2f), unit, true},
        {"ball 0.001 off the box", Ball({0, 0.701f, 0}, 0.2f), unit, false},
        {"capsule end in box", Capsule({0, 1.19f, 0}, 0.2f, 0.5f, 1), unit, true},
        {"capsule end out", Capsule({0, 1.21f, 0}, 0.2f, 0.5f, 1), unit, false},
        {"capsule across box", Capsule({0, 0, 3}, 0.1f, 5, 2), unit, true},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryGeometry::OverlapsBox(c.shape, c.box), c.overlaps) << c.what;
    EXPECT_TRUE(QueryGeometry::OverlapsSphere(unit, {0.99f, 0, 0}, 0.5f));
    // 1 and 0.5 are exact in binary, so this is true contact without rounding, and contact alone
    // does not count as overlap.
    EXPECT_FALSE(QueryGeometry::OverlapsSphere(unit, {1, 0, 0}, 0.5f)) << "touching a face";
}

TEST(QueryGeometryTest, SegmentToBoxDistance) {
    const vec3 half{1, 1, 1};
    struct Case {
        vec3 a, b;
        float distance2;
    };
    // The distances are squared: (3, 3, 3) is 2 away from the corner (1, 1, 1) on each axis, hence
    // 4 + 4 + 4 = 12. The last segment runs along x + y = 2 and so passes through the edge at (1,
    // 1).
    const Case cases[] = {
        {{-3, 0, 0}, {3, 0, 0}, 0},   // through
        {{-3, 3, 0}, {3, 3, 0}, 4},   // parallel to a face, 2 above
        {{3, 3, 3}, {5, 5, 5}, 12},   // pointing away from a corner
        {{3, -1, 0}, {-1, 3, 0}, 0},  // across an edge, grazing it
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QueryGeometry::SegmentBoxDistance2(c.a, c.b, half), c.distance2, 1e-4f);
}

}  // namespace
}  // namespace limber::testing
