// Everything that touches Bullet lives in this file: the world, the bodies' compound shapes, static
// colliders, cloth soft bodies and the queries.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace platform {

// --- native records --------------------------------------------------------------------------------------

namespace detail {

struct ColliderNative {
    Collider* collider = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> staticObject;  // set while no body owns the collider
    Rigidbody* owner = nullptr;
    vec3 dims{-1};  // the values the shape was built from (see ShapeDims)
    bool dimsDirty = true;
    long long serial = 0;  // order of arrival, which the world's collider list keeps
};

struct BodyNative {
    Rigidbody* body = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> colliders;              // compound child i is colliders[i]
    btTransform com = btTransform::getIdentity();  // body (centre of mass) frame in the node's frame
    btVector3 inertia{1, 1, 1};
    bool shapeDirty = true;
    bool inWorld = false;
    bool kinematicInWorld = false;  // mode the Bullet body is set up for
    bool written = false;           // writtenPosition/Rotation hold the pose last written to the node
    vec3 writtenPosition{0};
    quat writtenRotation = kQuatIdentity;
    float dampingStep = -1;  // step length the damping factors were computed for
    // What each child of a kinematic compound was last posed from: its node's world version (which moves
    // with the body's node too, an ancestor or the node itself) and its centre. Children whose inputs are
    // unchanged keep their transform.
    struct ChildInputs {
        unsigned nodeVersion = 0;
        vec3 center{0};
    };
    std::vector<ChildInputs> childInputs;
};

struct ClothNative {
    Cloth* cloth = nullptr;
    btSoftBody* soft = nullptr;  // owned by this record
    std::vector<vec3> rest;      // local rest positions, row by row from the top
    int pinnedCount = 0;         // the first row
};

}  // namespace detail

using detail::BodyNative;
using detail::ClothNative;
using detail::ColliderNative;

namespace {

enum ObjectKind { kStaticKind = 1, kBodyKind = 2, kClothKind = 3 };
constexpr int kColliderShapeTag = 0x4C4D4252;  // marks shapes whose user pointer is a Collider
constexpr float kMinDimension = 1e-4f;
constexpr float kMaxCastDistance = 1e7f;
constexpr float kPi = 3.14159265358979f;

btVector3 ToBt(vec3 v) {
    return {v.x, v.y, v.z};
}
vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(quat q) {
    return {q.x, q.y, q.z, q.w};
}
quat ToQuat(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}

btTransform NodeFrame(const Node& node) {
    return btTransform(ToBt(node.Rotation()), ToBt(node.Position()));
}

// World frame of a collider's shape: its centre carried by the node's full transform, the node's rotation.
btTransform ColliderFrame(const Collider& c) {
    const Node& node = c.GetNode();
    return btTransform(ToBt(node.Rotation()), ToBt(node.TransformPoint(c.Center())));
}

bool SameTransform(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

Collider* ShapeCollider(const btCollisionShape* shape) {
    if (!shape || shape->getUserIndex() != kColliderShapeTag) return nullptr;
    return static_cast<Collider*>(shape->getUserPointer());
}

// The values a collider's shape is built from, in world units: box half extents; sphere (radius, 0, 0);
// capsule (radius, half length of the straight part, axis).
vec3 ShapeDims(const Collider& c) {
    vec3 s = glm::abs(c.GetNode().LossyScale());
    switch (c.Shape()) {
        case ColliderShape::Box: {
            vec3 half = glm::abs(static_cast<const BoxCollider&>(c).size) * s * 0.5f;
            return glm::max(half, vec3(kMinDimension));
        }
        case ColliderShape::Sphere: {
            float r = std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max({s.x, s.y, s.z});
            return {std::max(r, kMinDimension), 0, 0};
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = std::clamp(cap.direction, 0, 2);
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(cap.radius) * across, kMinDimension);
            float length = std::fabs(cap.height) * s[axis];
            return {r, std::max(length * 0.5f - r, 0.0f), float(axis)};
        }
    }
    return vec3(kMinDimension);
}

std::unique_ptr<btCollisionShape> MakeShape(ColliderShape kind, vec3 dims) {
    std::unique_ptr<btCollisionShape> shape;
    switch (kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(dims));
            // The margin sits inside a box's extents; thin boxes need a thinner one.
            float minHalf = std::min({dims.x, dims.y, dims.z});
            box->setMargin(std::min(0.04f, minHalf * 0.5f));
            shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            shape = std::make_unique<btSphereShape>(dims.x);
            break;
        case ColliderShape::Capsule: {
            float r = dims.x, h = dims.y * 2;
            int axis = int(dims.z);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
    }
    return shape;
}

float ShapeVolume(ColliderShape kind, vec3 dims) {
    switch (kind) {
        case ColliderShape::Box:
            return 8 * dims.x * dims.y * dims.z;
        case ColliderShape::Sphere:
            return 4.0f / 3.0f * kPi * dims.x * dims.x * dims.x;
        case ColliderShape::Capsule:
            return kPi * dims.x * dims.x * (2 * dims.y) + 4.0f / 3.0f * kPi * dims.x * dims.x * dims.x;
    }
    return 0;
}

// Pair filters. Rigid pairs are filtered per child collider by the layers of the colliders' nodes;
// whole objects only by kind (two objects that cannot move never collide) and, for cloth, by layer.
int ObjectLayer(const btCollisionObject* o) {
    void* p = o->getUserPointer();
    switch (o->getUserIndex()) {
        case kStaticKind:
            return static_cast<Collider*>(p)->GetNode().Layer();
        case kBodyKind:
            return static_cast<Rigidbody*>(p)->GetNode().Layer();
        case kClothKind:
            return static_cast<Cloth*>(p)->GetNode().Layer();
        default:
            return -1;
    }
}

struct ObjectFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        if (a->getUserIndex() == kClothKind || b->getUserIndex() == kClothKind) {
            int la = ObjectLayer(a), lb = ObjectLayer(b);
            if (la >= 0 && lb >= 0 && !Physics::LayersCollide(la, lb)) return false;
        }
        return true;
    }
};

