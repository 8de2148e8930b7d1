/*
 * Computes nearest points, sphere sweeps and overlaps for boxes, spheres and capsules, with no
 * state between calls. Shape-level tests move their input into a shape's local space, where the
 * solid is centred and aligned with the axes, and hand it to the ray and distance helpers. A sweep
 * becomes a ray: the shape is grown by the moving sphere's radius and the sphere shrinks to its
 * centre. Overlaps come down to a nearest point, a segment's distance to a box, or separating axes
 * for two boxes. Ray directions must have length 1 and shape axes must be orthonormal, because the
 * formulas leave out those factors.
 */
#include "platform/physics/QueryGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kFar = 1e18f;  // an unbounded slab exit

float Length2(vec3 v) {
    return glm::dot(v, v);
}

// A capsule's straight part, in its own space.
void CapsuleSegment(const QueryShape& capsule, vec3& a, vec3& b) {
    // The axis index travels as a float in dims.z. For dims (0.5, 1, 1) the segment runs from (0,
    // -1, 0) to (0, 1, 0).
    int axis = int(capsule.dims.z);
    a = b = vec3(0);
    a[axis] = -capsule.dims.y;
    b[axis] = capsule.dims.y;
}

}  // namespace

vec3 QueryGeometry::ClosestPoint(const QueryShape& shape, vec3 point) {
    vec3 local = shape.ToLocal(point);
    // Starts as the point itself, so a point inside a sphere or capsule is kept as it is.
    vec3 q = local;
    switch (shape.kind) {
        case ColliderShape::Box:
            q = glm::clamp(local, -shape.dims, shape.dims);
            break;
        case ColliderShape::Sphere: {
            float d = glm::length(local);
            // Pulls an outside point back to the surface: with radius 2, (3, 0, 4) has length 5
            // and becomes (1.2, 0, 1.6). The test also rules out dividing by zero at the centre.
            if (d > shape.dims.x) q = local * (shape.dims.x / d);
            break;
        }
        case ColliderShape::Capsule: {
            int axis = int(shape.dims.z);
            vec3 onSegment(0);
            // The nearest point on the straight part comes first; the rest is the sphere case
            // around that point.
            onSegment[axis] = std::clamp(local[axis], -shape.dims.y, shape.dims.y);
            vec3 off = local - onSegment;
            float d = glm::length(off);
            if (d > shape.dims.x) q = onSegment + off * (shape.dims.x / d);
            break;
        }
    }
    return shape.ToWorld(q);
}

float QueryGeometry::Distance(const QueryShape& shape, vec3 point) {
    return glm::length(ClosestPoint(shape, point) - point);
}

