#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ik/FabrikChain.h"
#include "platform/ik/FabrikSolver.h"
#include "platform/ik/LookAt.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::FabrikSolver;
using platform::Node;
using platform::quat;
using platform::vec3;

bool Finite(vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

class FabrikSolverTest : public limber::testing::EngineFixture {
protected:
    // A chain under a holder node: joints[0] is the root joint at `rootAt`, each next joint sits at the
    // given local offset of the one before. The solver goes on the last joint.
    struct Chain {
        Node* holder;
        std::vector<Node*> joints;
        FabrikSolver* solver;
        Node* target;
        Node* pole;

        Node* End() const { return joints.back(); }
        std::vector<float> Lengths() const {
            std::vector<float> out;
            for (int b = 0; b + 1 < int(joints.size()); ++b) out.push_back(Length(b));
            return out;
        }
        float Length(int bone) const {
            return glm::distance(joints[bone]->Position(), joints[bone + 1]->Position());
        }
    };

    Chain MakeChain(const std::vector<vec3>& offsets, vec3 rootAt = vec3(0), bool withPole = false,
                    bool lookBeforeSolver = false) {
        Chain c;
        c.holder = &scene.CreateNode("Holder");
        Node* joint = &scene.CreateNode("Joint0", c.holder);
        joint->SetLocalPosition(rootAt);
        c.joints.push_back(joint);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            joint = &scene.CreateNode("Joint" + std::to_string(i + 1), joint);
            joint->SetLocalPosition(offsets[i]);
            c.joints.push_back(joint);
        }
        c.target = &scene.CreateNode("Target");
        c.pole = withPole ? &scene.CreateNode("Pole") : nullptr;
        if (lookBeforeSolver) c.End()->AddComponent<platform::LookAt>();
        c.solver = &c.End()->AddComponent<FabrikSolver>();
        c.solver->chainLength = int(offsets.size());
        c.solver->target = c.target;
        c.solver->pole = c.pole;
        return c;
    }

    // Where a rig's pole is: none, in the scene below the root, the same but moved onto each root-goal
    // line by the test, or carried by the root joint.
    enum class PoleAt { none, scene, line, root };
    struct TurnedRig {
        std::vector<Node*> joints;
        Node* pole = nullptr;
    };
    // A chain under a turned holder of the given scale (none: the root joint is a root of the scene),
    // its root turned a little and every joint after it by `turn` (Euler degrees).
    TurnedRig MakeTurnedRig(const std::string& name, const std::vector<vec3>& offsets,
                            const vec3* holderScale, vec3 turn, PoleAt poleAt) {
        TurnedRig rig;
        Node* holder = nullptr;
        if (holderScale) {
            holder = &scene.CreateNode(name + "Holder");
            holder->SetPosition({0.3f, 1.1f, 0.2f});
            holder->SetLocalRotation(platform::Euler(10, -20, 15));
            holder->SetLocalScale(*holderScale);
        }
        rig.joints.push_back(&scene.CreateNode(name + "Joint0", holder));
        rig.joints[0]->SetLocalPosition({0.1f, -0.2f, 0.05f});
        rig.joints[0]->SetLocalRotation(platform::Euler(0, 5, 12));
        for (vec3 offset : offsets) {
            rig.joints.push_back(&scene.CreateNode(name + "Joint", rig.joints.back()));
            rig.joints.back()->SetLocalPosition(offset);
            rig.joints.back()->SetLocalRotation(platform::Euler(turn));
        }
        if (poleAt == PoleAt::scene || poleAt == PoleAt::line) {
            rig.pole = &scene.CreateNode(name + "Pole");
            rig.pole->SetPosition(rig.joints[0]->Position() + vec3(0.5f, -1.5f, 0.3f));
        } else if (poleAt == PoleAt::root) {
            rig.pole = &scene.CreateNode(name + "Pole", rig.joints[0]);
            rig.pole->SetLocalPosition({0.4f, -0.6f, 0.2f});
        }
        return rig;
    }

    static void ExpectFinite(const Chain& c) {
        for (Node* j : c.joints) {
            EXPECT_TRUE(Finite(j->Position())) << j->Name();
            EXPECT_TRUE(Finite(j->Rotation())) << j->Name();
        }
    }
};