bool ChildPairCollides(const btCollisionShape* a, const btCollisionShape* b) {
    if (!Physics::AnyLayerPairIgnored()) return true;
    const Collider* ca = ShapeCollider(a);
    const Collider* cb = ShapeCollider(b);
    if (!ca || !cb) return true;
    return Physics::LayersCollide(ca->GetNode().Layer(), cb->GetNode().Layer());
}

bool InMask(const Collider& c, LayerMask mask) {
    return (mask >> c.GetNode().Layer()) & 1u;
}

// --- analytic geometry for casts and nearest points ---------------------------------------------------

struct Primitive {
    ColliderShape kind = ColliderShape::Box;
    btTransform frame;  // world
    btVector3 half;     // box: half extents; sphere: (r); capsule: (r, half segment, axis)
};

bool PrimitiveOf(const btCollisionShape* shape, const btTransform& frame, Primitive& out) {
    out.frame = frame;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            out.kind = ColliderShape::Box;
            out.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = ColliderShape::Sphere;
            out.half = btVector3(static_cast<const btSphereShape*>(shape)->getRadius(), 0, 0);
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* cap = static_cast<const btCapsuleShape*>(shape);
            out.kind = ColliderShape::Capsule;
            out.half = btVector3(cap->getRadius(), cap->getHalfHeight(), btScalar(cap->getUpAxis()));
            return true;
        }
        default:
            return false;
    }
}

// Closest point of a primitive's solid to `p` (p itself when inside), in world space.
btVector3 ClosestPoint(const Primitive& prim, const btVector3& p) {
    btVector3 local = prim.frame.invXform(p);
    btVector3 q;
    switch (prim.kind) {
        case ColliderShape::Box:
            q = btVector3(std::clamp(local.x(), -prim.half.x(), prim.half.x()),
                          std::clamp(local.y(), -prim.half.y(), prim.half.y()),
                          std::clamp(local.z(), -prim.half.z(), prim.half.z()));
            break;
        case ColliderShape::Sphere: {
            btScalar d = local.length();
            q = d <= prim.half.x() ? local : local * (prim.half.x() / d);
            break;
        }
        case ColliderShape::Capsule: {
            int axis = int(prim.half.z());
            btVector3 onSegment(0, 0, 0);
            onSegment[axis] = std::clamp(local[axis], -prim.half.y(), prim.half.y());
            btVector3 off = local - onSegment;
            btScalar d = off.length();
            q = d <= prim.half.x() ? local : onSegment + off * (prim.half.x() / d);
            break;
        }
    }
    return prim.frame(q);
}

// Ray o + d t (|d| = 1) against a sphere of radius r at c: smallest t >= 0, or false.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
    btVector3 m = o - c;
    btScalar b = m.dot(d);
    btScalar cc = m.length2() - r * r;
    if (cc > 0 && b > 0) return false;
    btScalar disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(btScalar(0), -b - std::sqrt(disc));
    return true;
}

// Ray against a capsule (segment a-b, radius r): smallest t >= 0, or false.
bool RayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b, btScalar r,
                btScalar& t) {
    btVector3 axis = b - a;
    btScalar len2 = axis.length2();
    bool found = false;
    btScalar best = 0;
    if (len2 > 0) {
        // Infinite cylinder part, kept when the hit lies between the caps.
        btVector3 m = o - a;
        btScalar md = m.dot(axis), nd = d.dot(axis), mn = m.dot(d);
        btScalar qa = len2 - nd * nd;
        btScalar k = m.length2() - r * r;
        btScalar qb = len2 * mn - nd * md;
        btScalar qc = len2 * k - md * md;
        if (qa > 1e-12f) {
            btScalar disc = qb * qb - qa * qc;
            if (disc >= 0) {
                btScalar tc = std::max(btScalar(0), (-qb - std::sqrt(disc)) / qa);
                btScalar s = md + tc * nd;
                if (s >= 0 && s <= len2) {
                    best = tc;
                    found = true;
                }
            }
        }
    }
    btScalar ts;
    if (RaySphere(o, d, a, r, ts) && (!found || ts < best)) best = ts, found = true;
    if (RaySphere(o, d, b, r, ts) && (!found || ts < best)) best = ts, found = true;
    t = best;
    return found;
}

// Ray (box-local) against the box of half extents h grown by radius r (rounded edges and corners).
bool RayRoundedBox(const btVector3& o, const btVector3& d, const btVector3& h, btScalar r, btScalar& t) {
    btScalar tmin = 0, tmax = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        btScalar e = h[i] + r;
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -e || o[i] > e) return false;
        } else {
            btScalar inv = 1 / d[i];
            btScalar t1 = (-e - o[i]) * inv, t2 = (e - o[i]) * inv;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    btVector3 p = o + d * tmin;
    int outside = 0;
    for (int i = 0; i < 3; ++i) outside += std::fabs(p[i]) > h[i];
    if (outside <= 1) {
        t = tmin;  // a face of the grown box
        return true;
    }
    // Edge or corner region: the swept sphere can only meet an edge (a capsule along it) first. Every
    // edge is tried, which also covers rays that pass the nearest edge and reach a neighbouring one.
    bool found = false;
    btScalar best = 0;
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int signs = 0; signs < 4; ++signs) {
            btVector3 a;
            a[u] = signs & 1 ? h[u] : -h[u];
            a[v] = signs & 2 ? h[v] : -h[v];
            a[axis] = -h[axis];
            btVector3 b = a;
            b[axis] = h[axis];
            btScalar te;
            if (RayCapsule(o, d, a, b, r, te) && (!found || te < best)) best = te, found = true;
        }
    }
    t = best;
    return found;
}

