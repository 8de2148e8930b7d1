/*
 * Checks how touches and mouse events queued on a headless backend merge into one primary pointer.
 * A table of cases lists frames; for each one the test queues its event, steps the engine once and
 * compares what the static Input calls report with the expected values. Frames within a case build
 * on each other, because the backend and engine live for the whole case and are replaced for the
 * next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/Input.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

class HeadlessInputTest : public limber::testing::EngineFixture {};

// What the primary pointer shows after one frame's queued events.
struct PointerFrame {
    std::function<void(HeadlessBackend&)> queue;
    // Down and up mark the single frame of a change, while held spans the frames between: a press
    // expects true, true, false and a lift expects false, false, true.
    bool down, held, up;
    vec2 position;
    // An ended touch still counts in the frame that reports it, so a lift frame expects 1 and the
    // empty frame after it 0.
    int touches;
};

Touch At(int finger, vec2 position, TouchPhase phase) {
    return {finger, position, vec2(0), phase};
}

// A touch drives the primary pointer once, as on a phone: the first finger down while nothing holds the
// pointer owns it until it lifts; other fingers and the mouse wait meanwhile.
TEST_F(HeadlessInputTest, TheFirstTouchDrivesThePrimaryPointer) {
    // Three distinct points, so an expected position tells which event last moved the pointer.
    const vec2 a{10, 20}, b{30, 40}, c{50, 60};
    struct Case {
        const char* name;
        std::vector<PointerFrame> frames;
    };
    const Case cases[] = {
        {"press, drag, lift",
         {{[&](HeadlessBackend& h) { h.QueueTouch(At(0, a, TouchPhase::Began)); }, true, true, false, a, 1},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(0, b, TouchPhase::Moved)); }, false, true, false, b, 1},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(0, c, TouchPhase::Ended)); }, false, false, true, c, 1},
          {[](HeadlessBackend&) {}, false, false, false, c, 0}}},
        {"a second finger leaves the pointer alone",
         {{[&](HeadlessBackend& h) { h.QueueTouch(At(0, a, TouchPhase::Began)); }, true, true, false, a, 1},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(1, b, TouchPhase::Began)); }, false, true, false, a, 2},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(1, c, TouchPhase::Ended)); }, false, true, false, a, 2},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(0, b, TouchPhase::Canceled)); }, false, false, true, b,
           1}}},
        {"the mouse waits while a finger holds the pointer",
         {{[&](HeadlessBackend& h) { h.QueueTouch(At(0, a, TouchPhase::Began)); }, true, true, false, a, 1},
          {[&](HeadlessBackend& h) { h.QueuePointer(b, true); }, false, true, false, a, 1},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(0, a, TouchPhase::Ended)); }, false, false, true, a, 1},
          {[&](HeadlessBackend& h) { h.QueuePointer(c, true); }, true, true, false, c, 0}}},
        {"a touch while the mouse is held is only a touch",
         {{[&](HeadlessBackend& h) { h.QueuePointer(a, true); }, true, true, false, a, 0},
          {[&](HeadlessBackend& h) { h.QueueTouch(At(0, b, TouchPhase::Began)); }, false, true, false, a, 1},
          {[&](HeadlessBackend& h) { h.QueuePointer(c, false); }, false, false, true, c, 1}}},
    };
    for (const Case& test : cases) {
        // The backend is declared first because the engine is built on it and must be destroyed
        // before it.
        HeadlessBackend fresh;
        Engine own(fresh);
        for (std::size_t i = 0; i < test.frames.size(); ++i) {
            const PointerFrame& f = test.frames[i];
            // Queueing comes before the step, since the step turns queued events into this frame's
            // state.
            f.queue(fresh);
            own.Step(kFrame);
            SCOPED_TRACE(::testing::Message() << test.name << ", frame " << i);
            EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
            EXPECT_EQ(Input::GetMouseButton(0), f.held);
            EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
            EXPECT_EQ(Input::MousePosition(), f.position);
            EXPECT_EQ(Input::TouchCount(), f.touches);
        }
    }
}

}  // namespace
}  // namespace platform
