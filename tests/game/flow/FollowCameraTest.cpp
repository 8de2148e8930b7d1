/*
 * Drives two cameras that ease towards a target plus an offset and compares their positions with
 * hand-worked fractions of the way. MainCamera is moved by direct ChasePlayer calls, and its own
 * `time` decides when easing ends. SupermanCamera is moved by the engine's physics steps first and
 * by direct calls afterwards.
 */
#include <gtest/gtest.h>

#include "game/flow/MainCamera.h"
#include "game/flow/SupermanCamera.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace game {
namespace {

using namespace platform;
using limber::testing::ExpectNear;

class FollowCameraTest : public limber::testing::EngineFixture {};

TEST_F(FollowCameraTest, MainCameraEasesForOneSecondOfStepsThenSnaps) {
    auto& cam = scene.CreateNode("Cam").AddComponent<MainCamera>();
    cam.offsetPosition = vec3(0, 1, -10);
    cam.offsetRotation = vec3(10, 0, 0);
    vec3 target(4, 0, 0);
    // One step eases by 2 × 0.02 of the way.
    cam.ChasePlayer(target);
    ExpectNear(cam.GetNode().Position(), vec3(4, 1, -10) * 0.04f);
    EXPECT_FLOAT_EQ(cam.time, 0.02f);
    while (cam.time < 1) cam.ChasePlayer(target);
    // Each step leaves 0.96 of the distance, so about 50 steps leave some 13 percent of 10.8
    // units, roughly 1.4. The next call therefore has a visible gap to close at once.
    EXPECT_GT(glm::distance(cam.GetNode().Position(), vec3(4, 1, -10)), 1e-3f);
    cam.ChasePlayer(target);  // time has reached a second: locked on
    ExpectNear(cam.GetNode().Position(), vec3(4, 1, -10), 1e-5f);
    ExpectNear(cam.GetNode().WorldEulerAngles(), vec3(10, 0, 0), 1e-3f);
    float reached = cam.time;
    cam.ChasePlayer(vec3(0, 5, 0));
    ExpectNear(cam.GetNode().Position(), vec3(0, 6, -10), 1e-5f);
    // Once locked on, the camera stops counting time.
    EXPECT_EQ(cam.time, reached);
}

TEST_F(FollowCameraTest, SupermanCameraAlwaysEasesAndChasesItsTargetEachPhysicsStep) {
    Node& hero = scene.CreateNode("Hero");
    auto& cam = scene.CreateNode("Cam").AddComponent<SupermanCamera>();
    // 5 is well past the second after which MainCamera snaps, yet the physics step below still
    // covers just a fifth of the way, to (0, 2, -2).
    cam.time = 5;
    Node& dummy = scene.CreateNode("Dummy");
    auto& late = dummy.AddComponent<SupermanCamera>();
    EXPECT_EQ(late.time, 0.0f);  // reset when created
    cam.offsetPosition = vec3(0, 0, -10);
    cam.target = &hero;
    hero.SetPosition(vec3(0, 10, 0));
    Step(1, Time::fixedDeltaTime);  // starts the components: fixed updates follow from the next frame
    ExpectNear(cam.GetNode().Position(), vec3(0));
    Step(1, Time::fixedDeltaTime);  // one physics step
    ExpectNear(cam.GetNode().Position(), vec3(0, 10, -10) * 0.2f);
    for (int i = 0; i < 200; ++i) cam.ChasePlayer(hero.Position());
    EXPECT_LT(glm::distance(cam.GetNode().Position(), vec3(0, 10, -10)), 1e-3f);
}

}  // namespace
}  // namespace game