// Distance from a point to a primitive's solid (0 inside).
btScalar DistanceTo(const Primitive& prim, const btVector3& p) {
    return (ClosestPoint(prim, p) - p).length();
}

// Sweep of a sphere (radius r) from o along unit d over [0, maxT] against a primitive.
bool SweepSphere(const Primitive& prim, const btVector3& o, const btVector3& d, btScalar r, btScalar maxT,
                 btScalar& t) {
    constexpr btScalar kTouch = 1e-5f;
    btScalar slack = kTouch * std::max(btScalar(1), maxT);
    btScalar startDistance = DistanceTo(prim, o);
    if (startDistance < r - kTouch) return false;  // overlapping at the start: not a hit
    if (startDistance <= r + kTouch) {
        t = 0;
        return true;
    }
    btVector3 lo = prim.frame.invXform(o);
    btVector3 ld = prim.frame.getBasis().transpose() * d;
    bool hit = false;
    switch (prim.kind) {
        case ColliderShape::Box:
            hit = RayRoundedBox(lo, ld, prim.half, r, t);
            break;
        case ColliderShape::Sphere:
            hit = RaySphere(lo, ld, btVector3(0, 0, 0), prim.half.x() + r, t);
            break;
        case ColliderShape::Capsule: {
            int axis = int(prim.half.z());
            btVector3 a(0, 0, 0), b(0, 0, 0);
            a[axis] = -prim.half.y();
            b[axis] = prim.half.y();
            hit = RayCapsule(lo, ld, a, b, prim.half.x() + r, t);
            break;
        }
    }
    if (!hit || t > maxT + slack) return false;
    t = std::min(t, maxT);
    return true;
}

// Oriented boxes (centre frame, half extents) overlap, by separating axes; touching is not overlap.
bool BoxesOverlap(const btTransform& fa, const btVector3& ha, const btTransform& fb, const btVector3& hb) {
    const btMatrix3x3& ra = fa.getBasis();
    const btMatrix3x3& rb = fb.getBasis();
    btScalar r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;  // parallel edges: the cross axes degenerate
        }
    btVector3 dw = fb.getOrigin() - fa.getOrigin();
    btScalar t[3] = {dw.dot(ra.getColumn(0)), dw.dot(ra.getColumn(1)), dw.dot(ra.getColumn(2))};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) >= ha[i] + hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2])
            return false;
    for (int j = 0; j < 3; ++j) {
        btScalar proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(proj) >= ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j] + hb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            btScalar ra2 = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            btScalar rb2 = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra2 + rb2) return false;
        }
    }
    return true;
}

// Squared distance from segment a-b to the box of half extents h at the origin (all box-local).
btScalar SegmentBoxDistance2(const btVector3& a, const btVector3& b, const btVector3& h) {
    auto at = [&](btScalar t) {
        btVector3 p = a + (b - a) * t;
        btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                    std::clamp(p.z(), -h.z(), h.z()));
        return (p - q).length2();
    };
    // The distance to a convex set is convex along the segment: a golden-section search finds its least.
    btScalar lo = 0, hi = 1;
    constexpr btScalar kGolden = 0.618033988749895f;
    btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kGolden * (hi - lo), f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kGolden * (hi - lo), f2 = at(x2);
        }
    }
    return std::min({at(0), at(1), at((lo + hi) * 0.5f)});
}

// Overlap of a query volume (a sphere or an oriented box) with one primitive, exact and strict:
// touching is not a contact. No allocation (a Bullet contact test would allocate for compounds).
struct OverlapProbe {
    bool sphere = false;
    btVector3 centre{0, 0, 0};
    btScalar radius = 0;
    btTransform frame = btTransform::getIdentity();  // box queries
    btVector3 half{0, 0, 0};
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};

    bool Touches(const btCollisionShape* target, const btTransform& targetFrame) const {
        Primitive prim;
        if (!PrimitiveOf(target, targetFrame, prim)) return false;
        if (sphere) return (ClosestPoint(prim, centre) - centre).length2() < radius * radius;
        switch (prim.kind) {
            case ColliderShape::Box:
                return BoxesOverlap(frame, half, prim.frame, prim.half);
            case ColliderShape::Sphere: {
                Primitive self{ColliderShape::Box, frame, half};
                btVector3 c = prim.frame.getOrigin();
                return (ClosestPoint(self, c) - c).length2() < prim.half.x() * prim.half.x();
            }
            case ColliderShape::Capsule: {
                int axis = int(prim.half.z());
                btVector3 a(0, 0, 0), b(0, 0, 0);
                a[axis] = -prim.half.y();
                b[axis] = prim.half.y();
                btTransform toBox = frame.inverse() * prim.frame;
                return SegmentBoxDistance2(toBox(a), toBox(b), half) < prim.half.x() * prim.half.x();
            }
        }
        return false;
    }
};

}  // namespace

