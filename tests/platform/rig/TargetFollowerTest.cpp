/*
 * Checks that a TargetFollower keeps its node at the target's position plus an offset. The offset
 * is measured when the component is created and can be assigned afterwards. Each test moves the
 * target or the bone, steps a frame and reads the bone's position.
 */
#include <gtest/gtest.h>

#include "platform/rig/TargetFollower.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace limber::testing {
namespace {

class TargetFollowerTest : public EngineFixture {};

TEST_F(TargetFollowerTest, KeepsTheOffsetItHadWhenCreatedAfterEveryFrame) {
    platform::Node& target = scene.CreateNode("Handle");
    target.SetPosition({0, 1, 0});
    platform::Node& bone = scene.CreateNode("Hips");
    bone.SetPosition({0.1f, 1.2f, 0});
    // Creation runs at once on an active node, before target could be assigned. Waiting for
    // activation lets the offset be measured: (0.1, 1.2, 0) - (0, 1, 0) = (0.1, 0.2, 0).
    bone.SetActive(false);
    auto& follower = bone.AddComponent<platform::TargetFollower>();
    follower.target = &target;
    bone.SetActive(true);
    ExpectNear(follower.offset, {0.1f, 0.2f, 0});
    target.SetPosition({2, 0, 1});
    Step();
    ExpectNear(bone.Position(), {2.1f, 0.2f, 1});
    follower.SetEnabled(false);
    target.SetPosition({0, 0, 0});
    Step();
    ExpectNear(bone.Position(), {2.1f, 0.2f, 1});
    // Apply called directly with no target must leave the bone where it is.
    follower.target = nullptr;
    follower.Apply();
    ExpectNear(bone.Position(), {2.1f, 0.2f, 1});
}

TEST_F(TargetFollowerTest, AStillFollowerLeavesItsNodeAloneAndPutsItBackWhenMoved) {
    platform::Node& target = scene.CreateNode("Handle");
    platform::Node& bone = scene.CreateNode("Hips");
    auto& follower = bone.AddComponent<platform::TargetFollower>();
    follower.target = &target;
    follower.offset = {0, 0.5f, 0};
    Step();
    // An unchanged version over two frames shows that the follower did not write the same position
    // again.
    unsigned still = bone.WorldVersion();
    Step(2);
    EXPECT_EQ(bone.WorldVersion(), still);
    bone.SetPosition({1, 1, 1});
    Step();
    ExpectNear(bone.Position(), {0, 0.5f, 0});
    follower.offset = {0.2f, 0, 0};
    Step();
    ExpectNear(bone.Position(), {0.2f, 0, 0});
}

}  // namespace
}  // namespace limber::testing
