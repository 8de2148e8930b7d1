// The joystick demo scene rolls its ball the way the finger moved from where it went down.
#include <gtest/gtest.h>

#include "platform/assets/ContentLoader.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;

class JoystickDemoSceneTest : public limber::testing::EngineFixture {};

TEST_F(JoystickDemoSceneTest, DraggingRollsTheBallThatWay) {
    auto loaded = ContentLoader::LoadScene(scene, "scenes/joystick-demo");
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Node* ball = scene.Find("Ball");
    ASSERT_NE(ball, nullptr);
    Step(30);
    vec3 start = ball->Position();
    backend.QueuePointer({270, 480}, true);
    Step();
    backend.QueuePointerMove({370, 480});  // right: world +x
    Step(30);
    vec3 afterRight = ball->Position();
    EXPECT_GT(afterRight.x - start.x, 0.2f);
    EXPECT_NEAR(afterRight.z, start.z, 0.05f);
    backend.QueuePointerMove({270, 580});  // up from the centre: world +z
    Step(60);
    EXPECT_GT(ball->Position().z - afterRight.z, 0.2f);
    EXPECT_NEAR(ball->Position().y, start.y, 0.05f);  // on the floor
}

}  // namespace