// --- the world ---------------------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    Scene& scene;
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSoftBodyWorldInfo& softInfo = world.getWorldInfo();  // set up by the world; gravity is ours
    ObjectFilter filter;
    btVector3 gravity{0, -9.81f, 0};

    std::vector<ColliderNative*> colliders;  // owned
    std::vector<ColliderNative*> statics;    // those with a static object, in the order of `colliders`
    long long nextSerial = 0;
    bool dimsChanged = false;          // some collider's dimsDirty was set since the last sync
    std::vector<BodyNative*> bodies;   // owned
    std::vector<ClothNative*> cloths;  // owned
    bool topologyDirty = false;
    long long steps = 0;

    explicit Impl(Scene& s) : scene(s) {
        world.setGravity(gravity);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        softInfo.m_gravity = gravity;
        // Child-level layer filtering of compound pairs. Shapes without a collider (other users of
        // Bullet in the process) always pass.
        gCompoundChildShapePairCallback = &ChildPairCollides;
        gCompoundCompoundChildShapePairCallback = &ChildPairCollides;
    }

    ~Impl() {
        for (ClothNative* c : cloths) {
            DestroyCloth(*c);
            c->cloth->native = nullptr;
            c->cloth->world = nullptr;
            delete c;
        }
        for (BodyNative* b : bodies) {
            RemoveFromWorld(*b);
            b->body->native = nullptr;
            b->body->world = nullptr;
            delete b;
        }
        for (ColliderNative* c : colliders) {
            if (c->staticObject) world.removeCollisionObject(c->staticObject.get());
            c->collider->native = nullptr;
            c->collider->world = nullptr;
            delete c;
        }
    }

    // Topology: which body owns which collider.
    Rigidbody* OwnerOf(const Collider& c) const {
        for (const Node* n = &c.GetNode(); n; n = n->Parent())
            for (int i = 0; i < n->ComponentCount(); ++i)
                if (auto* rb = dynamic_cast<Rigidbody*>(&n->ComponentAt(i)); rb && rb->native) return rb;
        return nullptr;
    }

    void RemoveFromWorld(BodyNative& b) {
        if (b.inWorld) world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
    }

    void MarkBodyDirty(BodyNative& b) {
        // Out of the world at once: its compound may point at shapes about to change.
        RemoveFromWorld(b);
        b.shapeDirty = true;
    }

    void AddStatic(ColliderNative& c) {
        EnsureShape(c);
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c.shape.get());
        object->setWorldTransform(ColliderFrame(*c.collider));
        object->setUserPointer(c.collider);
        object->setUserIndex(kStaticKind);
        world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        c.staticObject = std::move(object);
        auto at =
            std::lower_bound(statics.begin(), statics.end(), c.serial,
                             [](const ColliderNative* a, long long serial) { return a->serial < serial; });
        statics.insert(at, &c);
    }

    void RemoveStatic(ColliderNative& c) {
        if (!c.staticObject) return;
        world.removeCollisionObject(c.staticObject.get());
        c.staticObject.reset();
        std::erase(statics, &c);
    }

    void ResolveOwners() {
        if (!topologyDirty) return;
        topologyDirty = false;
        for (ColliderNative* c : colliders) {
            Rigidbody* owner = OwnerOf(*c->collider);
            if (owner == c->owner && (owner || c->staticObject)) continue;
            if (c->owner && c->owner->native) MarkBodyDirty(*c->owner->native);
            c->owner = owner;
            if (owner) {
                RemoveStatic(*c);
                MarkBodyDirty(*owner->native);
            } else {
                AddStatic(*c);
            }
        }
    }

    // Builds the collider's shape for its current values; true when it changed.
    bool EnsureShape(ColliderNative& c) {
        vec3 dims = ShapeDims(*c.collider);
        if (c.shape && dims == c.dims && !c.dimsDirty) return false;
        c.dimsDirty = false;
        if (c.shape && dims == c.dims) return false;
        c.dims = dims;
        c.shape = MakeShape(c.collider->Shape(), dims);
        c.shape->setUserPointer(c.collider);
        c.shape->setUserIndex(kColliderShapeTag);
        return true;
    }

    void RefreshStaticShape(ColliderNative& c) {
        if (!EnsureShape(c) || !c.staticObject) return;
        world.removeCollisionObject(c.staticObject.get());
        c.staticObject->setCollisionShape(c.shape.get());
        world.addCollisionObject(c.staticObject.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    }

    void ApplyBodySettings(BodyNative& b) {
        Rigidbody& rb = *b.body;
        btRigidBody& r = *b.rigid;
        bool kinematic = rb.isKinematic;
        if (kinematic) {
            r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            r.setMassProps(0, btVector3(0, 0, 0));
            r.setActivationState(DISABLE_DEACTIVATION);
        } else {
            r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            r.setMassProps(std::max(rb.mass, 1e-7f), b.inertia);
            if (r.getActivationState() == DISABLE_DEACTIVATION) r.forceActivationState(ACTIVE_TAG);
        }
        r.updateInertiaTensor();
        if (rb.useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(gravity);
        } else {
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(btVector3(0, 0, 0));
        }
        b.kinematicInWorld = kinematic;
        b.dampingStep = -1;
    }

    void AddToWorld(BodyNative& b) {
        if (b.inWorld) return;
        world.addRigidBody(b.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // addRigidBody resets gravity from the world unless told not to; settings win.
        ApplyBodySettings(b);
        b.inWorld = true;
    }

    // Rebuilds the compound from the colliders' current placement and recomputes the mass properties
    // about the real centre of mass. The body keeps its velocities; its frame moves to the new centre.
    void RebuildBody(BodyNative& b) {
        RemoveFromWorld(b);
        Node& node = b.body->GetNode();
        b.colliders.clear();
        std::vector<Collider*> found;
        node.GetComponentsInChildren<Collider>(found);
        for (Collider* c : found)
            if (c->native && c->native->owner == b.body) b.colliders.push_back(c);

        btTransform toNode = NodeFrame(node).inverse();
        btCompoundShape local(true, int(b.colliders.size()));
        std::vector<btScalar> masses;
        float totalVolume = 0;
        for (Collider* c : b.colliders) {
            EnsureShape(*c->native);
            local.addChildShape(toNode * ColliderFrame(*c), c->native->shape.get());
            float v = ShapeVolume(c->Shape(), c->native->dims);
            masses.push_back(v);
            totalVolume += v;
        }
        float mass = std::max(b.body->mass, 1e-7f);
        for (btScalar& m : masses)
            m = totalVolume > 0 ? mass * m / totalVolume : mass / btScalar(masses.size());

        btTransform principal = btTransform::getIdentity();
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // a body without colliders
        if (!b.colliders.empty()) {
            local.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            inertia.setMax(btVector3(1e-9f, 1e-9f, 1e-9f));
        }
        auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
        btTransform fromPrincipal = principal.inverse();
        for (int i = 0; i < int(b.colliders.size()); ++i)
            compound->addChildShape(fromPrincipal * local.getChildTransform(i), local.getChildShape(i));

        b.com = principal;
        b.inertia = inertia;
        b.childInputs.assign(b.colliders.size(), {});  // versions start at 1: the next pose sets every child
        btTransform pose = NodeFrame(node) * b.com;
        if (!b.rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            info.m_startWorldTransform = pose;
            b.rigid = std::make_unique<btRigidBody>(info);
            b.rigid->setUserPointer(b.body);
            b.rigid->setUserIndex(kBodyKind);
        } else {
            b.rigid->setCollisionShape(compound.get());
            b.rigid->setWorldTransform(pose);
        }
        b.rigid->setInterpolationWorldTransform(pose);
        b.compound = std::move(compound);
        b.shapeDirty = false;
        b.written = false;
        AddToWorld(b);
        b.rigid->activate(true);
    }

    // Kinematic bodies: children follow their bones, the body follows its node.
    // `forQuery`: bounds are refreshed at once (a step refreshes those of moving bodies itself).
    void FollowNode(BodyNative& b, bool forQuery) {
        Node& node = b.body->GetNode();
        btTransform frame = NodeFrame(node);
        btTransform toBody = (frame * b.com).inverse();
        // Rotations compose as quaternions: one matrix per child instead of a matrix product.
        btQuaternion toBodyRotation = toBody.getRotation();
        bool moved = false;
        for (int i = 0; i < int(b.colliders.size()); ++i) {
            const Collider& collider = *b.colliders[i];
            const Node& bone = collider.GetNode();
            BodyNative::ChildInputs& last = b.childInputs[i];
            unsigned version = bone.WorldVersion();
            if (version == last.nodeVersion && collider.Center() == last.center) continue;
            last.nodeVersion = version;
            last.center = collider.Center();
            btTransform child(toBodyRotation * ToBt(bone.Rotation()),
                              toBody(ToBt(bone.TransformPoint(collider.Center()))));
            if (!SameTransform(child, b.compound->getChildTransform(i))) {
                b.compound->updateChildTransform(i, child, false);
                moved = true;
            }
        }
        if (moved) b.compound->recalculateLocalAabb();
        btTransform pose = frame * b.com;
        if (moved || !SameTransform(pose, b.rigid->getWorldTransform())) {
            // A teleport, not a sweep: the body gets no velocity from the move, so putting a character
            // back at its start never launches what happens to touch it there; overlaps are pushed apart.
            b.rigid->setWorldTransform(pose);
            b.rigid->setInterpolationWorldTransform(pose);
            if (forQuery) world.updateSingleAabb(b.rigid.get());
        }
    }

    // Dynamic bodies: a node moved by someone else since the last write-back teleports the body.
    void TeleportIfMoved(BodyNative& b) {
        Node& node = b.body->GetNode();
        if (b.written && node.Position() == b.writtenPosition && node.Rotation() == b.writtenRotation) return;
        btTransform pose = NodeFrame(node) * b.com;
        if (b.written || !SameTransform(pose, b.rigid->getWorldTransform())) {
            b.rigid->setWorldTransform(pose);
            b.rigid->setInterpolationWorldTransform(pose);
            world.updateSingleAabb(b.rigid.get());
            b.rigid->activate(true);
        }
        b.written = true;
        b.writtenPosition = node.Position();
        b.writtenRotation = node.Rotation();
    }

    void Sync(bool forQuery) {
        ResolveOwners();
        if (dimsChanged) {
            dimsChanged = false;
            // Body shapes take their nodes' scale when built; edits through the setters or OnValidate
            // rebuild them (checking every child's scale every step costs too much).
            for (ColliderNative* c : colliders)
                if (c->owner && c->dimsDirty && c->owner->native) MarkBodyDirty(*c->owner->native);
        }
        // Only the static colliders are visited every step: bodies' colliders are posed with their body.
        for (ColliderNative* c : statics) {
            RefreshStaticShape(*c);
            btTransform frame = ColliderFrame(*c->collider);
            if (!SameTransform(frame, c->staticObject->getWorldTransform())) {
                c->staticObject->setWorldTransform(frame);
                world.updateSingleAabb(c->staticObject.get());
            }
        }
        for (BodyNative* b : bodies) {
            if (b->shapeDirty || !b->rigid) RebuildBody(*b);
            if (b->body->isKinematic)
                FollowNode(*b, forQuery);
            else
                TeleportIfMoved(*b);
        }
    }

    void UpdateDamping(BodyNative& b, float step) {
        if (b.dampingStep == step) return;
        b.dampingStep = step;
        // Bullet scales velocity by (1 - d)^step; the engine's drag divides it by (1 + drag * step).
        auto convert = [step](float drag) {
            if (drag <= 0) return btScalar(0);
            return btScalar(std::clamp(1.0 - std::pow(1.0 + double(drag) * step, -1.0 / step), 0.0, 1.0));
        };
        b.rigid->setDamping(convert(b.body->drag), convert(b.body->angularDrag));
    }

    void WriteBack() {
        for (BodyNative* b : bodies) {
            if (b->body->isKinematic || !b->inWorld || !b->rigid->isActive()) continue;
            btTransform nodePose = b->rigid->getWorldTransform() * b->com.inverse();
            Node& node = b->body->GetNode();
            node.SetPositionAndRotation(ToVec(nodePose.getOrigin()),
                                        glm::normalize(ToQuat(nodePose.getRotation())));
            b->written = true;
            b->writtenPosition = node.Position();
            b->writtenRotation = node.Rotation();
        }
    }

    // Every collider shape whose bounds meet [lo, hi], in the world's object order and, inside a
    // compound, child order: visit(shape, worldFrame). No allocation.
    template <class Visit>
    void ForEachShapeIn(const btVector3& lo, const btVector3& hi, Visit&& visit) const {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* object = objects[i];
            int kind = object->getUserIndex();
            if (kind != kStaticKind && kind != kBodyKind) continue;
            btVector3 objectMin, objectMax;
            object->getCollisionShape()->getAabb(object->getWorldTransform(), objectMin, objectMax);
            if (!TestAabbAgainstAabb2(objectMin, objectMax, lo, hi)) continue;
            if (kind == kStaticKind) {
                if (!visit(object->getCollisionShape(), object->getWorldTransform())) return;
                continue;
            }
            auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
            for (int k = 0; k < compound->getNumChildShapes(); ++k) {
                const btCollisionShape* child = compound->getChildShape(k);
                btTransform frame = object->getWorldTransform() * compound->getChildTransform(k);
                btVector3 childMin, childMax;
                child->getAabb(frame, childMin, childMax);
                if (TestAabbAgainstAabb2(childMin, childMax, lo, hi) && !visit(child, frame)) return;
            }
        }
    }

    int Overlap(const OverlapProbe& probe, std::span<Collider*> results, LayerMask mask) const {
        int count = 0;
        ForEachShapeIn(probe.aabbMin, probe.aabbMax,
                       [&](const btCollisionShape* shape, const btTransform& frame) {
                           Collider* c = ShapeCollider(shape);
                           if (c && InMask(*c, mask) && probe.Touches(shape, frame)) results[count++] = c;
                           return count < int(results.size());
                       });
        return count;
    }

    // Cloth.
    void CreateCloth(ClothNative& c) {
        Cloth& cloth = *c.cloth;
        Node& node = cloth.GetNode();
        int rx = std::max(cloth.resolutionX, 2), ry = std::max(cloth.resolutionY, 2);
        float w = std::max(std::fabs(cloth.size.x), kMinDimension),
              h = std::max(std::fabs(cloth.size.y), kMinDimension);
        c.rest.clear();
        for (int iy = 0; iy < ry; ++iy)
            for (int ix = 0; ix < rx; ++ix)
                c.rest.push_back(
                    vec3(-w * 0.5f + w * float(ix) / float(rx - 1), -h * float(iy) / float(ry - 1), 0));
        auto corner = [&](float x, float y) { return ToBt(node.TransformPoint(vec3(x, y, 0))); };
        c.soft = btSoftBodyHelpers::CreatePatch(softInfo, corner(-w * 0.5f, 0), corner(w * 0.5f, 0),
                                                corner(-w * 0.5f, -h), corner(w * 0.5f, -h), rx, ry, 0, true);
        // CreatePatch places the nodes by interpolation; put them exactly on the rest shape.
        for (int i = 0; i < c.soft->m_nodes.size(); ++i) {
            btVector3 p = ToBt(node.TransformPoint(c.rest[i]));
            c.soft->m_nodes[i].m_x = c.soft->m_nodes[i].m_q = p;
            c.soft->m_nodes[i].m_v = btVector3(0, 0, 0);
        }
        btSoftBody::Material* material = c.soft->m_materials[0];
        material->m_kLST = std::clamp(cloth.stretchStiffness, 0.0f, 1.0f);
        material->m_kAST = std::clamp(cloth.bendStiffness, 0.0f, 1.0f);
        c.soft->generateBendingConstraints(2, material);
        c.soft->m_cfg.kDP = std::clamp(cloth.damping, 0.0f, 1.0f);
        c.soft->m_cfg.piterations = 4;
        c.soft->m_cfg.collisions = btSoftBody::fCollision::SDF_RS;
        c.soft->setTotalMass(std::max(cloth.mass, 1e-4f), false);
        c.pinnedCount = rx;
        for (int i = 0; i < c.pinnedCount; ++i) c.soft->setMass(i, 0);
        c.soft->setUserPointer(&cloth);
        c.soft->setUserIndex(kClothKind);
        world.addSoftBody(c.soft, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    void DestroyCloth(ClothNative& c) {
        if (!c.soft) return;
        world.removeSoftBody(c.soft);
        delete c.soft;
        c.soft = nullptr;
    }

    // Pinned particles carry the velocity that takes them to their node's pose over the step, so the
    // cloth feels the pull; after the step they are put exactly there.
    void PinCloths(float step) {
        for (ClothNative* c : cloths) {
            Node& node = c->cloth->GetNode();
            for (int i = 0; i < c->pinnedCount; ++i) {
                btSoftBody::Node& n = c->soft->m_nodes[i];
                n.m_v = (ToBt(node.TransformPoint(c->rest[i])) - n.m_x) / step;
            }
            if (!c->cloth->useGravity) c->soft->addVelocity(-gravity * step);
        }
    }

    void SnapPinned() {
        for (ClothNative* c : cloths) {
            Node& node = c->cloth->GetNode();
            for (int i = 0; i < c->pinnedCount; ++i) {
                btSoftBody::Node& n = c->soft->m_nodes[i];
                n.m_x = ToBt(node.TransformPoint(c->rest[i]));
                n.m_v = btVector3(0, 0, 0);
            }
        }
    }
};

// --- PhysicsWorld ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) {
    PhysicsAllocator::Install();  // before the world's first allocation
    impl = std::make_unique<Impl>(scene);
}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return scene.AddSystem(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.GetSystem<PhysicsWorld>();
}

vec3 PhysicsWorld::Gravity() const {
    return ToVec(impl->gravity);
}

void PhysicsWorld::SetGravity(vec3 value) {
    impl->gravity = ToBt(value);
    impl->world.setGravity(impl->gravity);
    impl->softInfo.m_gravity = impl->gravity;
    for (BodyNative* b : impl->bodies)
        if (b->rigid && b->body->useGravity) b->rigid->setGravity(impl->gravity);
}

void PhysicsWorld::FixedStep(float seconds) {
    if (!(seconds > 0)) return;
    impl->Sync(false);
    for (BodyNative* b : impl->bodies)
        if (!b->body->isKinematic) impl->UpdateDamping(*b, seconds);
    impl->PinCloths(seconds);
    // No sub-steps and no interpolation: one step of exactly the engine's fixed step.
    impl->world.stepSimulation(seconds, 0, seconds);
    impl->SnapPinned();
    impl->WriteBack();
    ++impl->steps;
}

void PhysicsWorld::ParentChanged(Node&) {
    // A move can hand colliders anywhere below the node to another body, or to none.
    impl->topologyDirty = true;
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync(true);
}

int PhysicsWorld::ObjectCount() const {
    return impl->world.getNumCollisionObjects();
}
long long PhysicsWorld::StepCount() const {
    return impl->steps;
}

// --- queries -----------------------------------------------------------------------------------------------

int PhysicsWorld::OverlapBox(vec3 center, vec3 halfExtents, quat orientation, std::span<Collider*> results,
                             LayerMask mask) {
    if (mask == 0 || results.empty()) return 0;
    impl->Sync(true);
    vec3 half = glm::max(glm::abs(halfExtents), vec3(kMinDimension));
    OverlapProbe probe;
    probe.half = ToBt(half);
    probe.frame = btTransform(ToBt(glm::normalize(orientation)), ToBt(center));
    btBoxShape box(probe.half);
    box.setMargin(0);
    box.getAabb(probe.frame, probe.aabbMin, probe.aabbMax);
    return impl->Overlap(probe, results, mask);
}

int PhysicsWorld::OverlapSphere(vec3 center, float radius, std::span<Collider*> results, LayerMask mask) {
    if (mask == 0 || results.empty() || !(radius > 0)) return 0;
    impl->Sync(true);
    OverlapProbe probe;
    probe.sphere = true;
    probe.centre = ToBt(center);
    probe.radius = radius;
    probe.aabbMin = probe.centre - btVector3(radius, radius, radius);
    probe.aabbMax = probe.centre + btVector3(radius, radius, radius);
    return impl->Overlap(probe, results, mask);
}

bool PhysicsWorld::SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit, float maxDistance,
                              LayerMask mask) {
    hit = RaycastHit{};
    vec3 dir = Normalize(direction);
    if (mask == 0 || dir == vec3(0) || !(radius >= 0) || !(maxDistance >= 0)) return false;
    // An endless cast reaches far but stays finite, so its bounds hold no infinities.
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    impl->Sync(true);
    btVector3 o = ToBt(origin), d = ToBt(dir);
    btScalar r = radius;
    // Swept bounds of the cast, against each object's bounds, before the exact tests.
    btVector3 end = o + d * maxDistance;
    btVector3 sweepMin = o, sweepMax = o;
    sweepMin.setMin(end);
    sweepMax.setMax(end);
    sweepMin -= btVector3(r, r, r);
    sweepMax += btVector3(r, r, r);

    bool found = false;
    btScalar best = maxDistance;
    Collider* bestCollider = nullptr;
    Primitive bestPrim{};
    auto test = [&](const btCollisionShape* shape, const btTransform& frame) {
        Collider* c = ShapeCollider(shape);
        if (!c || !InMask(*c, mask)) return;
        Primitive prim;
        if (!PrimitiveOf(shape, frame, prim)) return;
        btScalar t;
        if (!SweepSphere(prim, o, d, r, maxDistance, t)) return;
        if (found && t >= best) return;
        found = true;
        best = t;
        bestCollider = c;
        bestPrim = prim;
    };
    impl->ForEachShapeIn(sweepMin, sweepMax, [&](const btCollisionShape* shape, const btTransform& frame) {
        test(shape, frame);
        return true;
    });
    if (!found) return false;
    btVector3 centre = o + d * best;
    btVector3 point = ClosestPoint(bestPrim, centre);
    btVector3 normal = centre - point;
    if (normal.length2() > 1e-12f)
        normal.normalize();
    else
        normal = -d;
    hit.point = ToVec(point);
    hit.normal = ToVec(normal);
    hit.distance = best;
    hit.collider = bestCollider;
    return true;
}