TEST_F(FabrikSolverTest, ReachesTargetsWithinReachAndKeepsBoneLengths) {
    struct Case {
        std::vector<vec3> offsets;
        vec3 target;
    } cases[] = {
        {{{1, 0.2f, 0}, {1, -0.2f, 0}}, {1.2f, 0.8f, 0}},
        {{{1, 0.2f, 0}, {1, -0.2f, 0}}, {-0.5f, 1.0f, 0}},          // behind the root
        {{{1, 0.2f, 0}, {1, -0.2f, 0}}, {0.6f, -0.4f, 0.9f}},       // out of the picture plane
        {{{1, 0.2f, 0}, {1, -0.2f, 0}}, {1.8f, 0.3f, 0}},           // near full stretch
        {{{0, -0.6f, 0.1f}, {0, -0.4f, -0.1f}}, {0.3f, -0.5f, 0}},  // unequal leg bones
        {{{0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}}, {0.9f, 0.6f, 0}},
        {{{0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}}, {-0.3f, -0.8f, 0.4f}},
    };
    for (const Case& k : cases) {
        Chain c = MakeChain(k.offsets);
        std::vector<float> lengths = c.Lengths();
        c.target->SetPosition(k.target);
        c.solver->SolveNow();
        SCOPED_TRACE("bones " + std::to_string(k.offsets.size()) + ", target " + std::to_string(k.target.x) +
                     " " + std::to_string(k.target.y) + " " + std::to_string(k.target.z));
        EXPECT_LE(glm::distance(c.End()->Position(), k.target), c.solver->delta * 1.01f);
        for (int b = 0; b < int(lengths.size()); ++b)
            EXPECT_NEAR(c.Length(b), lengths[b], 1e-4f) << "bone " << b;
        EXPECT_NEAR(glm::distance(c.joints[0]->Position(), vec3(0)), 0.0f, 1e-6f) << "the root stays put";
        ExpectFinite(c);
    }
}

TEST_F(FabrikSolverTest, ReachesEveryTargetOfASweepWithTheDefaultPasses) {
    // Folded far and stretched nearly straight, in front, behind and out of the plane; chains that start
    // almost straight are the slow case for reaching passes alone.
    for (const std::vector<vec3>& offsets :
         {std::vector<vec3>{{1, 0.05f, 0}, {1, -0.05f, 0}},
          std::vector<vec3>{{0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}},
          std::vector<vec3>{{0.5f, 0.1f, 0.1f}, {0.5f, 0, -0.1f}, {0.4f, -0.1f, 0.05f}},  // not planar
          std::vector<vec3>{{0.4f, 0, 0}, {0.4f, 0.05f, 0}, {0.3f, 0, 0}, {0.3f, -0.05f, 0}}}) {
        Chain c = MakeChain(offsets, vec3(0), true);
        float total = 0;
        for (int b = 0; b < int(offsets.size()); ++b) total += c.Length(b);
        int misses = 0, solves = 0;
        for (float share : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 0.97f})
            for (int a = 0; a < 12; ++a)
                for (float z : {-0.3f, 0.0f, 0.3f}) {
                    float angle = glm::radians(30.0f * a);
                    vec3 dir = glm::normalize(vec3(std::cos(angle), std::sin(angle), z));
                    c.target->SetPosition(dir * share * total);
                    c.pole->SetPosition(vec3(0, -1, 0.2f) + dir);
                    c.solver->SolveNow();
                    ++solves;
                    if (glm::distance(c.End()->Position(), c.target->Position()) > c.solver->delta * 1.01f)
                        ++misses;
                }
        EXPECT_EQ(misses, 0) << "of " << solves << " solves, " << offsets.size() << " bones";
        ExpectFinite(c);
    }
}

TEST_F(FabrikSolverTest, UnreachableTargetsGiveAStraightChainTowardThem) {
    struct Case {
        std::vector<vec3> offsets;
        vec3 target;
    } cases[] = {
        {{{1, 0.3f, 0}, {1, -0.3f, 0}}, {5, 1, 0}},
        {{{1, 0.3f, 0}, {1, -0.3f, 0}}, {-3, -3, 2}},
        {{{0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}}, {0, 4, 0}},
    };
    for (const Case& k : cases) {
        Chain c = MakeChain(k.offsets);
        std::vector<float> lengths = c.Lengths();
        c.target->SetPosition(k.target);
        c.solver->SolveNow();
        vec3 dir = glm::normalize(k.target);
        float along = 0;
        for (int b = 0; b < int(lengths.size()); ++b) {
            along += lengths[b];
            vec3 expected = dir * along;
            EXPECT_NEAR(glm::distance(c.joints[b + 1]->Position(), expected), 0.0f, 1e-4f)
                << "joint " << b + 1;
        }
        EXPECT_EQ(c.solver->LastIterations(), 0);
    }
}

TEST_F(FabrikSolverTest, PoleDecidesTheBendSide) {
    // Elbow toward +y or -y in the plane z = 0, whatever side the reference pose bends to.
    struct Case {
        float referenceBend;  // y of the elbow in the reference pose
        float poleY;
    } cases[] = {{0.3f, 1}, {0.3f, -1}, {-0.3f, 1}, {-0.3f, -1}, {0, 1}, {0, -1}};
    for (const Case& k : cases) {
        Chain c = MakeChain({{1, k.referenceBend, 0}, {1, -k.referenceBend, 0}}, vec3(0), true);
        c.pole->SetPosition({0.7f, 2 * k.poleY, 0});
        c.target->SetPosition({1.3f, 0, 0});
        c.solver->SolveNow();
        SCOPED_TRACE("reference bend " + std::to_string(k.referenceBend) + ", pole y " +
                     std::to_string(k.poleY));
        vec3 elbow = c.joints[1]->Position();
        EXPECT_GT(elbow.y * k.poleY, 0.3f);
        EXPECT_NEAR(elbow.z, 0.0f, 1e-4f);
        EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
    }
}

