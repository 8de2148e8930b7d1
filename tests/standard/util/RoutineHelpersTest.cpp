/*
 * Checks the helpers that restart, stop and delay routines on a behaviour, the shared wait
 * objects, and setting layers over a node tree. The routine tests keep a handle in a slot on the
 * behaviour and have each routine write to a log, so the order of steps can be compared exactly.
 * Frames advance only through Step, which makes each resume predictable. The wait and layer tests
 * need no engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"
#include "standard/util/BehaviourExtensions.h"
#include "standard/util/NodeExtensions.h"
#include "standard/util/TimeExtensions.h"
#include "tests/support/EngineFixture.h"

namespace standard {
namespace {

using namespace platform;
using namespace BehaviourExtensions;

struct Animator : Behaviour {
    RoutineHandle animateRoutine;
    std::vector<std::string> log;
    int restartsLeft = 0;

    // The name is taken by value because the coroutine keeps using it after each suspension. A
    // reference to a temporary such as the one built for the restart below would dangle by then.
    Routine AnimateRoutine(std::string name) {
        log.push_back(name + " begins");
        for (;;) {
            co_await NextFrame{};
            if (restartsLeft > 0) {
                // The counter belongs to the Animator and is shared by its routines, so with a
                // value of 1 the replacement finds 0 and does not restart in turn.
                --restartsLeft;
                // Restarting the slot from inside the routine it holds stops this one.
                RestartRoutine(*this, animateRoutine, AnimateRoutine(name + "'"));
            }
            log.push_back(name + " ticks");
        }
    }
    // A first step that restarts or stops the slot it was stored in.
    Routine SelfRestarting(bool restart) {
        if (restart)
            RestartRoutine(*this, animateRoutine, AnimateRoutine("replacement"));
        else
            SafeStopRoutine(*this, animateRoutine);
        // Reached only if the routine outlives its own restart or stop. The test expects no "self
        // ticks" in the log, which shows that it does not.
        for (;;) {
            co_await NextFrame{};
            log.push_back("self ticks");
        }
    }
    // Finishes without ever suspending; the co_return is what makes it a coroutine at all.
    Routine Quick() {
        log.push_back("quick");
        co_return;
    }
};

class RoutineHelpersTest : public limber::testing::EngineFixture {
protected:
    Animator& MakeAnimator() {
        Animator& a = scene.CreateNode("A").AddComponent<Animator>();
        Step();
        return a;
    }
};

TEST_F(RoutineHelpersTest, RestartStopsTheOldRoutineAndKeepsTheNewOne) {
    Animator& a = MakeAnimator();
    RestartRoutine(a, a.animateRoutine, a.AnimateRoutine("one"));
    // A copy of the handle, since the next restart overwrites the slot and the old routine could
    // not be asked about otherwise.
    RoutineHandle first = a.animateRoutine;
    RestartRoutine(a, a.animateRoutine, a.AnimateRoutine("two"));
    EXPECT_FALSE(a.IsRoutineRunning(first));
    EXPECT_TRUE(a.IsRoutineRunning(a.animateRoutine));
    Step();
    // "one begins" is there although no frame passed before the second restart: a routine's first
    // step runs right away, and only the later ones wait for frames.
    EXPECT_EQ(a.log, (std::vector<std::string>{"one begins", "two begins", "two ticks"}));
}

TEST_F(RoutineHelpersTest, RestartFromInsideTheSlotRoutine) {
    Animator& a = MakeAnimator();
    a.restartsLeft = 1;
    RestartRoutine(a, a.animateRoutine, a.AnimateRoutine("one"));
    // In the first frame "one" resumes, starts its replacement and finishes its step. The
    // replacement waits for the next frame, so it ticks once in the second.
    Step(2);
    // The old routine finishes the step it was in ("one ticks") and is gone; the new one runs on.
    EXPECT_EQ(a.log, (std::vector<std::string>{"one begins", "one' begins", "one ticks", "one' ticks"}));
    EXPECT_TRUE(a.IsRoutineRunning(a.animateRoutine));
}

TEST_F(RoutineHelpersTest, FirstStepThatRestartsOrStopsItsSlotStopsItself) {
    for (bool restart : {true, false}) {
        Animator& a = MakeAnimator();
        // The slot is changed while this call is still starting the routine. The call must not put
        // its own routine back over the replacement, or into a slot that was just emptied.
        RestartRoutine(a, a.animateRoutine, a.SelfRestarting(restart));
        Step(2);
        if (restart) {
            EXPECT_EQ(a.log, (std::vector<std::string>{"replacement begins", "replacement ticks",
                                                       "replacement ticks"}));
            EXPECT_TRUE(a.IsRoutineRunning(a.animateRoutine));
        } else {
            EXPECT_TRUE(a.log.empty());
            EXPECT_TRUE(a.animateRoutine.Empty());
        }
    }
}

TEST_F(RoutineHelpersTest, SlotEdgeCases) {
    Animator& a = MakeAnimator();
    RoutineHandle empty;
    SafeStopRoutine(a, empty);  // empty slot: nothing happens, stays empty
    EXPECT_TRUE(empty.Empty());

    RestartRoutine(a, a.animateRoutine, a.Quick());  // finished in its first step; the handle stays
    // A slot that is not empty does not mean a running routine; only IsRoutineRunning tells.
    EXPECT_FALSE(a.animateRoutine.Empty());
    EXPECT_FALSE(a.IsRoutineRunning(a.animateRoutine));
    RestartRoutine(a, a.animateRoutine, a.AnimateRoutine("next"));  // stopping the finished one is harmless
    EXPECT_TRUE(a.IsRoutineRunning(a.animateRoutine));
    SafeStopRoutine(a, a.animateRoutine);
    EXPECT_TRUE(a.animateRoutine.Empty());
}

TEST_F(RoutineHelpersTest, DelayExecuteRealAndScaledTime) {
    Animator& a = MakeAnimator();
    int real = 0, scaled = 0, zero = 0;
    Time::timeScale = 0;
    // The last argument selects real time. Two steps of 0.25 s reach 0.5 exactly, so this one
    // fires while the time scale is 0. The scaled delay gains nothing until the scale is 1, then
    // needs two steps of its own.
    DelayExecute(a, 0.5f, [&] { ++real; }, true);
    DelayExecute(a, 0.5f, [&] { ++scaled; });
    DelayExecute(a, 0, [&] { ++zero; });
    EXPECT_EQ(zero, 0);  // never inside the call, even with no delay
    Step(1, 0.25f);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(real, 0);
    Step(1, 0.25f);
    EXPECT_EQ(real, 1);  // half a second of wall time while paused
    EXPECT_EQ(scaled, 0);
    Time::timeScale = 1;
    Step(1, 0.25f);
    EXPECT_EQ(scaled, 0);
    Step(1, 0.25f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real + zero, 2);  // each ran once
}

TEST_F(RoutineHelpersTest, DeactivatingOrStoppingTheOwnerCancelsADelay) {
    Animator& a = MakeAnimator();
    int ran = 0;
    DelayExecute(a, 0.1f, [&] { ++ran; });
    a.GetNode().SetActive(false);
    a.GetNode().SetActive(true);
    DelayExecute(a, 0.1f, [&] { ++ran; });
    a.StopAllRoutines();
    // At 1/60 s a frame, 20 frames are about 0.33 s, well past both delays of 0.1 s, so a
    // surviving one would have run.
    Step(20);
    EXPECT_EQ(ran, 0);
}

TEST_F(RoutineHelpersTest, ADelayWithNoFunctionIsRefusedWithAWarning) {
    Animator& a = MakeAnimator();
    LogCapture log;
    DelayExecute(a, 0.1f, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(log.Lines()[0].rfind("DelayExecute: no function to run on \"", 0), 0u) << log.Lines()[0];
    Step(20);  // the program goes on
    int ran = 0;
    DelayExecute(a, 0.1f, [&] { ++ran; });
    Step(10);
    EXPECT_EQ(ran, 1);
}

TEST(TimeExtensionsTest, ANaNWaitIsRefusedAndCachesNothing) {
    // The cache is shared by the whole process and other tests may have filled it, so the count is
    // compared with its earlier value and not with 0.
    std::size_t before = TimeExtensions::CachedWaitCount();
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // NaN is unequal even to itself, so as a key it could never be found again. Each call gets
        // a wait of 0 seconds and its own warning, 3 in all.
        const WaitForSeconds& wait = TimeExtensions::CachedWait(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(wait.seconds, 0.0f);
    }
    EXPECT_EQ(TimeExtensions::CachedWaitCount(), before);
    EXPECT_EQ(log.Count("CachedWait: a wait of NaN seconds is refused; it resumes on the next frame"), 3);
}

TEST(TimeExtensionsTest, CachedWaitsAreSharedPerExactLength) {
    const WaitForSeconds& one = TimeExtensions::CachedWait(1.0f);
    EXPECT_EQ(&one, &TimeExtensions::CachedWait(1.0f));
    EXPECT_NE(&one, &TimeExtensions::CachedWait(1.5f));
    // nextafter gives the closest float above 1, about 1.0000001, so lengths are matched exactly
    // and not rounded together. The first reference is still read after these additions, so
    // entries must stay in place as the cache grows.
    EXPECT_NE(&one, &TimeExtensions::CachedWait(std::nextafter(1.0f, 2.0f)));
    EXPECT_EQ(one.seconds, 1.0f);
    EXPECT_EQ(&TimeExtensions::PhysicsStepWait(), &TimeExtensions::PhysicsStepWait());
}

TEST(NodeExtensionsTest, SetLayerWithAndWithoutChildren) {
    Scene scene;
    Node& root = scene.CreateNode("Root");
    Node& child = scene.CreateNode("Child", &root);
    Node& grandchild = scene.CreateNode("Grandchild", &child);
    child.SetActive(false);  // inactive nodes are included
    NodeExtensions::SetLayer(root, 8, false);
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_EQ(child.Layer(), 0);
    // Without the last argument the whole subtree is set, down to the grandchild below an inactive
    // child.
    NodeExtensions::SetLayer(root, 9);
    EXPECT_EQ(child.Layer(), 9);
    EXPECT_EQ(grandchild.Layer(), 9);
}

}  // namespace
}  // namespace standard