// --- component hooks ------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.native) return;
    auto* c = new ColliderNative();
    c->collider = &collider;
    c->serial = impl->nextSerial++;
    collider.native = c;
    collider.world = this;
    impl->colliders.push_back(c);
    impl->dimsChanged = true;
    impl->topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderNative* c = collider.native;
    if (!c) return;
    if (c->owner && c->owner->native) impl->MarkBodyDirty(*c->owner->native);
    impl->RemoveStatic(*c);
    std::erase(impl->colliders, c);
    collider.native = nullptr;
    delete c;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider.native) return;
    collider.native->dimsDirty = true;
    impl->dimsChanged = true;
}

Rigidbody* PhysicsWorld::ColliderOwner(const Collider& collider) {
    impl->ResolveOwners();
    return collider.native ? collider.native->owner : nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.native) return;
    auto* b = new BodyNative();
    b->body = &body;
    body.native = b;
    body.world = this;
    impl->bodies.push_back(b);
    impl->topologyDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    BodyNative* b = body.native;
    if (!b) return;
    impl->RemoveFromWorld(*b);
    for (ColliderNative* c : impl->colliders)
        if (c->owner == &body) c->owner = nullptr;  // left without a static object: resolved next sync
    std::erase(impl->bodies, b);
    body.native = nullptr;
    delete b;
    impl->topologyDirty = true;
}