TEST_F(FabrikSolverTest, PoleBendsEveryInnerJointOfALongerChain) {
    // The pose bends toward +y: a pole on that side, on the opposite one (half a turn) and out of the
    // plane, where the bend turns a quarter.
    const vec3 poles[] = {{0.75f, 2, 0}, {0.75f, -2, 0}, {0.75f, 0, 2}};
    for (vec3 pole : poles) {
        SCOPED_TRACE("pole " + std::to_string(pole.y) + " " + std::to_string(pole.z));
        Chain c = MakeChain({{0.5f, 0.05f, 0}, {0.5f, 0, 0}, {0.5f, -0.05f, 0}}, vec3(0), true);
        c.pole->SetPosition(pole);
        c.target->SetPosition({1.0f, 0, 0});
        c.solver->SolveNow();
        for (int i : {1, 2}) {
            vec3 side = c.joints[i]->Position() * vec3(0, 1, 1);
            EXPECT_GT(glm::dot(side, glm::normalize(pole * vec3(0, 1, 1))), 0.1f) << "joint " << i;
            EXPECT_NEAR(glm::length(glm::cross(side, pole * vec3(0, 1, 1))), 0.0f, 1e-4f) << "joint " << i;
        }
        EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
    }
}

TEST_F(FabrikSolverTest, ATargetMovingSmoothlyMovesTheJointsSmoothly) {
    // A flip shows as a jump of an inner joint between two nearby targets. The target circles the root
    // at two thirds of the reach, in and out of the picture plane, with the pole following below it.
    for (bool withPole : {true, false})
        for (const std::vector<vec3>& offsets :
             {std::vector<vec3>{{1, 0.1f, 0}, {1, -0.1f, 0}},
              std::vector<vec3>{{0.5f, 0.1f, 0}, {0.5f, 0.1f, 0}, {0.5f, -0.1f, 0}}}) {
            SCOPED_TRACE(std::to_string(offsets.size()) + " bones" + (withPole ? ", pole" : ""));
            Chain c = MakeChain(offsets, vec3(0), withPole);
            float total = 0;
            for (float l : c.Lengths()) total += l;
            std::vector<vec3> previous;
            float largestJump = 0;
            for (int step = 0; step <= 360; ++step) {
                float angle = glm::radians(float(step) - 90.0f);  // from straight down, round through up
                vec3 dir(std::cos(angle), std::sin(angle), 0.3f * std::sin(3 * angle));
                c.target->SetPosition(glm::normalize(dir) * total * 0.66f);
                if (withPole) c.pole->SetPosition(c.target->Position() * 0.5f + vec3(0, -1, 0));
                c.solver->SolveNow();
                for (std::size_t j = 1; j + 1 < c.joints.size(); ++j) {
                    if (!previous.empty())
                        largestJump =
                            std::max(largestJump, glm::distance(previous[j], c.joints[j]->Position()));
                }
                previous.clear();
                for (Node* j : c.joints) previous.push_back(j->Position());
            }
            // One degree of the circle moves the target 0.017 * 0.66 * reach; a flip moves a joint by
            // about a bone length.
            EXPECT_LT(largestJump, 0.1f * total);
        }
}