// Solves t² + 2bt + cc = 0. From (-5, 0, 0) along +x against a unit sphere at the origin, b is -5,
// cc is 24 and disc is 1, so t is 4.
bool QueryGeometry::RaySphere(vec3 o, vec3 d, vec3 c, float r, float& t) {
    vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = Length2(m) - r * r;
    // The start is outside and the ray points away from the centre.
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    // From inside, the nearer root is negative and the hit is at 0.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

bool QueryGeometry::RayCapsule(vec3 o, vec3 d, vec3 a, vec3 b, float r, float& t) {
    vec3 axis = b - a;
    float len2 = Length2(axis);
    bool found = false;
    float best = 0;
    // When both ends coincide there is no cylinder, and the end spheres below decide alone.
    if (len2 > 0) {
        // Infinite cylinder part, kept when the hit lies between the caps.
        vec3 m = o - a;
        float md = glm::dot(m, axis), nd = glm::dot(d, axis), mn = glm::dot(m, d);
        // The quadratic is scaled by len2 to avoid normalising the axis. For a (0, 0, 0), b (0, 2,
        // 0), r 1 and a ray from (-5, 1, 0) along +x: qa 4, qb -20, qc 96, disc 16, entry (20 - 4)
        // / 4 = 4.
        float qa = len2 - nd * nd;
        float k = Length2(m) - r * r;
        float qb = len2 * mn - nd * md;
        float qc = len2 * k - md * md;
        // qa nears 0 for a ray along the axis, which from outside can enter only through an end
        // sphere.
        if (qa > 1e-12f) {
            float disc = qb * qb - qa * qc;
            float entry = disc >= 0 ? (-qb - std::sqrt(disc)) / qa : 0;
            // From outside the infinite cylinder (qc > 0) an entry behind the start means the ray leaves
            // it: both crossings lie behind.
            if (disc >= 0 && !(entry < 0 && qc > 0)) {
                float tc = std::max(0.0f, entry);
                // Position along the axis times its length: 0 at a, len2 at b.
                float s = md + tc * nd;
                if (s >= 0 && s <= len2) {
                    best = tc;
                    found = true;
                }
            }
        }
    }
    float ts;
    if (RaySphere(o, d, a, r, ts) && (!found || ts < best)) best = ts, found = true;
    if (RaySphere(o, d, b, r, ts) && (!found || ts < best)) best = ts, found = true;
    // Also written on a miss, as 0, so t means something only when true is returned.
    t = best;
    return found;
}

bool QueryGeometry::RayRoundedBox(vec3 o, vec3 d, vec3 h, float r, float& t) {
    // Starting at 0 makes a ray from inside the grown box enter at 0 and drops slabs that lie
    // behind it.
    float tmin = 0, tmax = kFar;
    for (int i = 0; i < 3; ++i) {
        float e = h[i] + r;
        // Parallel to this pair of faces, so the ray is between them for its whole length or not
        // at all.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -e || o[i] > e) return false;
        } else {
            float inv = 1 / d[i];
            float t1 = (-e - o[i]) * inv, t2 = (e - o[i]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    vec3 p = o + d * tmin;
    int outside = 0;
    for (int i = 0; i < 3; ++i) outside += std::fabs(p[i]) > h[i];
    // Counts the axes on which the entry point lies beyond the plain box. With h 1 and r 0.5, a
    // ray along x from (-5, 0, 0) enters at (-1.5, 0, 0): one axis, so t is 3.5. Two or more mean
    // a sharp corner of the grown box that the rounded solid does not fill.
    if (outside <= 1) {
        t = tmin;  // a face of the grown box
        return true;
    }
    // Edge or corner region: the swept sphere can only meet an edge (a capsule along it) first. Every
    // edge is tried, which also covers rays that pass the nearest edge and reach a neighbouring one.
    bool found = false;
    float best = 0;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int signs = 0; signs < 4; ++signs) {
            // Three axes with four sign pairs give the twelve edges. For axis 0, signs 1 is the
            // edge at +h.y, -h.z.
            vec3 a;
            a[u] = signs & 1 ? h[u] : -h[u];
            a[v] = signs & 2 ? h[v] : -h[v];
            a[axis] = -h[axis];
            vec3 b = a;
            b[axis] = h[axis];
            float te;
            if (RayCapsule(o, d, a, b, r, te) && (!found || te < best)) best = te, found = true;
        }
    }
    t = best;
    return found;
}

bool QueryGeometry::SweepSphere(const QueryShape& shape, vec3 origin, vec3 direction, float radius,
                                float maxDistance, float& distance) {
    constexpr float kTouch = 1e-5f;
    // Rounding grows with the length of the sweep, so the tolerance does too: 0.01 for a distance
    // of 1000.
    float slack = kTouch * std::max(1.0f, maxDistance);
    float startDistance = Distance(shape, origin);
    if (startDistance < radius - kTouch) return false;  // overlapping at the start: not a hit
    // Contact at the start counts whatever the direction, even when the sphere moves away.
    if (startDistance <= radius + kTouch) {
        distance = 0;
        return true;
    }
    vec3 lo = shape.ToLocal(origin);
    vec3 ld = shape.DirectionToLocal(direction);
    bool hit = false;
    float t = 0;
    switch (shape.kind) {
        case ColliderShape::Box:
            hit = RayRoundedBox(lo, ld, shape.dims, radius, t);
            break;
        case ColliderShape::Sphere:
            hit = RaySphere(lo, ld, vec3(0), shape.dims.x + radius, t);
            break;
        case ColliderShape::Capsule: {
            vec3 a, b;
            CapsuleSegment(shape, a, b);
            hit = RayCapsule(lo, ld, a, b, shape.dims.x + radius, t);
            break;
        }
    }
    // The slack saves a hit right at the end of the sweep from rounding, and the clamp below keeps
    // the reported distance within maxDistance.
    if (!hit || t > maxDistance + slack) return false;
    distance = std::min(t, maxDistance);
    return true;
}

bool QueryGeometry::BoxesOverlap(const QueryShape& a, const QueryShape& b) {
    const vec3& ha = a.dims;
    const vec3& hb = b.dims;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // For parallel edges both sides of the cross-axis test are close to 0; the small
            // addition keeps rounding from passing as a gap.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges: the cross axes degenerate
        }
    vec3 dw = b.center - a.center;
    float t[3] = {glm::dot(dw, a.axes[0]), glm::dot(dw, a.axes[1]), glm::dot(dw, a.axes[2])};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) >= ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2])
            return false;
    for (int j = 0; j < 3; ++j) {
        // The offset between centres is kept in a's axes, so r turns it onto b's axis j.
        float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) >= ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // A box has no extent along the cross product from its own edge i or j, so two terms
            // remain for each. The axis is not normalised, as both sides scale alike.
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) return false;
        }
    }
    return true;
}

float QueryGeometry::SegmentBoxDistance2(vec3 a, vec3 b, vec3 h) {
    auto at = [&](float t) {
        vec3 p = a + (b - a) * t;
        return Length2(p - glm::clamp(p, -h, h));
    };
    // The distance to a convex set is convex along the segment: a golden-section search finds its least.
    float lo = 0, hi = 1;
    constexpr float kGolden = 0.618033988749895f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Each round keeps 0.618 of the interval and reuses one inner sample, so about 34 rounds reach
    // 1e-7; the count is only a cap.
    for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kGolden * (hi - lo), f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kGolden * (hi - lo), f2 = at(x2);
        }
    }
    // The search nears the ends without sampling them, so they are tested directly.
    return std::min({at(0), at(1), at((lo + hi) * 0.5f)});
}

bool QueryGeometry::OverlapsSphere(const QueryShape& shape, vec3 center, float radius) {
    return Length2(ClosestPoint(shape, center) - center) < radius * radius;
}

bool QueryGeometry::OverlapsBox(const QueryShape& shape, const QueryShape& box) {
    switch (shape.kind) {
        case ColliderShape::Box:
            return BoxesOverlap(box, shape);
        case ColliderShape::Sphere:
            // The roles swap: the query box becomes the solid and the collider the sphere.
            return OverlapsSphere(box, shape.center, shape.dims.x);
        case ColliderShape::Capsule: {
            vec3 a, b;
            CapsuleSegment(shape, a, b);
            // Both ends go through world space into the box's space, where the capsule overlaps if
            // its segment comes closer than its radius.
            float d2 =
                SegmentBoxDistance2(box.ToLocal(shape.ToWorld(a)), box.ToLocal(shape.ToWorld(b)), box.dims);
            return d2 < shape.dims.x * shape.dims.x;
        }
    }
    return false;
}

}  // namespace platform
