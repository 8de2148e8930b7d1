// Cost of a physics step of a stage-like scene (a floor, two characters of 15 colliders each, three
// props) through the engine's physics layer, beside the same shapes stepped in a bare Bullet world set up
// as the layer sets up its own (see BareScene), in the same run. 500 steps of posing (kinematic characters
// whose limbs move every step), then 500 of play (dynamic characters falling on the floor and the props).
// Prints µs per step for both, their ratio (goal <= 1.05) and heap allocations per step (goal 0), as
// medians of rounds that run both sides moments apart, the side that goes first alternating. Both worlds
// allocate through the engine's physics pool (PhysicsAllocator, installed first thing), whose chunks come
// from the counted global operator new. The first 25 steps of each phase set up pairs and contacts: they
// are stepped but neither timed nor counted. While posing, both sides set the child transforms of the 12
// limbs of 15 that move. Also: the cost and allocations of the two queries run every frame (detector,
// floor test, with the game's layer masks) and how many bodies each brings up first; what making a world
// costs (time and bytes; goal <= 1 ms, <= 1 MB); and how queries and a step grow with the number of static
// colliders (goal: queries <= 2 µs at 1,000 and flat, a step with 10,000 idle statics <= 0.2 ms).
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/app/Engine.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

constexpr int kPoseSteps = 500;
constexpr int kPlaySteps = 500;
constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 25;
// The game's layers: the floor is on Ground, the target-pose preview character on Preview; the contact
// detector looks at every layer but UI, Ground and Preview.
constexpr int kGroundLayer = 8;
constexpr int kPreviewLayer = 9;
constexpr LayerMask kDetectorMask =
    ~((LayerMask(1) << 5) | (LayerMask(1) << kGroundLayer) | (LayerMask(1) << kPreviewLayer));

enum class Kind { Box, Sphere, Capsule };
struct Part {
    Kind kind;
    vec3 position;  // local to the character root
    vec3 dims;      // box: size; sphere: (radius); capsule: (radius, height)
    bool moves;     // a limb the posing moves
};

// A rough humanoid: torso, hips, head, upper and lower arms and legs, hands, feet.
const std::vector<Part> kCharacter = {
    {Kind::Box, {0, 1.2f, 0}, {0.5f, 0.6f, 0.3f}, false},
    {Kind::Box, {0, 0.85f, 0}, {0.45f, 0.2f, 0.3f}, false},
    {Kind::Sphere, {0, 1.7f, 0}, {0.2f, 0, 0}, false},
    {Kind::Capsule, {-0.4f, 1.3f, 0}, {0.07f, 0.35f, 0}, true},
    {Kind::Capsule, {-0.4f, 1.0f, 0}, {0.06f, 0.3f, 0}, true},
    {Kind::Sphere, {-0.4f, 0.8f, 0}, {0.06f, 0, 0}, true},
    {Kind::Capsule, {0.4f, 1.3f, 0}, {0.07f, 0.35f, 0}, true},
    {Kind::Capsule, {0.4f, 1.0f, 0}, {0.06f, 0.3f, 0}, true},
    {Kind::Sphere, {0.4f, 0.8f, 0}, {0.06f, 0, 0}, true},
    {Kind::Capsule, {-0.15f, 0.6f, 0}, {0.09f, 0.4f, 0}, true},
    {Kind::Capsule, {-0.15f, 0.3f, 0}, {0.08f, 0.4f, 0}, true},
    {Kind::Box, {-0.15f, 0.05f, 0.05f}, {0.12f, 0.08f, 0.25f}, true},
    {Kind::Capsule, {0.15f, 0.6f, 0}, {0.09f, 0.4f, 0}, true},
    {Kind::Capsule, {0.15f, 0.3f, 0}, {0.08f, 0.4f, 0}, true},
    {Kind::Box, {0.15f, 0.05f, 0.05f}, {0.12f, 0.08f, 0.25f}, true},
};
const vec3 kCharacterRoots[2] = {{-1.2f, 0.3f, 0}, {1.2f, 0.3f, 0}};
struct Prop {
    Kind kind;
    vec3 position;
    vec3 dims;
};
const Prop kProps[3] = {{Kind::Box, {-3, 0.5f, 0}, {0.6f, 0.6f, 0.6f}},
                        {Kind::Sphere, {3, 0.8f, 0}, {0.3f, 0, 0}},
                        {Kind::Capsule, {0, 2.5f, 0.2f}, {0.2f, 1.0f, 0}}};