TEST_F(FabrikSolverTest, DegenerateInputStaysFiniteAndUnflipped) {
    struct Case {
        const char* name;
        std::vector<vec3> offsets;
        vec3 target;
        bool pole;
        vec3 polePosition;
        float elbowSide;  // expected sign of the elbow's y, 0: any
        bool reached;
    } cases[] = {
        {"target on the root", {{1, 0.2f, 0}, {1, -0.2f, 0}}, {0, 0, 0}, false, {}, 1, true},
        {"target on the root, unequal bones",
         {{1, 0.2f, 0}, {0.5f, -0.2f, 0}},
         {0, 0, 0},
         false,
         {},
         0,
         false},
        {"zero-length first bone", {{0, 0, 0}, {1, 0, 0}}, {0.3f, 0.4f, 0}, false, {}, 0, false},
        {"zero-length last bone", {{1, 0.2f, 0}, {0, 0, 0}}, {0.3f, 0.4f, 0}, false, {}, 0, false},
        {"zero-length middle bone",
         {{0.5f, 0.1f, 0}, {0, 0, 0}, {0.5f, -0.1f, 0}},
         {0.3f, 0.4f, 0},
         false,
         {},
         0,
         true},
        {"all bones zero length", {{0, 0, 0}, {0, 0, 0}}, {1, 1, 0}, false, {}, 0, false},
        {"pole on the root-end line",
         {{1, 0.2f, 0}, {1, -0.2f, 0}},
         {1.2f, 0, 0},
         true,
         {0.6f, 0, 0},
         1,
         true},
        {"pole on the root", {{1, -0.2f, 0}, {1, 0.2f, 0}}, {1.2f, 0, 0}, true, {0, 0, 0}, -1, true},
        {"straight reference, target on its line", {{1, 0, 0}, {1, 0, 0}}, {1.5f, 0, 0}, false, {}, 0, true},
        {"straight reference, pole below", {{1, 0, 0}, {1, 0, 0}}, {1.5f, 0, 0}, true, {1, -1, 0}, -1, true},
        {"straight reference folded back", {{1, 0, 0}, {-1, 0, 0}}, {1.0f, 0.5f, 0}, false, {}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c = MakeChain(k.offsets, vec3(0), k.pole);
        if (k.pole) c.pole->SetPosition(k.polePosition);
        c.target->SetPosition(k.target);
        std::vector<float> lengths = c.Lengths();
        for (int i = 0; i < 3; ++i) c.solver->SolveNow();  // repeated solves stay where the first one went
        ExpectFinite(c);
        for (int b = 0; b < int(lengths.size()); ++b)
            EXPECT_NEAR(c.Length(b), lengths[b], 1e-4f) << "bone " << b;
        if (k.elbowSide != 0) {
            EXPECT_GT(c.joints[1]->Position().y * k.elbowSide, 0.0f);
        }
        if (k.reached) {
            EXPECT_LE(glm::distance(c.End()->Position(), k.target), 1.01e-3f);
        }
    }
}

TEST_F(FabrikSolverTest, ScaledParentsKeepTheirScaleAndStayFinite) {
    struct Case {
        const char* name;
        vec3 scale;
        bool reaches;  // with a non-uniform scale the bone lengths change as they turn
    } cases[] = {
        {"uniform 2", {2, 2, 2}, true},  {"uniform 0.25", {0.25f, 0.25f, 0.25f}, true},
        {"mirrored", {-1, 1, 1}, true},  {"non-uniform", {2, 1, 0.5f}, false},
        {"collapsed", {0, 1, 1}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
        c.holder->SetLocalScale(k.scale);
        c.holder->SetLocalRotation(platform::Euler(0, 0, 30));
        c.holder->SetPosition({0.5f, -0.5f, 0});
        float before0 = c.Length(0), before1 = c.Length(1);
        vec3 goal = c.joints[0]->Position() + vec3(0.6f, 0.9f, 0) * std::fabs(k.scale.x);
        c.target->SetPosition(goal);
        c.solver->SolveNow();
        ExpectFinite(c);
        if (k.reaches) {
            EXPECT_LE(glm::distance(c.End()->Position(), goal), 1.01e-3f);
            EXPECT_NEAR(c.Length(0), before0, 1e-4f);
            EXPECT_NEAR(c.Length(1), before1, 1e-4f);
        }
    }
}

// The solve as it goes through the nodes: snap back, read each joint's world position (and the pole's,
// which may move with the chain), solve the points, then per bone read the parent's world matrix, bring
// the wanted direction into its space and set the local rotation, top down; the end keeps its reference
// rotation.
void SolveThroughNodes(const std::vector<Node*>& joints, const std::vector<quat>& reference, vec3 goal,
                       const Node* pole, float snapBack, const FabrikSolver& settings) {
    int bones = int(joints.size()) - 1;
    for (int i = 0; i < bones; ++i)
        joints[i]->SetLocalRotation(
            snapBack >= 1 ? reference[i]
                          : platform::Slerp(joints[i]->LocalRotation(), reference[i], snapBack));
    platform::FabrikChain chain;
    chain.Resize(bones);
    for (int i = 0; i <= bones; ++i) chain.Point(i) = joints[i]->Position();
    vec3 polePosition = pole ? pole->Position() : vec3(0);
    chain.Solve(goal, pole ? &polePosition : nullptr, settings.iterations, settings.delta);
    for (int i = 0; i < bones; ++i) {
        Node& n = *joints[i];
        vec3 bone = n.LocalRotation() * (n.LocalScale() * joints[i + 1]->LocalPosition());
        vec3 wanted = chain.Point(i + 1) - n.Position();
        if (n.Parent()) wanted = glm::inverse(glm::mat3(n.Parent()->LocalToWorldMatrix())) * wanted;
        if (platform::Normalize(bone) == platform::kVec3Zero ||
            platform::Normalize(wanted) == platform::kVec3Zero)
            continue;
        n.SetLocalRotation(glm::normalize(platform::FromToRotation(bone, wanted) * n.LocalRotation()));
    }
    joints.back()->SetLocalRotation(reference.back());
}

TEST_F(FabrikSolverTest, AgreesWithTheSolveThroughTheNodes) {
    // The solver forms the chain's world transforms itself; for one and two bones any difference in how
    // it sums them would show here as a bit of difference, which physics then grows into a different
    // outcome. Longer chains agree within the tolerance.
    struct Case {
        const char* name;
        std::vector<vec3> offsets;
        bool holder;  // else the root joint is a root of the scene
        vec3 holderScale;
        PoleAt pole;
        float snapBack;
    };
    const std::vector<vec3> two = {{0.5f, 0.05f, 0}, {0.5f, -0.05f, 0}};
    const std::vector<vec3> three = {{0.35f, 0.04f, 0}, {0.35f, 0, 0}, {0.3f, -0.04f, 0}};
    const Case cases[] = {
        {"two bones, turned and scaled holder", two, true, vec3(1.2f), PoleAt::scene, 1},
        {"three bones, non-uniform", three, true, {1.3f, 0.8f, 1.1f}, PoleAt::scene, 1},
        {"mirrored, no pole", {{0.5f, 0.1f, 0.05f}, {0.4f, -0.1f, 0}}, true, {-1, 1, 1}, PoleAt::none, 1},
        {"no holder, partial snap back", three, false, vec3(1), PoleAt::scene, 0.5f},
        {"three bones, mirrored, no pole", three, true, {-1, 1.2f, 1}, PoleAt::none, 1},
        {"pole on the root, partial snap back", two, true, vec3(1.1f), PoleAt::root, 0.5f},
        {"one bone", {{0.6f, 0.1f, 0}}, true, vec3(0.9f), PoleAt::none, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto makeRig = [&](const std::string& name) {
            return MakeTurnedRig(name, k.offsets, k.holder ? &k.holderScale : nullptr, {3, 0, -8}, k.pole);
        };
        TurnedRig viaNodes = makeRig("Nodes"), viaSolver = makeRig("Solver");
        std::vector<quat> reference;
        for (Node* j : viaNodes.joints) reference.push_back(j->LocalRotation());
        Node& target = scene.CreateNode("Target");
        auto& solver = viaSolver.joints.back()->AddComponent<FabrikSolver>();
        solver.chainLength = int(k.offsets.size());
        solver.target = &target;
        solver.pole = viaSolver.pole;
        solver.snapBackStrength = k.snapBack;

        vec3 root = viaNodes.joints[0]->Position();
        float reach = glm::distance(root, viaNodes.joints.back()->Position()) * 1.2f;
        // Folded close, part way, nearly straight and out of reach, all round and out of the plane; in
        // sequence, so a partial snap back carries each solve into the next.
        for (float share : {0.15f, 0.5f, 0.9f, 1.5f})
            for (int a = 0; a < 8; ++a) {
                float angle = glm::radians(45.0f * a + 10.0f);
                vec3 goal =
                    root + glm::normalize(vec3(std::cos(angle), std::sin(angle), 0.3f * (a % 3 - 1))) *
                               share * reach;
                target.SetPosition(goal);
                SolveThroughNodes(viaNodes.joints, reference, target.Position(), viaNodes.pole, k.snapBack,
                                  solver);
                solver.SolveNowGeneral();  // two bones take a direct path by default, checked below
                for (std::size_t i = 0; i < viaNodes.joints.size(); ++i) {
                    if (k.offsets.size() >= 3) {
                        // Longer chains take cheaper forms of the same steps and may move by rounding,
                        // never by more than the solver's own tolerance.
                        EXPECT_LE(
                            glm::distance(viaNodes.joints[i]->Position(), viaSolver.joints[i]->Position()),
                            solver.delta)
                            << "joint " << i << " at share " << share << ", angle " << a;
                        continue;
                    }
                    quat expected = viaNodes.joints[i]->LocalRotation();
                    quat actual = viaSolver.joints[i]->LocalRotation();
                    ASSERT_TRUE(expected == actual)
                        << "joint " << i << " at share " << share << ", angle " << a << ": " << expected.w
                        << " " << expected.x << " " << expected.y << " " << expected.z << " vs " << actual.w
                        << " " << actual.x << " " << actual.y << " " << actual.z;
                }
            }
    }
}

TEST_F(FabrikSolverTest, TwoBonesBuiltDirectlyAgreeWithTheGeneralSolveToRounding) {
    // Two rigs alike, one solved by the direct two-bone path, one by the general one, compared in every
    // joint's world position and local rotation after each solve.
    struct Case {
        const char* name;
        std::vector<vec3> offsets;
        vec3 turn;  // Euler degrees of each joint after the root, as it starts
        bool holder;
        vec3 holderScale;
        PoleAt pole;
        float snapBack;
    };
    const std::vector<vec3> bent = {{0.5f, 0.05f, 0}, {0.4f, -0.05f, 0}};
    const std::vector<vec3> straight = {{0.5f, 0, 0}, {0.4f, 0, 0}};
    const Case cases[] = {
        {"bent, pole", bent, {3, 0, -8}, true, vec3(1.2f), PoleAt::scene, 1},
        {"bent, no pole", bent, {3, 0, -8}, true, vec3(1.2f), PoleAt::none, 1},
        {"bent, pole on the line", bent, {3, 0, -8}, true, vec3(1.2f), PoleAt::line, 1},
        {"straight, no pole", straight, {0, 0, 0}, true, vec3(1), PoleAt::none, 1},
        {"straight, pole", straight, {0, 0, 0}, false, vec3(1), PoleAt::scene, 1},
        {"folded, no pole", bent, {0, 20, 150}, true, vec3(1), PoleAt::none, 1},
        {"non-uniform holder, pole", bent, {3, 0, -8}, true, {1.3f, 0.8f, 1.1f}, PoleAt::scene, 1},
        {"pole on the root, partial snap back", bent, {3, 0, -8}, true, vec3(1.1f), PoleAt::root, 0.5f},
        {"mirrored holder, pole",
         {{0.5f, 0.1f, 0.05f}, {0.6f, -0.1f, 0}},
         {3, 0, -8},
         true,
         {-1, 1, 1},
         PoleAt::scene,
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        struct Rig : TurnedRig {
            FabrikSolver* solver = nullptr;
        };
        Node& target = scene.CreateNode("Target");
        auto makeRig = [&](const std::string& name) {
            Rig rig{MakeTurnedRig(name, k.offsets, k.holder ? &k.holderScale : nullptr, k.turn, k.pole)};
            rig.solver = &rig.joints.back()->AddComponent<FabrikSolver>();
            rig.solver->target = &target;
            rig.solver->pole = rig.pole;
            rig.solver->snapBackStrength = k.snapBack;
            return rig;
        };
        Rig direct = makeRig("Direct"), general = makeRig("General");

        vec3 root = direct.joints[0]->Position();
        float a = glm::distance(root, direct.joints[1]->Position());
        float b = glm::distance(direct.joints[1]->Position(), direct.joints[2]->Position());
        // On the root, inside the bones' difference, folded close, part way, nearly stretched and
        // out of reach; all round and out of the plane.
        for (float distance :
             {0.0f, 0.5f * std::fabs(a - b), 0.2f * (a + b), 0.5f * (a + b), 0.97f * (a + b), 1.5f * (a + b)})
            for (int turn = 0; turn < 8; ++turn) {
                float angle = glm::radians(45.0f * turn + 10.0f);
                vec3 goal =
                    root +
                    glm::normalize(vec3(std::cos(angle), std::sin(angle), 0.3f * (turn % 3 - 1))) * distance;
                target.SetPosition(goal);
                if (k.pole == PoleAt::line)
                    for (Node* pole : {direct.pole, general.pole})
                        pole->SetPosition(root + 2.0f * (goal - root));
                // Both start from the same pose, so a partial snap back carries no earlier rounding
                // into a fold that magnifies it.
                for (std::size_t i = 0; i < direct.joints.size(); ++i)
                    direct.joints[i]->SetLocalRotation(general.joints[i]->LocalRotation());
                direct.solver->SolveNow();
                general.solver->SolveNowGeneral();
                for (std::size_t i = 0; i < direct.joints.size(); ++i) {
                    vec3 d = direct.joints[i]->Position(), g = general.joints[i]->Position();
                    EXPECT_LE(glm::distance(d, g), 1e-5f)
                        << "joint " << i << " at distance " << distance << ", turn " << turn;
                    quat dr = direct.joints[i]->LocalRotation(), gr = general.joints[i]->LocalRotation();
                    if (glm::dot(dr, gr) < 0) gr = -gr;  // the same rotation
                    EXPECT_LE(glm::length(glm::vec4(dr.x - gr.x, dr.y - gr.y, dr.z - gr.z, dr.w - gr.w)),
                              1e-5f)
                        << "joint " << i << " at distance " << distance << ", turn " << turn;
                }
            }
    }
}

TEST_F(FabrikSolverTest, SolvesAfterEveryFrameOnlyWhileEnabled) {
    Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
    c.target->SetPosition({0.5f, 1.2f, 0});
    Step();
    EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);

    c.solver->SetEnabled(false);
    vec3 elbow = c.joints[1]->Position(), end = c.End()->Position();
    c.target->SetPosition({1.5f, -0.5f, 0});
    Step(3);
    EXPECT_EQ(c.joints[1]->Position(), elbow);
    EXPECT_EQ(c.End()->Position(), end);

    c.solver->SolveNow();  // an explicit solve still runs
    EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);

    c.solver->SetEnabled(true);
    c.target->SetPosition({-0.5f, 1.0f, 0});
    Step();
    EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
}

// After a frame's solve a chain nobody touches is not solved again (its nodes are not placed again), and
// each thing a solve starts from, when changed, brings the pose a solve gives for it.
TEST_F(FabrikSolverTest, AStillChainIsLeftAloneAndWhatItSolvesFromSolvesItAgain) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    } cases[] = {
        {"target moved",
         [](Chain& c) {
             c.target->SetPosition({0.2f, 1.4f, 0.1f});
         }},
        {"pole moved",
         [](Chain& c) {
             c.pole->SetPosition({-1, 1.5f, 0});
         }},
        {"root's parent moved", [](Chain& c) { c.holder->SetLocalRotation(platform::Euler(0, 0, 25)); }},
        {"bone lengthened",
         [](Chain& c) {
             c.joints[2]->SetLocalPosition({1.2f, -0.2f, 0});
         }},
        {"joint scaled",
         [](Chain& c) {
             c.joints[1]->SetLocalScale({1.3f, 1, 1});
         }},
        {"root turned", [](Chain& c) { c.joints[0]->SetLocalRotation(platform::Euler(0, 0, 40)); }},
        {"end turned", [](Chain& c) { c.End()->SetLocalRotation(platform::Euler(0, 0, 40)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}, {0.5f, 0, 0}}, vec3(0), true);
        c.pole->SetPosition({1, -1, 0});
        c.target->SetPosition({0.8f, 1.1f, 0});
        Step();
        std::vector<unsigned> versions;
        for (Node* j : c.joints) versions.push_back(j->WorldVersion());
        Step(2);
        for (std::size_t i = 0; i < c.joints.size(); ++i)
            EXPECT_EQ(c.joints[i]->WorldVersion(), versions[i]) << i;

        k.apply(c);
        Step();
        EXPECT_NEAR(platform::Angle(c.End()->LocalRotation(), platform::kQuatIdentity), 0, 1e-3f);
        std::vector<vec3> after;
        for (Node* j : c.joints) after.push_back(j->Position());
        c.solver->SolveNow();  // the same inputs give the same pose, so a frame that solved changes nothing
        for (std::size_t i = 0; i < c.joints.size(); ++i) EXPECT_EQ(c.joints[i]->Position(), after[i]) << i;
        scene.DestroyImmediate(*c.holder);
        scene.DestroyImmediate(*c.target);
        scene.DestroyImmediate(*c.pole);
    }
}

