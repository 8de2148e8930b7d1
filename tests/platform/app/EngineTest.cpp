/*
 * Pins down what the engine does in a frame and around it: the order of phases, how time is capped
 * and scaled, background pauses, quit requests, scene unloading and work queued for after the
 * draw. Small probes append a word to one shared journal when they are called, and tests compare
 * that list with the expected sequence. Tests clear the journal just before the part they measure,
 * because setup frames and earlier tests write to it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

std::vector<std::string> journal;

struct FrameProbe : Behaviour {
    void FixedUpdate() override { journal.push_back("FixedUpdate"); }
    void Update() override { journal.push_back("Update"); }
    void LateUpdate() override { journal.push_back("LateUpdate"); }
    // Waits before it writes, so starting the routine adds nothing to the journal. It never ends
    // by itself, which gives one entry for each frame that resumes it.
    Routine Loop() {
        for (;;) {
            co_await NextFrame{};
            journal.push_back("routine");
        }
    }
    // Resumed by physics steps and not by frames: a frame with several steps can add several
    // entries, and one without steps adds none.
    Routine Physics() {
        for (;;) {
            co_await WaitForPhysicsStep{};
            journal.push_back("after step");
        }
    }
};

struct StepProbe : SceneSystem {
    void FixedStep(float seconds) override {
        // Written in whole milliseconds, so a 0.02 s step reads "step 20" and the expected list
        // stays free of float formatting.
        journal.push_back("step " + std::to_string(int(seconds * 1000)));
    }
    void PointerEvents() override { journal.push_back("pointer"); }
    void EndOfFrame() override { journal.push_back("end"); }
};

// Destroys another node from its own destroy hook, as a manager tearing down its helpers might.
struct TakesOtherAlong : Behaviour {
    // Not owned, and left null when there is nothing to take along. When set, the node must still
    // be alive at the time this hook runs.
    Node* other = nullptr;
    void OnDestroy() override {
        if (other) GetNode().GetScene().DestroyImmediate(*other);
    }
};

class EngineTest : public limber::testing::EngineFixture {};

TEST_F(EngineTest, PhasesRunInFrameOrder) {
    scene.AddSystem(std::make_unique<StepProbe>());
    FrameProbe& p = scene.CreateNode("P").AddComponent<FrameProbe>();
    // A frame of zero length gets the start-up work out of the way without a physics step. The
    // routines are started after it and the journal cleared, so the measured frame holds one round
    // of each phase.
    Step(1, 0.0f);  // Start
    p.StartRoutine(p.Loop());
    p.StartRoutine(p.Physics());
    journal.clear();
    Step(1, 0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "step 20", "after step", "pointer", "Update",
                                                 "routine", "LateUpdate", "end"}));
}

TEST_F(EngineTest, DeltaTimeIsCappedAndScaled) {
    // The cap applies to scaled time, while the unscaled delta keeps the full 2 s. One third of a
    // second holds 16 whole steps of 0.02 s, with about 0.013 s left over.
    Step(1, 2.0f);  // a long hitch: scaled time moves at most a third of a second
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 2.0f);
    EXPECT_EQ(Time::physicsStepCount, 16);  // 1/3 s of 0.02 s steps
    Time::timeScale = 0.5f;
    // Half scale turns 0.1 s into 0.05 s. Time::time adds up the capped and scaled deltas, 1/3 +
    // 0.05, whereas realtimeSinceStartup adds the raw ones, 2 + 0.1.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
    EXPECT_NEAR(Time::time, 1.0 / 3.0 + 0.05, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.1, 1e-6);
}

TEST_F(EngineTest, PhysicsStepsPerFrameAreCappedAndTheDropIsSaidOnce) {
    LogCapture log;
    Time::timeScale = 100;
    // The frame itself is short, so the cap on long frames does not cut it; the scale of 100 is
    // what makes 83 steps due. 18 steps use 0.36 s, and the remaining 1.31 s is thrown away.
    Step(1, 1.0f / 60.0f);  // 1.67 s of scaled time: 83 steps due
    EXPECT_EQ(Time::physicsStepCount, 18);
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(Time::physicsStepCount, 36);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(
        log.Lines()[0],
        "Engine: physics fell behind: at most 18 steps a frame, 1.31 s of scaled time dropped (said once)");
    // What was dropped does not come back later.
    Time::timeScale = 1;
    // Exactly one more step, from 36 to 37. A backlog kept from the earlier frames would have
    // pushed the count higher.
    Step(1, 0.02f);
    EXPECT_EQ(Time::physicsStepCount, 37);
}

TEST_F(EngineTest, AnAppThatDoesNotRunInTheBackgroundStandsStillThere) {
    FrameProbe& p = scene.CreateNode("P").AddComponent<FrameProbe>();
    Step(1, 0.0f);
    journal.clear();
    // This flag and the backend's state work together: being in the background stops frames when
    // the flag is false, as the last part of the test confirms.
    engine.runInBackground = false;
    backend.SetInBackground(true);
    Step(30, 0.02f);
    EXPECT_TRUE(journal.empty()) << "no hook runs in the background";
    EXPECT_EQ(Time::time, 0.0);
    EXPECT_EQ(Time::frameCount, 1);
    backend.QueueQuit();
    Step(1, 0.02f);
    EXPECT_TRUE(engine.Quitting()) << "a quit still reaches a paused app";

    backend.SetInBackground(false);
    // Time is 0.02 s after this frame, so the 0.6 s spent in the background is not made up for on
    // return.
    Step(1, 0.02f);
    EXPECT_FALSE(journal.empty());
    EXPECT_NEAR(Time::time, 0.02, 1e-6);

    // By default an app keeps running while in the background.
    engine.runInBackground = true;
    backend.SetInBackground(true);
    journal.clear();
    Step(1, 0.02f);
    EXPECT_FALSE(journal.empty());
    (void)p;
}

TEST_F(EngineTest, QuitGoesThroughTheHookOnce) {
    int asked = 0;
    bool allow = false;
    engine.quitRequestHook = [&] {
        ++asked;
        return allow;
    };
    backend.QueueQuit();
    // Three frames follow one request. The hook is asked in one of them, and its refusal uses the
    // request up, so closing again needs a new request.
    Step(3);
    EXPECT_FALSE(engine.Quitting());
    EXPECT_EQ(asked, 1);  // a refused close is not asked again every frame
    allow = true;
    backend.QueueQuit();
    engine.Run(10);
    EXPECT_TRUE(engine.Quitting());
    EXPECT_EQ(asked, 2);
}

TEST_F(EngineTest, UnloadingKeepsOnlyMarkedNodesWhichKeepRunning) {
    Scene& level = engine.CreateScene("Level");
    Node& root = level.CreateNode("Root");
    // Kept sits below a root that will be destroyed, at local (1, 2, 3) under (10, 0, 0).
    // Unloading must lift it out as a root and turn its position into world terms, (11, 2, 3). Its
    // child comes along without a mark of its own.
    Node& kept = level.CreateNode("Kept", &root);
    level.CreateNode("KeptChild", &kept);
    level.CreateNode("Other", &root);
    level.CreateNode("OtherRoot");
    kept.SetLocalPosition({1, 2, 3});
    root.SetLocalPosition({10, 0, 0});
    kept.AddComponent<FrameProbe>();
    kept.SetOutlivesScene(true);

    engine.UnloadScene(level);
    ASSERT_EQ(level.Roots().size(), 1u);
    EXPECT_EQ(level.Roots()[0], &kept);
    EXPECT_EQ(kept.Parent(), nullptr);
    EXPECT_EQ(kept.Position(), vec3(11, 2, 3));  // world placement kept
    EXPECT_NE(kept.Find("KeptChild"), nullptr);
    EXPECT_EQ(level.Find("Root"), nullptr);
    EXPECT_EQ(level.Find("OtherRoot"), nullptr);
    journal.clear();
    // A survivor is not merely stored: its Update must still be called after the unload, so the
    // scene that holds it has to keep running.
    Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Update"), journal.end());

    kept.SetOutlivesScene(false);  // unmarked, the next unload takes the scene whole
    std::size_t before = engine.Scenes().size();
    // With no marked node left, the scene itself leaves the engine's list, unlike after the first
    // unload, when it stayed to hold Kept.
    engine.UnloadScene(level);
    EXPECT_EQ(engine.Scenes().size(), before - 1);
}

TEST_F(EngineTest, UnloadingSurvivesADestroyHookThatDestroysAnotherRoot) {
    Scene& level = engine.CreateScene("Level");
    Node& first = level.CreateNode("First");
    Node& second = level.CreateNode("Second");
    // Destroying First also removes Second from the roots while the unload is still working
    // through them. The unload must therefore cope with a root list that shrinks under it.
    first.AddComponent<TakesOtherAlong>().other = &second;
    level.CreateNode("Kept").SetOutlivesScene(true);
    Step();
    engine.UnloadScene(level);
    ASSERT_EQ(level.Roots().size(), 1u);
    EXPECT_EQ(level.Roots()[0]->Name(), "Kept");
}

// Draws nothing, but notes when a window's backend would draw.
struct DrawingBackend : HeadlessBackend {
    // Takes the place of drawing in the journal, so a test can tell whether queued work ran before
    // or after it.
    void Render(Engine&) override { journal.push_back("drawn"); }
};

// After-frame work runs once, after the frame is drawn, in queue order; what is still queued when the
// app goes to the background, a scene is unloaded or the engine stops (a quit) runs then.
TEST(EngineAfterFrameTest, WorkRunsOnceAfterTheDrawAndNoneIsLeftWhenTheAppStops) {
    DrawingBackend backend;
    // Held by pointer because the last case destroys the engine to see what happens to its queue.
    // The backend is declared first, so it outlives the engine that refers to it.
    auto engine = std::make_unique<Engine>(backend);
    Scene& level = engine->CreateScene("Level");
    Scene& other = engine->CreateScene("Other");
    auto note = [](const char* what) { return [what] { journal.push_back(what); }; };
    journal.clear();
    engine->endOfFrameHook = note("end of frame");
    level.RunAfterFrame([&] {
        journal.push_back("write");
        // Work queued while the queue is being run still belongs to the same frame, and it comes
        // before the other scene's work. The second Step adds no further write, which shows that
        // the queue was emptied.
        level.RunAfterFrame(note("write queued by a write"));
    });
    other.RunAfterFrame(note("other scene's write"));
    engine->Step(0.02f);
    engine->Step(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"end of frame", "drawn", "write", "write queued by a write",
                                                 "other scene's write", "end of frame", "drawn"}));

    // The cases build on each other, so their order matters. The first leaves the app paused in
    // the background, the second unloads level, and the last queues on other, because level has
    // gone by then and no engine remains afterwards.
    struct Case {
        const char* name;
        Scene* queuedOn;
        std::function<void()> stop;
    } stops[] = {
        {"sent to the background", &level,
         [&] {
             // By default a background app keeps running frames, which would add the hook and the
             // draw to the journal. With the flag off, Step must still run the queued work, but
             // nothing else.
             engine->runInBackground = false;
             backend.SetInBackground(true);
             engine->Step(0.02f);
         }},
        {"scene unloaded", &level, [&] { engine->UnloadScene(level); }},
        {"engine stopped", &other, [&] { engine.reset(); }},
    };
    for (Case& c : stops) {
        journal.clear();
        c.queuedOn->RunAfterFrame(note("write"));
        c.stop();
        // A single entry means that the work ran once and that stopping caused neither an
        // end-of-frame hook nor a draw.
        EXPECT_EQ(journal, std::vector<std::string>{"write"}) << c.name;
    }
}

}  // namespace
}  // namespace platform