// The posing motion of limb `i` at step `s`: a small sway of its local position.
vec3 LimbOffset(int s, int i) {
    float t = float(s) * kStep;
    return {0.05f * std::sin(3 * t + float(i)), 0.05f * std::cos(2 * t + float(i)), 0};
}

// --- through the engine ----------------------------------------------------------------------------------

struct LayerScene {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Stage");
    Rigidbody* characters[2] = {};
    std::vector<Node*> limbs[2];

    static void AddCollider(Node& node, Kind kind, vec3 dims) {
        switch (kind) {
            case Kind::Box:
                node.AddComponent<BoxCollider>().size = dims;
                break;
            case Kind::Sphere:
                node.AddComponent<SphereCollider>().radius = dims.x;
                break;
            case Kind::Capsule: {
                auto& c = node.AddComponent<CapsuleCollider>();
                c.radius = dims.x;
                c.height = dims.y;
                break;
            }
        }
    }

    LayerScene() {
        Node& floor = scene.CreateNode("Floor");
        floor.SetLayer(kGroundLayer);
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 4};
        for (int c = 0; c < 2; ++c) {
            Node& root = scene.CreateNode("Character");
            if (c == 1) root.SetLayer(kPreviewLayer);
            root.SetPosition(kCharacterRoots[c]);
            auto& body = root.AddComponent<Rigidbody>();
            body.SetKinematic(true);
            characters[c] = &body;
            for (const Part& part : kCharacter) {
                Node& bone = scene.CreateNode("Bone", &root);
                bone.SetLayer(root.Layer());
                bone.SetLocalPosition(part.position);
                AddCollider(bone, part.kind, part.dims);
                limbs[c].push_back(&bone);
            }
        }
        for (const Prop& prop : kProps) {
            Node& node = scene.CreateNode("Prop");
            node.SetPosition(prop.position);
            AddCollider(node, prop.kind, prop.dims);
            node.AddComponent<Rigidbody>();
        }
    }

    void StepAt(int s) {
        if (s < kPoseSteps) {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < int(kCharacter.size()); ++i)
                    if (kCharacter[i].moves)
                        limbs[c][i]->SetLocalPosition(kCharacter[i].position + LimbOffset(s, i));
        } else if (s == kPoseSteps) {
            for (Rigidbody* body : characters) body->SetKinematic(false);
        }
        engine.Step(kStep);
    }
};

// --- bare Bullet -------------------------------------------------------------------------------------------

btVector3 Bt(vec3 v) {
    return {v.x, v.y, v.z};
}

btCollisionShape* MakeShape(Kind kind, vec3 dims) {
    switch (kind) {
        case Kind::Box: {
            // The same margin rule as the engine's boxes, so both worlds hold the same shapes.
            auto* box = new btBoxShape(Bt(dims * 0.5f));
            box->setMargin(std::min(0.04f, std::min({dims.x, dims.y, dims.z}) * 0.25f));
            return box;
        }
        case Kind::Sphere:
            return new btSphereShape(dims.x);
        case Kind::Capsule:
            return new btCapsuleShape(dims.x, std::max(dims.y - 2 * dims.x, 0.0f));
    }
    return nullptr;
}

float Volume(Kind kind, vec3 d) {
    constexpr float pi = 3.14159265f;
    switch (kind) {
        case Kind::Box:
            return d.x * d.y * d.z;
        case Kind::Sphere:
            return 4.0f / 3 * pi * d.x * d.x * d.x;
        case Kind::Capsule:
            return pi * d.x * d.x * std::max(d.y - 2 * d.x, 0.0f) + 4.0f / 3 * pi * d.x * d.x * d.x;
    }
    return 0;
}