TEST_F(FabrikSolverTest, WritesRotationsSoChildrenFollowAndTheEndKeepsItsLocalRotation) {
    Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
    c.End()->SetLocalRotation(platform::Euler(0, 0, 20));
    c.solver->CaptureReferencePose();
    quat endLocal = c.End()->LocalRotation();
    Node& finger = scene.CreateNode("Finger", c.End());
    finger.SetLocalPosition({0.3f, 0, 0});

    c.target->SetPosition({0.2f, 1.5f, 0});
    c.solver->SolveNow();
    EXPECT_LT(platform::Angle(c.End()->LocalRotation(), endLocal), 1e-3f);
    EXPECT_NEAR(glm::distance(finger.Position(), c.End()->Position()), 0.3f, 1e-5f);
    // Each joint's rotation carries its bone toward the next joint.
    for (int b = 0; b < 2; ++b) {
        vec3 axis = c.joints[b]->Rotation() * glm::normalize(c.joints[b + 1]->LocalPosition());
        vec3 bone = glm::normalize(c.joints[b + 1]->Position() - c.joints[b]->Position());
        EXPECT_GT(glm::dot(axis, bone), 0.99999f) << "bone " << b;
    }
}

TEST_F(FabrikSolverTest, FullSnapBackMakesEverySolveIndependentOfTheLast) {
    Chain a = MakeChain({{0.5f, 0.1f, 0}, {0.5f, 0, 0}, {0.5f, -0.1f, 0}});
    Chain b = MakeChain({{0.5f, 0.1f, 0}, {0.5f, 0, 0}, {0.5f, -0.1f, 0}});
    for (vec3 t : {vec3(-0.8f, 0.3f, 0.5f), vec3(0.2f, -1.1f, 0), vec3(1.4f, -0.2f, 0)}) {
        a.target->SetPosition(t);
        a.solver->SolveNow();
    }
    b.target->SetPosition({1.4f, -0.2f, 0});
    b.solver->SolveNow();
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(glm::distance(a.joints[j]->Position(), b.joints[j]->Position()), 0.0f, 1e-5f);

    // Without snapping back each solve starts from the last result, so the same target is met from an
    // already close pose.
    a.solver->snapBackStrength = 0;
    a.target->SetPosition({1.3f, -0.25f, 0});
    a.solver->SolveNow();
    EXPECT_LE(glm::distance(a.End()->Position(), a.target->Position()), 1.01e-3f);
    EXPECT_LT(a.solver->LastIterations(), 10);
}