void PhysicsWorld::BodyModeChanged(Rigidbody& body) {
    BodyNative* b = body.native;
    if (!b) return;
    // At once, so that forces added right after a switch to dynamic act on the dynamic body.
    impl->ResolveOwners();
    if (b->shapeDirty || !b->rigid || !body.isKinematic) impl->RebuildBody(*b);  // fresh centre of mass
    btRigidBody& r = *b->rigid;
    impl->RemoveFromWorld(*b);
    btTransform pose = NodeFrame(body.GetNode()) * b->com;
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    r.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    r.clearForces();
    impl->AddToWorld(*b);  // re-added so the broadphase pairs follow the new mode
    b->written = false;
    if (!body.isKinematic) {
        r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    BodyNative* b = body.native;
    if (!b) return;
    if (b->body->isKinematic != b->kinematicInWorld) return BodyModeChanged(body);
    // Mass changes move the share of each collider: rebuild; the rest is settings.
    b->shapeDirty = true;
    if (b->rigid) impl->ApplyBodySettings(*b);
}

void PhysicsWorld::AddCloth(Cloth& cloth) {
    if (cloth.native) return;
    auto* c = new ClothNative();
    c->cloth = &cloth;
    cloth.native = c;
    cloth.world = this;
    impl->cloths.push_back(c);
    impl->CreateCloth(*c);
}

void PhysicsWorld::RemoveCloth(Cloth& cloth) {
    ClothNative* c = cloth.native;
    if (!c) return;
    impl->DestroyCloth(*c);
    std::erase(impl->cloths, c);
    cloth.native = nullptr;
    delete c;
}

// --- body operations --------------------------------------------------------------------------------------

vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body) const {
    if (!body.native || !body.native->rigid) return vec3(0);
    return ToVec(body.native->rigid->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, vec3 value) {
    if (body.isKinematic || !body.native) return;
    impl->ResolveOwners();
    if (!body.native->rigid || body.native->shapeDirty) impl->RebuildBody(*body.native);
    body.native->rigid->setLinearVelocity(ToBt(value));
    body.native->rigid->activate(true);
}

vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& body) const {
    if (!body.native || !body.native->rigid) return vec3(0);
    return ToVec(body.native->rigid->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& body, vec3 radiansPerSecond) {
    if (body.isKinematic || !body.native) return;
    impl->ResolveOwners();
    if (!body.native->rigid || body.native->shapeDirty) impl->RebuildBody(*body.native);
    body.native->rigid->setAngularVelocity(ToBt(radiansPerSecond));
    body.native->rigid->activate(true);
}

vec3 PhysicsWorld::BodyCenterOfMass(const Rigidbody& body) {
    if (!body.native) return body.GetNode().Position();
    impl->ResolveOwners();
    if (!body.native->rigid || body.native->shapeDirty) impl->RebuildBody(*body.native);
    return ToVec((NodeFrame(body.GetNode()) * body.native->com).getOrigin());
}

void PhysicsWorld::AddBodyForce(Rigidbody& body, vec3 force, const vec3* worldPoint, ForceMode mode) {
    if (body.isKinematic || !body.native) return;
    impl->ResolveOwners();
    BodyNative& b = *body.native;
    if (!b.rigid || b.shapeDirty) impl->RebuildBody(b);
    btRigidBody& r = *b.rigid;
    btVector3 f = ToBt(force);
    btScalar mass = std::max(body.mass, 1e-7f);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (worldPoint) {
        btVector3 rel = ToBt(*worldPoint) - r.getCenterOfMassPosition();
        instant ? r.applyImpulse(f, rel) : r.applyForce(f, rel);
    } else {
        instant ? r.applyCentralImpulse(f) : r.applyCentralForce(f);
    }
    r.activate(true);
}

bool PhysicsWorld::ClosestPointOnBody(Rigidbody& body, vec3 point, vec3& closest) {
    if (!body.native) return false;
    impl->ResolveOwners();
    BodyNative& b = *body.native;
    if (!b.rigid || b.shapeDirty) impl->RebuildBody(b);
    if (b.body->isKinematic) impl->FollowNode(b, true);
    btVector3 p = ToBt(point);
    bool found = false;
    btScalar best = 0;
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        Primitive prim;
        if (!PrimitiveOf(b.compound->getChildShape(i),
                         b.rigid->getWorldTransform() * b.compound->getChildTransform(i), prim))
            continue;
        btVector3 q = ClosestPoint(prim, p);
        btScalar d = (q - p).length2();
        if (!found || d < best) {
            found = true;
            best = d;
            closest = ToVec(q);
        }
    }
    return found;
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    if (!body.native || !body.native->rigid || body.isKinematic) return false;
    return !body.native->rigid->isActive();
}