// The damping the layer gives a body of default settings (no linear drag, angular drag 0.05 per second,
// velocity divided by 1 + drag * step), in Bullet's form (velocity scaled by (1 - d)^step).
const btScalar kAngularDamping = btScalar(1.0 - std::pow(1.0 + 0.05 * double(kStep), -1.0 / double(kStep)));

struct BareBody {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<btCollisionShape*> shapes;
    std::vector<btScalar> masses;
    btTransform com;
    btTransform root;
};

// The pools the layer reserves for a stage (its world's manifold and algorithm pools).
btDefaultCollisionConstructionInfo LayerPoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

// The layer's pair filter: two objects that cannot move never make a pair (no group or mask tests).
struct BarePairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        return !(a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject());
    }
};

// A bare world set up as the layer sets up its own, so that the ratio shows the layer's cost alone: the
// same world kind, collision configuration and pools, pair filter, bounds updates of active objects only,
// the floor in the broadphase but out of the world's object list, and bodies with the same flags,
// gravity and damping. A caller of Bullet who wanted what the layer gives would write this.
struct BareScene {
    BarePairFilter filter;
    btSoftBodyRigidBodyCollisionConfiguration config{LayerPoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btBoxShape> floorShape;
    std::unique_ptr<btCollisionObject> floor;
    BareBody characters[2];
    BareBody props[3];

    // Compound about the principal frame of the children given in root-local frames.
    static void Build(BareBody& b, const std::vector<btTransform>& locals, float mass) {
        btCompoundShape local;
        for (std::size_t i = 0; i < b.shapes.size(); ++i) local.addChildShape(locals[i], b.shapes[i]);
        btVector3 inertia;
        local.calculatePrincipalAxisTransform(b.masses.data(), b.com, inertia);
        auto compound = std::make_unique<btCompoundShape>(true, int(b.shapes.size()));
        for (std::size_t i = 0; i < b.shapes.size(); ++i)
            compound->addChildShape(b.com.inverse() * locals[i], b.shapes[i]);
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
            info.m_startWorldTransform = b.root * b.com;
            b.body = std::make_unique<btRigidBody>(info);
        } else {
            b.body->setCollisionShape(compound.get());
            b.body->setMassProps(mass, inertia);
            b.body->setWorldTransform(b.root * b.com);
        }
        b.compound = std::move(compound);
        b.body->setDamping(0, kAngularDamping);
        b.body->setFlags(b.body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }

    void Add(BareBody& b) {
        world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.body->setGravity(world.getGravity());
    }

    BareScene() {
        world.setGravity({0, -9.81f, 0});
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        floorShape = std::make_unique<btBoxShape>(btVector3(10, 0.5f, 2));
        floor = std::make_unique<btCollisionObject>();
        floor->setCollisionShape(floorShape.get());
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        floor->forceActivationState(ISLAND_SLEEPING);
        btVector3 lo, hi,
            threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        floorShape->getAabb(floor->getWorldTransform(), lo, hi);
        floor->setBroadphaseHandle(broadphase.createProxy(
            lo - threshold, hi + threshold, floorShape->getShapeType(), floor.get(),
            btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, &dispatcher));
        for (int c = 0; c < 2; ++c) {
            BareBody& b = characters[c];
            b.root = btTransform(btQuaternion::getIdentity(), Bt(kCharacterRoots[c]));
            float total = 0;
            for (const Part& p : kCharacter) total += Volume(p.kind, p.dims);
            std::vector<btTransform> locals;
            for (const Part& p : kCharacter) {
                b.shapes.push_back(MakeShape(p.kind, p.dims));
                b.masses.push_back(Volume(p.kind, p.dims) / total);
                locals.emplace_back(btQuaternion::getIdentity(), Bt(p.position));
            }
            Build(b, locals, 1);
            b.body->setMassProps(0, btVector3(0, 0, 0));
            b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.body->setActivationState(DISABLE_DEACTIVATION);
            Add(b);
        }
        for (int i = 0; i < 3; ++i) {
            BareBody& b = props[i];
            b.root = btTransform(btQuaternion::getIdentity(), Bt(kProps[i].position));
            b.shapes.push_back(MakeShape(kProps[i].kind, kProps[i].dims));
            b.masses.push_back(1);
            Build(b, {btTransform::getIdentity()}, 1);
            Add(b);
        }
    }

    ~BareScene() {
        for (BareBody* b : {&characters[0], &characters[1], &props[0], &props[1], &props[2]}) {
            world.removeRigidBody(b->body.get());
            for (btCollisionShape* s : b->shapes) delete s;
        }
        btBroadphaseProxy* proxy = floor->getBroadphaseHandle();
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
        broadphase.destroyProxy(proxy, &dispatcher);
    }

    std::vector<btTransform> Locals(int s) const {
        std::vector<btTransform> locals;
        for (int i = 0; i < int(kCharacter.size()); ++i) {
            vec3 p = kCharacter[i].position + (kCharacter[i].moves ? LimbOffset(s, i) : vec3(0));
            locals.emplace_back(btQuaternion::getIdentity(), Bt(p));
        }
        return locals;
    }

    void StepAt(int s) {
        if (s < kPoseSteps) {
            // Only the limbs that move are set, as the layer sets only the children whose bones moved.
            for (BareBody& b : characters) {
                btTransform toBody = b.com.inverse();
                for (int i = 0; i < int(kCharacter.size()); ++i) {
                    if (!kCharacter[i].moves) continue;
                    vec3 p = kCharacter[i].position + LimbOffset(s, i);
                    b.compound->updateChildTransform(
                        i, toBody * btTransform(btQuaternion::getIdentity(), Bt(p)), false);
                }
                b.compound->recalculateLocalAabb();
                b.body->setWorldTransform(b.root * b.com);
                b.body->setInterpolationWorldTransform(b.root * b.com);
            }
        } else if (s == kPoseSteps) {
            for (BareBody& b : characters) {
                world.removeRigidBody(b.body.get());
                Build(b, Locals(s - 1), 1);
                b.body->setCollisionFlags(b.body->getCollisionFlags() &
                                          ~btCollisionObject::CF_KINEMATIC_OBJECT);
                b.body->forceActivationState(ACTIVE_TAG);
                b.body->setLinearVelocity({0, 0, 0});
                b.body->setAngularVelocity({0, 0, 0});
                Add(b);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
    }
};

struct Figures {
    double usPerStep[2] = {};  // pose phase, play phase
    double allocsPerStep[2] = {};
};

template <class StepFn>
void Measure(StepFn&& step, Figures& out) {
    using Clock = std::chrono::steady_clock;
    for (int phase = 0; phase < 2; ++phase) {
        int first = phase == 0 ? 0 : kPoseSteps;
        int count = phase == 0 ? kPoseSteps : kPlaySteps;
        // The first steps of a phase set up pairs and contacts; they are stepped but not counted.
        constexpr int warm = kWarmSteps;
        for (int s = first; s < first + warm; ++s) step(s);
        long long before = bench::AllocationCount();
        auto start = Clock::now();
        for (int s = first + warm; s < first + count; ++s) step(s);
        auto end = Clock::now();
        int measured = count - warm;
        out.usPerStep[phase] = std::chrono::duration<double, std::micro>(end - start).count() / measured;
        out.allocsPerStep[phase] = double(bench::AllocationCount() - before) / measured;
    }
}

Figures RunLayer() {
    LayerScene scene;
    Figures f;
    Measure([&](int s) { scene.StepAt(s); }, f);
    return f;
}

Figures RunBare() {
    BareScene scene;
    Figures f;
    Measure([&](int s) { scene.StepAt(s); }, f);
    return f;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Microseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Bytes the process holds: the heap (malloc's own count) with the physics pool's chunks replaced by the
// pool blocks actually handed out.
double HeldBytes() {
    struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) - double(PhysicsAllocator::HeapBytes()) +
           double(PhysicsAllocator::BytesInUse());
}

// --- making a world ----------------------------------------------------------------------------------------

struct CreationFigures {
    double us = 0, bytes = 0;
};

// Median time and bytes of making one scene's physics world (the scene itself is made first).
template <class Make>
CreationFigures MeasureCreation(Make&& make) {
    constexpr int kWorlds = 31;
    std::vector<double> us, bytes;
    for (int i = 0; i < kWorlds; ++i) {
        Scene scene("World");
        double before = HeldBytes();
        auto start = std::chrono::steady_clock::now();
        auto world = make(scene);
        auto end = std::chrono::steady_clock::now();
        bytes.push_back(HeldBytes() - before);
        us.push_back(Microseconds(start, end));
        benchmark::DoNotOptimize(world);
    }
    return {Median(us), Median(bytes)};
}

// The same Bullet objects with Bullet's default pools (4,096 manifolds and 4,096 algorithms).
struct DefaultBulletWorld {
    btSoftBodyRigidBodyCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// --- growth with the number of colliders -----------------------------------------------------------------

// `count` static boxes and spheres on a square grid 1.5 apart at constant density, with a floor and one
// resting ball; queries are made at the grid's centre, so what they should touch stays the same.
struct Field {
    HeadlessBackend backend;
    Engine engine{backend};
    Scene& scene = engine.CreateScene("Field");
    vec3 middle{0};

    explicit Field(int count) {
        int side = int(std::ceil(std::sqrt(double(count))));
        float extent = float(side) * 1.5f;
        Node& floor = scene.CreateNode("Floor");
        floor.SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {extent + 2, 1, extent + 2};
        for (int i = 0; i < count; ++i) {
            Node& node = scene.CreateNode("Static");
            node.SetPosition(
                {float(i % side) * 1.5f - extent / 2, 0.3f, float(i / side) * 1.5f - extent / 2});
            if (i % 2)
                node.AddComponent<BoxCollider>().size = vec3(0.6f);
            else
                node.AddComponent<SphereCollider>().radius = 0.3f;
        }
        Node& ball = scene.CreateNode("Ball");
        ball.SetPosition({0.75f, 2, 0.75f});
        ball.AddComponent<SphereCollider>().radius = 0.2f;
        ball.AddComponent<Rigidbody>();
        middle = {0.75f, 0.3f, 0.75f};  // between four statics
        // The ball settles, and the broadphase finishes sorting the statics into its tree of resting
        // objects (it spreads that work over a hundred steps after they arrive).
        for (int s = 0; s < 300; ++s) engine.Step(kStep);
    }
};

struct GrowthFigures {
    double overlapUs = 0, castUs = 0, stepUs = 0;
};

GrowthFigures MeasureGrowth(int count) {
    Field field(count);
    PhysicsWorld& world = *PhysicsWorld::Find(field.scene);
    std::array<Collider*, 8> buffer{};
    RaycastHit hit;
    constexpr int kQueries = 2000, kRounds = 9;
    std::vector<double> overlap, cast, step;
    for (int round = 0; round < kRounds; ++round) {
        auto a = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i)
            benchmark::DoNotOptimize(Physics::OverlapBox(field.scene, field.middle, vec3(0.5f), buffer));
        auto b = std::chrono::steady_clock::now();
        for (int i = 0; i < kQueries; ++i)
            benchmark::DoNotOptimize(
                Physics::SphereCast(field.scene, field.middle + vec3(0, 1, 0), 0.05f, {0, -1, 0}, hit, 1.1f));
        auto c = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) world.FixedStep(kStep);
        auto d = std::chrono::steady_clock::now();
        overlap.push_back(Microseconds(a, b) / kQueries);
        cast.push_back(Microseconds(b, c) / kQueries);
        step.push_back(Microseconds(c, d) / 20);
    }
    return {Median(overlap), Median(cast), Median(step)};
}

}  // namespace

int main(int argc, char** argv) {
    auto poolStart = std::chrono::steady_clock::now();
    PhysicsAllocator::Install();  // before either world allocates
    double poolUs = Microseconds(poolStart, std::chrono::steady_clock::now());
    double poolBytes = double(PhysicsAllocator::HeapBytes());
    // The first world of the process, before anything else has touched the memory it gets.
    CreationFigures firstWorld;
    {
        Scene scene("First");
        double before = HeldBytes();
        auto start = std::chrono::steady_clock::now();
        PhysicsWorld::Of(scene);
        firstWorld = {Microseconds(start, std::chrono::steady_clock::now()), HeldBytes() - before};
    }
    benchmark::Initialize(&argc, argv);
    // Eleven rounds, each a run of both one after the other. A round's ratio compares runs made moments
    // apart; the medians over the rounds are printed (on a loaded machine single runs jump either way).
    constexpr int kRounds = 11;
    std::vector<Figures> layers, bares;
    for (int i = 0; i < kRounds; ++i) {
        // Which side runs first alternates, so neither always finds the caches the other left.
        if (i % 2) {
            bares.push_back(RunBare());
            layers.push_back(RunLayer());
        } else {
            layers.push_back(RunLayer());
            bares.push_back(RunBare());
        }
    }
    // The collision detector's per-frame check (an overlap box around the first character, with the
    // game's detector mask) and the IK floor test (a sphere cast on the Ground layer), against the same
    // stage, each query after a limb of each character moved, as posing moves limbs between a frame's
    // queries. A query poses first the kinematic bodies it can hit: bodies synced per query.
    struct QueryFigures {
        double us = 0, allocs = 0, synced = 0;
    } overlap, cast;
    {
        LayerScene stage;
        for (int s = 0; s < 10; ++s) stage.StepAt(s);
        PhysicsWorld& world = *PhysicsWorld::Find(stage.scene);
        std::array<Collider*, 5> buffer{};
        RaycastHit hit;
        constexpr int kQueries = 1000;
        int moves = 0;
        auto moveLimbs = [&] {
            ++moves;
            for (int c = 0; c < 2; ++c)
                stage.limbs[c][3]->SetLocalPosition(kCharacter[3].position + LimbOffset(moves, 3));
        };
        auto measure = [&](QueryFigures& out, auto&& query) {
            long long allocs = bench::AllocationCount(), synced = world.BodySyncCount();
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kQueries; ++i) {
                moveLimbs();
                benchmark::DoNotOptimize(query());
            }
            out.us = Microseconds(start, std::chrono::steady_clock::now()) / kQueries;
            out.allocs = double(bench::AllocationCount() - allocs) / kQueries;
            out.synced = double(world.BodySyncCount() - synced) / kQueries;
        };
        measure(overlap, [&] {
            return Physics::OverlapBox(stage.scene, {-1.2f, 1.5f, 0}, {0.3f, 0.3f, 0.3f}, buffer,
                                       kQuatIdentity, kDetectorMask);
        });
        measure(cast, [&] {
            return Physics::SphereCast(stage.scene, {0.4f, 1, 0}, 0.05f, {0, -1, 0}, hit, 1.1f,
                                       LayerMask(1) << kGroundLayer);
        });
    }
    std::printf("\n%-28s %10s %14s %16s\n", "query (a limb moved before)", "us", "allocs/query",
                "bodies synced");
    std::printf("%-28s %10.2f %14.2f %16.2f\n", "OverlapBox on a character", overlap.us, overlap.allocs,
                overlap.synced);
    std::printf("%-28s %10.2f %14.2f %16.2f\n", "SphereCast floor test", cast.us, cast.allocs, cast.synced);

    auto median = Median;
    // Per round: µs per step of a phase (2 = all 1000 steps) and the most allocations per step seen.
    auto us = [](const Figures& f, int p) {
        if (p < 2) return f.usPerStep[p];
        return (f.usPerStep[0] * kPoseSteps + f.usPerStep[1] * kPlaySteps) / (kPoseSteps + kPlaySteps);
    };
    const char* phases[3] = {"posing (kinematic)", "play (dynamic)", "all 1000 steps"};
    std::printf("\n%-20s %14s %14s %8s %16s %16s\n", "phase", "layer us/step", "bare us/step", "ratio",
                "layer allocs/st", "bare allocs/st");
    for (int p = 0; p < 3; ++p) {
        std::vector<double> l, b, ratio;
        double layerAllocs = 0, bareAllocs = 0;
        for (int i = 0; i < kRounds; ++i) {
            l.push_back(us(layers[i], p));
            b.push_back(us(bares[i], p));
            ratio.push_back(l.back() / b.back());
            for (int q = 0; q < 2; ++q) {
                if (p < 2 && q != p) continue;
                layerAllocs = std::max(layerAllocs, layers[i].allocsPerStep[q]);
                bareAllocs = std::max(bareAllocs, bares[i].allocsPerStep[q]);
            }
        }
        std::printf("%-20s %14.2f %14.2f %8.2f %16.2f %16.2f\n", phases[p], median(l), median(b),
                    median(ratio), layerAllocs, bareAllocs);
    }
    std::printf("(medians of %d rounds; goal: ratio <= 1.05, allocations 0)\n", kRounds);
    std::printf(
        "steady state: the first %d steps of each phase are run but not measured; the physics pool took "
        "%lld blocks (%zu KB) from the heap over the whole run, each world's own contact pools included\n",
        kWarmSteps, PhysicsAllocator::HeapAllocations(), PhysicsAllocator::HeapBytes() / 1024);

    CreationFigures layerWorld = MeasureCreation([](Scene& scene) { return &PhysicsWorld::Of(scene); });
    CreationFigures defaultWorld =
        MeasureCreation([](Scene&) { return std::make_unique<DefaultBulletWorld>(); });
    std::printf("\n%-44s %10s %10s\n", "making a world (median of 31)", "us", "KB");
    std::printf("%-44s %10.1f %10.1f\n", "layer world (pools of 128)", layerWorld.us,
                layerWorld.bytes / 1024);
    std::printf("%-44s %10.1f %10.1f\n", "bare Bullet, default pools (4,096)", defaultWorld.us,
                defaultWorld.bytes / 1024);
    std::printf("%-44s %10.1f %10.1f\n", "first layer world of the process", firstWorld.us,
                firstWorld.bytes / 1024);
    std::printf("%-44s %10.1f %10.1f\n", "physics pool reserve, once per process", poolUs, poolBytes / 1024);
    std::printf("(goal: a world in <= 1 ms and <= 1 MB)\n");

    const int counts[] = {100, 1000, 10000};
    GrowthFigures growth[3];
    for (int i = 0; i < 3; ++i) growth[i] = MeasureGrowth(counts[i]);
    std::printf("\n%-10s %18s %18s %18s\n", "statics", "OverlapBox us", "SphereCast us", "idle step us");
    for (int i = 0; i < 3; ++i)
        std::printf("%-10d %18.3f %18.3f %18.2f\n", counts[i], growth[i].overlapUs, growth[i].castUs,
                    growth[i].stepUs);
    std::printf("%-10s %17.2fx %17.2fx %17.2fx\n", "10k / 1k", growth[2].overlapUs / growth[1].overlapUs,
                growth[2].castUs / growth[1].castUs, growth[2].stepUs / growth[1].stepUs);
    std::printf(
        "(medians of 9 rounds; goal: queries <= 2 us at 1,000 and <= 2x from 1,000 to 10,000, a step "
        "with 10,000 idle statics <= 200 us)\n");
    benchmark::Shutdown();
    return 0;
}