TEST_F(FabrikSolverTest, ChainLengthBeyondTheAncestorsIsCutAndZeroSolvesNothing) {
    platform::LogCapture log;
    Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
    c.solver->chainLength = 5;
    c.solver->OnValidate();
    EXPECT_TRUE(
        log.Contains("FabrikSolver on Holder/Joint0/Joint1/Joint2: chainLength 5 exceeds the 3 bones "
                     "above the node; solving 3"));
    EXPECT_EQ(c.solver->BoneCount(), 3);
    c.target->SetPosition({0.5f, 1.5f, 0});
    c.solver->SolveNow();
    EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
    EXPECT_TRUE(Finite(c.holder->Rotation()));

    Chain d = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
    d.solver->chainLength = 0;
    d.target->SetPosition({0.5f, 1.5f, 0});
    vec3 end = d.End()->Position();
    d.solver->SolveNow();
    EXPECT_EQ(d.End()->Position(), end);
    EXPECT_TRUE(
        log.Contains("FabrikSolver on Holder/Joint0/Joint1/Joint2: chainLength 0 is less than 1; "
                     "nothing is solved"));
}

TEST_F(FabrikSolverTest, ReparentedChainIsCapturedAgain) {
    Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}});
    Node& extra = scene.CreateNode("Extra", c.joints[1]);
    extra.SetLocalPosition({0.5f, 0, 0});
    c.End()->SetParent(&extra, false);
    c.target->SetPosition({1.5f, 1.0f, 0});
    c.solver->SolveNow();
    EXPECT_EQ(c.solver->BoneCount(), 2);
    EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
    EXPECT_NEAR(glm::distance(c.joints[1]->Position(), vec3(0)), glm::length(vec3(1, 0.2f, 0)), 1e-5f)
        << "the joint two above the end is now the root and stays put";
}

