// The exact tests behind the scene queries, on plain vectors: nearest points, swept spheres and overlaps
// of the primitive solids. Touching is not overlap; a sweep that starts touching hits at distance 0.
#pragma once

#include "platform/core/Math.h"
#include "platform/physics/QueryShape.h"

namespace platform {

class QueryGeometry {
public:
    /// The point of `shape`'s solid nearest `point` (the point itself when inside).
    static vec3 ClosestPoint(const QueryShape& shape, vec3 point);
    /// Distance from `point` to `shape`'s solid; 0 inside.
    static float Distance(const QueryShape& shape, vec3 point);

    /// Sweeps a sphere of `radius` from `origin` along unit `direction` over [0, maxDistance]. On a hit
    /// sets `distance` to where it first touches and returns true. A sphere that already overlaps the
    /// shape at its start does not hit it; one that touches it there hits at 0.
    static bool SweepSphere(const QueryShape& shape, vec3 origin, vec3 direction, float radius,
                            float maxDistance, float& distance);

    /// The shape and the sphere share volume (penetration, not mere touching).
    static bool OverlapsSphere(const QueryShape& shape, vec3 center, float radius);
    /// The shape and the oriented box `box` (kind Box) share volume.
    static bool OverlapsBox(const QueryShape& shape, const QueryShape& box);

    // Building blocks, in one shape's local space where it says so. Rays: origin `o`, unit direction
    // `d`; `t` is the smallest distance >= 0 at which the ray meets the solid.
    /// Ray against the sphere of radius `r` at `c`.
    static bool RaySphere(vec3 o, vec3 d, vec3 c, float r, float& t);
    /// Ray against the capsule around segment `a`-`b` of radius `r`.
    static bool RayCapsule(vec3 o, vec3 d, vec3 a, vec3 b, float r, float& t);
    /// Ray (box-local) against the box of half extents `h` grown by `r` (rounded edges and corners).
    static bool RayRoundedBox(vec3 o, vec3 d, vec3 h, float r, float& t);
    /// Two oriented boxes (kind Box) overlap, by separating axes; touching is not overlap.
    static bool BoxesOverlap(const QueryShape& a, const QueryShape& b);
    /// Squared distance from segment `a`-`b` to the box of half extents `h` at the origin (box-local).
    static float SegmentBoxDistance2(vec3 a, vec3 b, vec3 h);
};

}  // namespace platform
