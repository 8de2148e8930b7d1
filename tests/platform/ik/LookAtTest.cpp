/*
 * Turns a head node toward a moving target through the engine's frames and compares its world axes
 * with the direction between the two. The fixture hangs the head, offset, under a turned and
 * scaled parent, and sets the target before a test body begins. The tests change a node or the
 * component, step the engine, then read the head's world rotation or axes; the last one also makes
 * the turn by a direct call, without a frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ik/LookAt.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::LookAt;
using platform::Node;
using platform::vec3;

class LookAtTest : public limber::testing::EngineFixture {
protected:
    Node& holder = scene.CreateNode("Holder");
    Node& head = scene.CreateNode("Head", &holder);
    Node& target = scene.CreateNode("Target");
    LookAt& look = head.AddComponent<LookAt>();

    void SetUp() override {
        // With the parent turned, the head's local and world rotations differ, so a world turn
        // written as a local one would miss the target.
        holder.SetLocalRotation(platform::Euler(10, 40, 25));
        holder.SetLocalScale({2, 2, 2});
        head.SetLocalPosition({0.2f, 0.5f, 0});
        look.target = &target;
    }
};

TEST_F(LookAtTest, TurnsForwardTowardTheTargetWithWorldUpAfterEveryFrame) {
    for (vec3 t : {vec3(3, 1, 2), vec3(-2, 0.5f, -1), vec3(0.5f, -3, 0.2f)}) {
        target.SetPosition(t);
        Step();
        vec3 toTarget = glm::normalize(t - head.Position());
        // A cosine above 0.99999 allows an error of about a quarter of a degree.
        EXPECT_GT(glm::dot(head.Forward(), toTarget), 0.99999f);
        // Up stays in the plane of forward and world up, on its upper side; right stays level.
        EXPECT_NEAR(head.Right().y, 0.0f, 1e-5f);
        EXPECT_GT(head.Up().y, 0.0f);
    }
}

TEST_F(LookAtTest, DegenerateTargetsKeepAFiniteRotation) {
    target.SetPosition({1, 0, 1});
    Step();
    platform::quat before = head.Rotation();
    // Target minus head is now the zero vector, which cannot be normalised into a direction.
    target.SetPosition(head.Position());  // on the node: keeps the last turn
    Step();
    EXPECT_LT(platform::Angle(head.Rotation(), before), 1e-3f);

    // Forward becomes parallel to world up, which leaves the sideways axis undetermined, so this
    // case checks the aim and finite components but no level right axis.
    target.SetPosition(head.Position() + vec3(0, 2, 0));  // straight above
    Step();
    EXPECT_GT(glm::dot(head.Forward(), vec3(0, 1, 0)), 0.99999f);
    platform::quat q = head.Rotation();
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
}

TEST_F(LookAtTest, AStillLookIsLeftAloneAndATurnOrMoveOfItsNodeIsAimedAgain) {
    target.SetPosition({3, 1, 2});
    Step();
    // Equal versions after two more frames show that nothing wrote the head's transform, not even
    // with the same rotation.
    unsigned still = head.WorldVersion();
    Step(2);
    EXPECT_EQ(head.WorldVersion(), still);
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"node turned", [this] { head.SetRotation(platform::Euler(0, 0, 50)); }},
        {"node carried",
         [this] {
             holder.SetPosition({0, -2, 1});
         }},
        {"target moved",
         [this] {
             target.SetPosition({-2, 0.5f, -1});
         }},
    };
    // The changes add up: the last case aims from the carried holder's position.
    for (const Case& k : cases) {
        k.apply();
        Step();
        EXPECT_GT(glm::dot(head.Forward(), glm::normalize(target.Position() - head.Position())), 0.99999f)
            << k.change;
    }
}

TEST_F(LookAtTest, DisabledOrWithoutTargetLeavesTheNodeAlone) {
    platform::quat start = head.Rotation();
    look.target = nullptr;
    Step();
    EXPECT_EQ(head.Rotation(), start);

    look.target = &target;
    target.SetPosition({-3, 2, 1});
    look.SetEnabled(false);
    Step(2);
    EXPECT_EQ(head.Rotation(), start);
    look.Apply();  // an explicit turn still runs
    EXPECT_GT(glm::dot(head.Forward(), glm::normalize(target.Position() - head.Position())), 0.99999f);
}

}  // namespace