void PhysicsWorld::WakeBody(Rigidbody& body) {
    if (body.native && body.native->rigid) body.native->rigid->activate(true);
}

void PhysicsWorld::ColliderBounds(const Collider& collider, vec3& min, vec3& max) const {
    min = max = vec3(0);
    const ColliderNative* c = collider.native;
    if (!c || !c->shape) return;
    btVector3 lo, hi;
    btTransform frame = ColliderFrame(collider);
    if (c->owner && c->owner->native && c->owner->native->rigid && !c->owner->native->shapeDirty) {
        const BodyNative& b = *c->owner->native;
        auto it = std::find(b.colliders.begin(), b.colliders.end(), &collider);
        if (it != b.colliders.end())
            frame =
                b.rigid->getWorldTransform() * b.compound->getChildTransform(int(it - b.colliders.begin()));
    }
    c->shape->getAabb(frame, lo, hi);
    min = ToVec(lo);
    max = ToVec(hi);
}

// --- cloth data
// ----------------------------------------------------------------------------------------------

int PhysicsWorld::ClothVertexCount(const Cloth& cloth) const {
    return cloth.native && cloth.native->soft ? cloth.native->soft->m_nodes.size() : 0;
}

vec3 PhysicsWorld::ClothVertex(const Cloth& cloth, int index) const {
    if (index < 0 || index >= ClothVertexCount(cloth)) return vec3(0);
    return ToVec(cloth.native->soft->m_nodes[index].m_x);
}

vec3 PhysicsWorld::ClothRestVertex(const Cloth& cloth, int index) const {
    if (!cloth.native || index < 0 || index >= int(cloth.native->rest.size())) return vec3(0);
    return cloth.native->rest[index];
}

}  // namespace platform