TEST_F(FabrikSolverTest, LookAtOnTheEndBoneIsReaimedAfterTheChainMoves) {
    // Either order of the two components in the frame leaves the end bone facing the look target.
    for (bool lookFirst : {true, false}) {
        SCOPED_TRACE(lookFirst ? "look runs first" : "solver runs first");
        Chain c = MakeChain({{1, 0.2f, 0}, {1, -0.2f, 0}}, vec3(0), false, lookFirst);
        auto* look = c.End()->GetComponent<platform::LookAt>();
        if (!look) look = &c.End()->AddComponent<platform::LookAt>();
        Node& lookTarget = scene.CreateNode("LookTarget");
        lookTarget.SetPosition({3, 3, 0});
        look->target = &lookTarget;
        c.target->SetPosition({0.3f, 1.2f, 0});
        Step();
        vec3 toLook = glm::normalize(lookTarget.Position() - c.End()->Position());
        EXPECT_GT(glm::dot(c.End()->Forward(), toLook), 0.99999f);
        EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f);
        c.holder->SetActive(false);
    }
}

}  // namespace

namespace {

struct NameRecorder : platform::FieldVisitor {
    std::vector<std::string> names;
    void Field(std::string_view name, void*, const platform::FieldType&) override {
        names.emplace_back(name);
    }
};

TEST(IkRegistration, BothComponentsAreRegisteredBehavioursWithTheirFields) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
        const char* method;
    } cases[] = {
        {"FabrikSolver",
         {"chainLength", "target", "pole", "iterations", "delta", "snapBackStrength", "holdEndTurn"},
         "SolveNow"},
        {"LookAt", {"target"}, "Apply"},
    };
    for (const Case& k : cases) {
        const platform::ComponentType* type = platform::ComponentRegistry::Find(k.type);
        ASSERT_NE(type, nullptr) << k.type;
        EXPECT_TRUE(type->IsBehaviour());
        std::unique_ptr<platform::Component> made = type->Create();
        ASSERT_NE(made, nullptr);
        NameRecorder recorder;
        type->VisitFields(*made, recorder);
        EXPECT_EQ(recorder.names, k.fields) << k.type;
        EXPECT_NE(type->FindMethod(k.method, *made), nullptr) << k.type;
    }
}

}  // namespace

