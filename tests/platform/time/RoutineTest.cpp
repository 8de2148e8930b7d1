#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/RoutineFramePool.h"
#include "platform/time/RoutineScheduler.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

std::vector<std::string> journal;

struct Owner : Behaviour {
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }

    Routine Steps(int count) {
        for (int i = 0; i < count; ++i) {
            journal.push_back("step" + std::to_string(i));
            co_await NextFrame{};
        }
        journal.push_back("done");
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds{s};
        journal.push_back("scaled");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime{s};
        journal.push_back("real");
    }
    Routine OnClock(float s, bool realtime) {
        co_await WaitForSecondsOn{s, realtime};
        journal.push_back(realtime ? "on real clock" : "on scaled clock");
    }
    Routine Physics() {
        for (;;) {
            co_await WaitForPhysicsStep{};
            journal.push_back("physics@" + std::to_string(Time::physicsStepCount));
        }
    }
    Routine StopsItself() {
        co_await NextFrame{};
        journal.push_back("before");
        StopRoutine(self);
        journal.push_back("after stop, same step");
        co_await NextFrame{};
        journal.push_back("never");
    }
    Routine AwaitsChild() {
        journal.push_back("parent");
        co_await StartRoutine(Steps(2));
        journal.push_back("parent resumed");
    }
    RoutineHandle self;
};

class RoutineTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override { journal.clear(); }
    std::vector<std::string> Take() {
        std::vector<std::string> j;
        j.swap(journal);
        return j;
    }
    Owner& MakeOwner() {
        Owner& o = scene.CreateNode("Owner").AddComponent<Owner>();
        Step();  // past Start
        Take();
        return o;
    }
};

using Journal = std::vector<std::string>;

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrameAfterUpdates) {
    Owner& o = MakeOwner();
    RoutineHandle h = o.StartRoutine(o.Steps(2));
    EXPECT_EQ(Take(), Journal{"step0"});
    Step();
    Step();
    EXPECT_EQ(Take(), (Journal{"Update", "step1", "LateUpdate", "Update", "done", "LateUpdate"}));
    EXPECT_FALSE(o.IsRoutineRunning(h));
    o.StopRoutine(h);  // finished handle: harmless
}

TEST_F(RoutineTest, ZeroDelayWaitsAFrameAndScaledWaitsFreezeAtTimeScaleZero) {
    Owner& o = MakeOwner();
    o.StartRoutine(o.Seconds(0));
    o.StartRoutine(o.Realtime(0.5f));
    o.StartRoutine(o.Seconds(0.5f));
    EXPECT_EQ(Take(), Journal{});
    Time::timeScale = 0;
    Step(1, 0.1f);
    EXPECT_EQ(Take(), (Journal{"Update", "scaled", "LateUpdate"}));  // zero delay: next frame, even paused
    Step(3, 0.1f);
    Take();
    Step(1, 0.1f);  // 0.5 s of real time have passed; the scaled clock has not moved
    EXPECT_EQ(Take(), (Journal{"Update", "real", "LateUpdate"}));
    Time::timeScale = 1;
    Step(4, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scaled"), 0);
    Step(1, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scaled"), 1);
}

TEST_F(RoutineTest, AWaitOnAChosenClockFollowsThatClock) {
    Owner& o = MakeOwner();
    o.StartRoutine(o.OnClock(0.5f, true));
    o.StartRoutine(o.OnClock(0.5f, false));
    Time::timeScale = 0;
    Step(5, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "on real clock"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "on scaled clock"), 0);
    Time::timeScale = 1;
    Step(5, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "on scaled clock"), 1);
}

TEST_F(RoutineTest, DeactivatingOrDisablingTheOwnerStopsItsRoutines) {
    Owner& o = MakeOwner();
    std::size_t framesBefore = RoutineFramePool::LiveFrames();
    RoutineHandle a = o.StartRoutine(o.Steps(100));
    o.GetNode().SetActive(false);
    EXPECT_FALSE(o.IsRoutineRunning(a));
    o.GetNode().SetActive(true);
    RoutineHandle b = o.StartRoutine(o.Steps(100));
    o.SetEnabled(false);
    EXPECT_FALSE(o.IsRoutineRunning(b));
    Take();
    Step(3);
    EXPECT_EQ(Take(), Journal{});  // stopped routines never resume (and the owner is disabled)
    EXPECT_EQ(RoutineFramePool::LiveFrames(), framesBefore);

    LogCapture log;
    EXPECT_TRUE(o.StartRoutine(o.Steps(1)).Empty());  // not active and enabled: nothing starts
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RoutineTest, ARoutineStoppingItselfFinishesItsStepAndIsDestroyed) {
    Owner& o = MakeOwner();
    std::size_t framesBefore = RoutineFramePool::LiveFrames();
    o.self = o.StartRoutine(o.StopsItself());
    Step(2);
    EXPECT_FALSE(o.IsRoutineRunning(o.self));
    EXPECT_EQ(Take(), (Journal{"Update", "before", "after stop, same step", "LateUpdate", "Update", "LateUpdate"}));
    EXPECT_EQ(RoutineFramePool::LiveFrames(), framesBefore);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    Owner& o = MakeOwner();
    o.StartRoutine(o.AwaitsChild());
    Step(2);
    EXPECT_EQ(Take(), (Journal{"parent", "step0", "Update", "step1", "LateUpdate", "Update", "done",
                               "parent resumed", "LateUpdate"}));
}

