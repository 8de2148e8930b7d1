/*
 * Drives the on-screen stick with queued pointer events and checks what it reports. The stick
 * makes three callbacks a frame, direction, force and value, which Make records in one shared list
 * and ExpectFrame reads back from its end. An event has to be queued before the Step that should
 * see it.
 */
#include "standard/frame/JoystickInputManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "tests/support/EngineFixture.h"

using platform::vec3;
using standard::JoystickInputManager;

namespace {

class JoystickInputManagerTest : public limber::testing::EngineFixture {
protected:
    // The screen width is static, so a width set by Make would otherwise carry over into later
    // tests.
    void TearDown() override { platform::Screen::width = 540; }
    // The stick on a screen `width` pixels wide, recording every callback in order.
    JoystickInputManager& Make(int width, float radius = 200) {
        platform::Screen::width = width;
        platform::Node& node = scene.CreateNode("Joystick");
        node.SetActive(false);
        auto& stick = node.AddComponent<JoystickInputManager>();
        stick.radius = radius;
        node.SetActive(true);
        stick.ChangeDirectionAction += [this](vec3 d) { calls.push_back({"direction", d}); };
        // The force is stored in x, so that all three callbacks fit one record type.
        stick.ChangeForceAction += [this](float f) { calls.push_back({"force", vec3(f, 0, 0)}); };
        stick.ChangeValueAction += [this](vec3 v) { calls.push_back({"value", v}); };
        return stick;
    }
    struct Call {
        std::string what;
        vec3 value;
    };
    // The three calls of the last frame, checked for their order.
    void ExpectFrame(vec3 direction, float force, vec3 value, const char* where) {
        // The size is unsigned, so with fewer than three calls the subtraction below would wrap
        // around and point outside the list.
        ASSERT_GE(calls.size(), 3u) << where;
        const Call* last = &calls[calls.size() - 3];
        EXPECT_EQ(last[0].what, "direction") << where;
        EXPECT_EQ(last[1].what, "force") << where;
        EXPECT_EQ(last[2].what, "value") << where;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(last[0].value[i], direction[i], 1e-3f) << where;
            EXPECT_NEAR(last[2].value[i], value[i], 1e-3f) << where;
        }
        EXPECT_NEAR(last[1].value.x, force, 1e-3f) << where;
    }
    std::vector<Call> calls;
};

// The press sets the centre and the drag from it is divided by the fixed radius, here 216 pixels.
// 100 pixels right give 100 / 216, about 0.46, and 500 pixels up are held at 1. The value is the
// direction times the force.
TEST_F(JoystickInputManagerTest, TheDragFromThePressGivesDirectionAndForce) {
    auto& stick = Make(1080);
    EXPECT_FLOAT_EQ(stick.FixedRadius(), 216);
    Step();
    ExpectFrame(vec3(0), 0, vec3(0), "nothing pressed");
    EXPECT_EQ(calls.size(), 3u);  // once a frame

    backend.QueuePointer({500, 800}, true);
    Step();
    ExpectFrame(vec3(0), 0, vec3(0), "the press frame");
    backend.QueuePointerMove({600, 800});
    Step();
    ExpectFrame(vec3(1, 0, 0), 100.0f / 216, vec3(100.0f / 216, 0, 0), "100 pixels right");
    Step();
    EXPECT_EQ(calls.size(), 12u);  // also when nothing changed
    ExpectFrame(vec3(1, 0, 0), 100.0f / 216, vec3(100.0f / 216, 0, 0), "held still");
    backend.QueuePointerMove({500, 1300});
    Step();
    ExpectFrame(vec3(0, 1, 0), 1, vec3(0, 1, 0), "beyond the radius");

    // The centre stays until the next press or a reset.
    stick.ResetTouchCenter();
    backend.QueuePointerMove({500, 1354});
    Step();
    ExpectFrame(vec3(0, 1, 0), 54.0f / 216, vec3(0, 54.0f / 216, 0), "after the reset");
    backend.QueuePointer({500, 1354}, false);
    Step();
    ExpectFrame(vec3(0), 0, vec3(0), "released");
    backend.QueuePointer({100, 100}, true);
    Step();
    backend.QueuePointerMove({100, 50});
    Step();
    ExpectFrame(vec3(0, -1, 0), 50.0f / 216, vec3(0, -50.0f / 216, 0), "a new press is a new centre");
}

// With a radius of zero the force must be 0, not the result of a division by zero. The direction
// is still reported: the drag of (30, 40) is 50 long, which gives (0.6, 0.8).
TEST_F(JoystickInputManagerTest, AStickOfNoSizeGivesNoForce) {
    struct Case {
        int width;
        float radius;
    };
    for (Case c : {Case{0, 200}, Case{1080, 0}}) {
        calls.clear();
        auto& stick = Make(c.width, c.radius);
        backend.QueuePointer({10, 10}, true);
        Step();
        backend.QueuePointerMove({40, 50});
        Step();
        std::string where = "width " + std::to_string(c.width) + " radius " + std::to_string(c.radius);
        ExpectFrame(vec3(0.6f, 0.8f, 0), 0, vec3(0), where.c_str());
        // Released so that the next case begins with a new press. The stick is then destroyed, or
        // it would go on recording into the same list.
        backend.QueuePointer({40, 50}, false);
        Step();
        scene.DestroyImmediate(stick.GetNode());
    }
}

}  // namespace