namespace platform {
namespace {

TEST_F(FabrikSolverTest, TheEndBoneKeepsItsReferenceTurnWhateverTurnedItBetweenSolves) {
    // Two bones take the direct construction, three the general passes: each ends in the same hold.
    const std::vector<std::vector<vec3>> chains{{{1, 0.2f, 0}, {1, -0.2f, 0}},
                                                {{1, 0.2f, 0}, {1, -0.2f, 0}, {0.6f, 0.1f, 0}}};
    for (const std::vector<vec3>& offsets : chains) {
        for (float snapBack : {0.0f, 1.0f}) {
            Chain c = MakeChain(offsets);
            c.solver->snapBackStrength = snapBack;
            c.target->SetPosition({1.5f, 0.6f, 0});
            Step();
            quat reference = c.End()->LocalRotation();
            c.End()->SetLocalRotation(AngleAxis(40, vec3(0, 0, 1)));  // a stray turn of the end bone
            c.solver->SolveNow();
            EXPECT_LE(glm::distance(c.End()->Position(), c.target->Position()), 1.01e-3f)
                << offsets.size() << " bones, snap back " << snapBack;
            EXPECT_NEAR(std::abs(glm::dot(c.End()->LocalRotation(), reference)), 1, 1e-5f)
                << offsets.size() << " bones, snap back " << snapBack;
            scene.DestroyImmediate(*c.holder);
            scene.DestroyImmediate(*c.target);
        }
    }
}

}  // namespace
}  // namespace platform