TEST_F(RoutineTest, PhysicsWaitsResumeAfterEachStep) {
    Owner& o = MakeOwner();
    std::int64_t steps = Time::physicsStepCount;
    o.StartRoutine(o.Physics());
    // 1/60 s is left in the accumulator from the first frame; with 0.04 s more it holds two 0.02 s steps.
    Step(1, 0.04f);
    EXPECT_EQ(Take(), (Journal{"physics@" + std::to_string(steps + 1), "physics@" + std::to_string(steps + 2),
                               "Update", "LateUpdate"}));
    Step(1, 0.005f);  // 1/60 + 0.005 completes the third step
    EXPECT_EQ(Take(), (Journal{"physics@" + std::to_string(steps + 3), "Update", "LateUpdate"}));
}

// Routines due in one pass resume in start order whatever they waited for; a condition made true by an
// earlier routine in the pass is seen in the same pass.
TEST_F(RoutineTest, DueRoutinesOfEveryWaitResumeInStartOrder) {
    Owner& o = MakeOwner();
    struct Waits {
        static Routine Until(bool* flag, const char* name) {
            co_await WaitUntil{[](const void* f) { return *static_cast<const bool*>(f); }, flag};
            journal.push_back(name);
        }
        static Routine Timer(float s, const char* name) {
            co_await WaitForSeconds{s};
            journal.push_back(name);
        }
        static Routine Frames(int n, const char* name, bool* raise = nullptr) {
            for (int i = 0; i < n; ++i) co_await NextFrame{};
            journal.push_back(name);
            if (raise) *raise = true;
        }
    };
    bool flag = false;
    o.StartRoutine(Waits::Timer(0.05f, "timer1"));
    o.StartRoutine(Waits::Until(&flag, "until2"));
    o.StartRoutine(Waits::Frames(3, "frames3", &flag));
    o.StartRoutine(Waits::Until(&flag, "until4"));
    o.StartRoutine(Waits::Timer(0.04f, "timer5"));
    o.StartRoutine(Waits::Frames(3, "frames6"));
    Step(2);
    Take();
    Step();  // 3/60 s: both timers are due, the frame counts run out, the flag goes up midway
    EXPECT_EQ(Take(), (Journal{"Update", "timer1", "frames3", "until4", "timer5", "frames6", "LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"Update", "until2", "LateUpdate"}));
}

// Routines that wait a frame again are filed back in place while the pass walks them; what else is
// filed during the pass (routines started, stopped, or leaving for another wait and coming back) must
// still resume from the next frame, in start order. Large passes take a prefetching walk: both sizes.
TEST_F(RoutineTest, StartsStopsAndOtherWaitsDuringAPassKeepStartOrder) {
    struct Pass {
        Owner* owner = nullptr;
        std::vector<RoutineHandle> handles;
        std::vector<int> log;
        bool act = false;
    };
    struct Members {
        // On the acting frame: 3k stops 3k+1 (not yet resumed), 3k+2 stops 3k (already resumed), 5k
        // starts a child, 7k waits on a zero-second timer once.
        static Routine Member(Pass& p, int id) {
            for (;;) {
                co_await NextFrame{};
                p.log.push_back(id);
                if (!p.act) continue;
                if (id % 3 == 0 && id + 1 < int(p.handles.size())) p.owner->StopRoutine(p.handles[id + 1]);
                if (id % 3 == 2) p.owner->StopRoutine(p.handles[id - 2]);
                if (id % 5 == 0) p.owner->StartRoutine(Child(p, id));
                if (id % 7 == 0) {
                    co_await WaitForSeconds{0};  // due next frame, where it logs in its place
                    p.log.push_back(id);
                }
            }
        }
        static Routine Child(Pass& p, int parent) {
            for (;;) {
                co_await NextFrame{};
                p.log.push_back(-1 - parent);
            }
        }
    };
    for (int count : {12, 5000}) {
        Owner& o = MakeOwner();
        std::size_t framesBefore = RoutineFramePool::LiveFrames();
        Pass p{&o, {}, {}, false};
        for (int id = 0; id < count; ++id) p.handles.push_back(o.StartRoutine(Members::Member(p, id)));
        Step();
        p.log.clear();
        p.act = true;
        Step();
        p.act = false;
        std::vector<int> expectedActing, expectedAfter;
        for (int id = 0; id < count; ++id) {
            bool stoppedAhead = id % 3 == 1;
            bool stoppedBehind = id % 3 == 0 && id + 2 < count;
            if (!stoppedAhead) expectedActing.push_back(id);
            if (!stoppedAhead && !stoppedBehind) expectedAfter.push_back(id);
        }
        for (int id = 0; id < count; id += 5)
            if (id % 3 != 1) expectedAfter.push_back(-1 - id);  // children of those not stopped ahead
        EXPECT_EQ(p.log, expectedActing) << count;
        for (int frame = 0; frame < 3; ++frame) {
            p.log.clear();
            Step();
            EXPECT_EQ(p.log, expectedAfter) << count << " routines, frame " << frame;
        }
        o.StopAllRoutines();
        EXPECT_EQ(RoutineFramePool::LiveFrames(), framesBefore);
    }
}

// A local whose destructor acts on its own routine's owner, as routine helpers' guards do.
enum class GuardDoes { StopOwnSlot, StopAllOfOwner, DeactivateOwner };

struct Guarded : Behaviour {
    GuardDoes does = GuardDoes::StopOwnSlot;
    RoutineHandle slot;
    int guardRuns = 0;
    struct Guard {
        Guarded& owner;
        ~Guard() {
            ++owner.guardRuns;
            switch (owner.does) {
                case GuardDoes::StopOwnSlot:
                    owner.StopRoutine(owner.slot);
                    break;
                case GuardDoes::StopAllOfOwner:
                    owner.StopAllRoutines();
                    break;
                case GuardDoes::DeactivateOwner:
                    owner.GetNode().SetActive(false);
                    break;
            }
        }
    };
    Routine Holds(int frames) {
        Guard guard{*this};
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        journal.push_back("held");
    }
    Routine Awaits() {
        co_await NextFrame{};  // by then the slot holds the routine started after this one
        co_await slot;
        journal.push_back("awaiter@" + std::to_string(Time::frameCount));
    }
};

TEST_F(RoutineTest, AGuardThatStopsItsOwnRoutineWhileItIsDestroyedRunsOnce) {
    enum class Trigger { StopRoutine, StopAll, Deactivate };
    for (GuardDoes does : {GuardDoes::StopOwnSlot, GuardDoes::StopAllOfOwner, GuardDoes::DeactivateOwner})
        for (Trigger trigger : {Trigger::StopRoutine, Trigger::StopAll, Trigger::Deactivate}) {
            Guarded& o = scene.CreateNode("Guarded").AddComponent<Guarded>();
            o.does = does;
            Step();
            std::size_t framesBefore = RoutineFramePool::LiveFrames();
            o.StartRoutine(o.Holds(100), &o.slot);
            Step();  // suspended on the next frame
            switch (trigger) {
                case Trigger::StopRoutine:
                    o.StopRoutine(o.slot);
                    break;
                case Trigger::StopAll:
                    o.StopAllRoutines();
                    break;
                case Trigger::Deactivate:
                    o.GetNode().SetActive(false);
                    break;
            }
            EXPECT_EQ(o.guardRuns, 1) << int(does) << "/" << int(trigger);
            EXPECT_FALSE(o.IsRoutineRunning(o.slot));
            EXPECT_EQ(RoutineFramePool::LiveFrames(), framesBefore);
            Step();
            EXPECT_EQ(std::count(journal.begin(), journal.end(), "held"), 0);
        }
}

// A guard that stops its own slot as the routine ends must not turn the finish into a stop: the routine
// awaiting it (started earlier, so already passed in this frame's pass) resumes at once, not a frame late.
TEST_F(RoutineTest, AGuardRunAtTheNaturalEndStillReleasesAwaitersAtOnce) {
    Guarded& o = scene.CreateNode("Guarded").AddComponent<Guarded>();
    Step();
    Take();
    o.StartRoutine(o.Awaits());
    o.StartRoutine(o.Holds(2), &o.slot);
    std::string now = "awaiter@" + std::to_string(Time::frameCount + 2);
    Step(2);
    EXPECT_EQ(Take(), (Journal{"held", now}));
    EXPECT_EQ(o.guardRuns, 1);
}

// The scheduler on its own, its passes called by hand: a second pass in one frame resumes nothing filed
// in that frame, but does resume a routine released by a stop since; a routine stopped by a routine it
// started (inside that start) ends its step and never resumes.
struct Lone : RoutineOwner {};
struct Scripted {
    static Routine Ticks(std::vector<std::string>& log, std::string name) {
        for (;;) {
            co_await NextFrame{};
            log.push_back(name);
        }
    }
    static Routine Awaits(std::vector<std::string>& log, RoutineHandle target) {
        co_await target;
        log.push_back("released");
    }
    static Routine StopsOuter(RoutineScheduler& s, const RoutineHandle& outer) {
        s.Stop(outer);
        co_await NextFrame{};
    }
    static Routine StartsItsStopper(std::vector<std::string>& log, RoutineScheduler& s, RoutineHandle& self) {
        co_await NextFrame{};
        s.Start(StopsOuter(s, self), nullptr);
        log.push_back("outer step ends");
        co_await NextFrame{};
        log.push_back("never");
    }
};

TEST(RoutineSchedulerTest, RepeatedPassesInAFrameAndAStopFromANestedStart) {
    Time::Reset();
    std::vector<std::string> log;
    Lone owner;
    RoutineScheduler s;
    Time::frameCount = 1;
    s.Start(Scripted::Ticks(log, "a"), &owner);
    RoutineHandle forever = s.Start(Scripted::Ticks(log, "forever"), nullptr);
    s.Start(Scripted::Awaits(log, forever), &owner);
    RoutineHandle outer;
    s.Start(Scripted::StartsItsStopper(log, s, outer), nullptr, &outer);

    Time::frameCount = 2;
    s.ResumeFrame();
    EXPECT_EQ(log, (Journal{"a", "forever", "outer step ends"}));
    EXPECT_FALSE(s.IsRunning(outer));
    s.Start(Scripted::Ticks(log, "b"), &owner);  // filed in frame 2: due in frame 3
    log.clear();
    s.ResumeFrame();
    EXPECT_EQ(log, Journal{});
    s.Stop(forever);
    s.ResumeFrame();
    EXPECT_EQ(log, Journal{"released"});

    log.clear();
    Time::frameCount = 3;
    s.ResumeFrame();
    EXPECT_EQ(log, (Journal{"a", "b"}));
    EXPECT_EQ(s.ActiveCount(), 2);  // a and b; the stopper ended in this pass
    s.StopAllOwnedBy(&owner);
    EXPECT_EQ(s.ActiveCount(), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(RoutineTest, WaitsStartedAfterTheClocksDivergeRunOnTheirOwnClock) {
    Owner& o = MakeOwner();
    Time::timeScale = 0;
    Step(10, 0.1f);  // a second of pause: the real clock is a second ahead of the scaled one
    Time::timeScale = 1;
    o.StartRoutine(o.Seconds(0.5f));
    o.StartRoutine(o.Realtime(0.5f));
    Step(4, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scaled"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real"), 0);
    Step(1, 0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "scaled"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "real"), 1);
}

TEST_F(RoutineTest, AWaitResumesOnTheFrameItsTimeIsReachedDespiteFloatSums) {
    // 0.1 s at 0.02 s frames is frame 5, though five float steps of 0.02 fall a hair short of 0.1.
    for (float wait : {0.1f, 0.3f, 0.7f}) {
        Owner& o = MakeOwner();
        o.StartRoutine(o.Seconds(wait));
        int frames = 0;
        while (std::count(journal.begin(), journal.end(), "scaled") == 0 && frames < 100) {
            Step(1, 0.02f);
            ++frames;
        }
        EXPECT_EQ(frames, int(std::lround(wait / 0.02f))) << wait;
        journal.clear();
    }
}

// A routine whose cleanup starts another routine on the same owner, as a finishing animation does.
struct Successor : Behaviour {
    struct Cleanup {
        Successor& owner;
        ~Cleanup() { owner.StartRoutine(owner.Next()); }
    };
    Routine Holds() {
        Cleanup cleanup{*this};
        for (;;) co_await NextFrame{};
    }
    Routine Next() {
        for (;;) {
            journal.push_back("next");
            co_await NextFrame{};
        }
    }
};

TEST_F(RoutineTest, ARoutineStartedByCleanupDuringStopAllRoutinesKeepsRunning) {
    Successor& o = scene.CreateNode("Successor").AddComponent<Successor>();
    Step();
    o.StartRoutine(o.Holds());
    o.StartRoutine(o.Holds());
    Step();
    o.StopAllRoutines();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "next"), 2);  // each first step inside the stop
    journal.clear();
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "next"), 2);
    o.GetNode().SetActive(false);  // deactivation ends them; their own cleanups start nothing more
}

}  // namespace
}  // namespace platform
