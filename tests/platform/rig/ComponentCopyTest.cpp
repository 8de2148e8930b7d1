// ComponentCopy: a component added by its runtime type, and every reflected field copied across.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/rig/ComponentCopy.h"
#include "platform/rig/TargetFollower.h"
#include "tests/support/EngineFixture.h"

namespace limber::testing {
namespace {

using platform::ComponentCopy;

class ComponentCopyTest : public EngineFixture {};

TEST_F(ComponentCopyTest, AddsAComponentOfTheSamplesRuntimeTypeWithDefaultFields) {
    platform::Node& from = scene.CreateNode("From");
    platform::Node& to = scene.CreateNode("To");
    // Held as a Collider& on purpose: the static type is the abstract base, so only a lookup by
    // runtime type can arrive at SphereCollider.
    platform::Collider& sample = from.AddComponent<platform::SphereCollider>();
    static_cast<platform::SphereCollider&>(sample).radius = 2;
    platform::Component* made = ComponentCopy::AddComponentLike(to, sample);
    auto* sphere = dynamic_cast<platform::SphereCollider*>(made);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(&sphere->GetNode(), &to);
    EXPECT_TRUE(sphere->IsCreated());  // on an active node its creation hook ran at once
    // The sample's radius was set to 2, so 0.5 shows that the new component was built fresh and
    // took no values from it.
    EXPECT_FLOAT_EQ(sphere->radius, 0.5f);
}

TEST_F(ComponentCopyTest, AbstractTypesAreRefusedWithAReason) {
    platform::Node& to = scene.CreateNode("To");
    // The abstract type is registered and can be found by name; the refusal comes later, from
    // AddComponent.
    const platform::ComponentType* collider = platform::ComponentRegistry::Find("Collider");
    ASSERT_NE(collider, nullptr);
    // Has to exist before the call, since the refusal's single log line is what the checks below
    // read.
    platform::LogCapture log;
    EXPECT_EQ(ComponentCopy::AddComponent(to, *collider), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("abstract"), std::string::npos);
    EXPECT_EQ(to.ComponentCount(), 0);
}

TEST_F(ComponentCopyTest, CopiesEveryFieldBaseTypesIncludedAndSharesReferences) {
    platform::Node& target = scene.CreateNode("Target");
    platform::Node& a = scene.CreateNode("A");
    platform::Node& b = scene.CreateNode("B");
    auto& box = a.AddComponent<platform::BoxCollider>();
    box.size = {1, 2, 3};
    box.center = {0.5f, 0, 0};
    auto& copy = b.AddComponent<platform::BoxCollider>();
    ASSERT_TRUE(ComponentCopy::CopyFields(box, copy));
    EXPECT_EQ(copy.size, platform::vec3(1, 2, 3));
    EXPECT_EQ(copy.center, platform::vec3(0.5f, 0, 0));  // a field of the base type

    auto& follower = a.AddComponent<platform::TargetFollower>();
    follower.target = &target;
    auto& other = b.AddComponent<platform::TargetFollower>();
    // The target is a node outside both A and B. The pointer itself is copied, so both followers
    // end up on the same node and nothing is cloned.
    ASSERT_TRUE(ComponentCopy::CopyFields(follower, other));
    EXPECT_EQ(other.target, &target);

    platform::LogCapture log;
    // A BoxCollider and a TargetFollower have different runtime types, so the copy returns false
    // and logs instead of matching fields by name.
    EXPECT_FALSE(ComponentCopy::CopyFields(box, other));
    EXPECT_FALSE(log.Lines().empty());
}

}  // namespace
}  // namespace limber::testing
