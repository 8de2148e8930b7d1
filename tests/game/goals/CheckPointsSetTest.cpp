#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/character/ActorNew.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/scene/Node.h"
#include "tests/game/support/StepScript.h"
#include "tests/game/support/VerdictRecorder.h"
#include "tests/support/EngineFixture.h"

namespace game {
namespace {

using namespace platform;

// Frames of 1/64 s add up exactly, so the 2 s and 3 s thresholds fall on known frames.
constexpr float kDt = 1.0f / 64;

class CheckPointsSetTest : public limber::testing::EngineFixture {
protected:
    // A set with one point per entry of `at` (world positions), each measuring its own handle node.
    CheckPointsSet& MakeSet(std::vector<vec3> at) {
        Node& root = scene.CreateNode("Set");
        root.SetActive(false);
        auto& set = root.AddComponent<CheckPointsSet>();
        set.positions = at;
        for (std::size_t i = 0; i < at.size(); ++i) {
            scene.CreateNode("Point", &root).AddComponent<CheckPoint>();
            handles.push_back(&scene.CreateNode("Handle"));
        }
        root.SetActive(true);
        for (std::size_t i = 0; i < set.checkPoints.size(); ++i) {
            set.checkPoints[i]->target = handles[i];
            set.checkPoints[i]->checking = true;
        }
        verdicts.Listen(set.onProgress, set.onClear, set.onFail);
        Step(1, kDt);
        return set;
    }
    // Frames run until a verdict, at most `limit`; returns how many ran.
    int RunToVerdict() {
        return verdicts.RunToVerdict([this] { Step(1, kDt); });
    }
    std::vector<Node*> handles;
    game::testing::VerdictRecorder verdicts;
    std::vector<float>& progress = verdicts.progress;
    int& clears = verdicts.clears;
    int& fails = verdicts.fails;
};

TEST_F(CheckPointsSetTest, InsideTestIsPlanarAndStrict) {
    CheckPointsSet& set = MakeSet({vec3(0, 1, 0)});
    CheckPoint& point = *set.checkPoints[0];
    ASSERT_EQ(point.GetNode().Position(), vec3(0, 1, 0));
    struct Case {
        vec3 handle;
        bool inside;
    } cases[] = {
        {{0, 1, 0}, true},        {{0, 1, 5}, true},    // depth does not count
        {{1, 1, 0}, false},       {{0, 2, -3}, false},  // exactly the radius away is outside
        {{0.6f, 1.79f, 0}, true}, {{0.8f, 1.61f, 0}, false},
    };
    for (const Case& c : cases) {
        handles[0]->SetPosition(c.handle);
        Step(1, kDt);
        EXPECT_EQ(point.isInside, c.inside) << c.handle.x << ", " << c.handle.y << ", " << c.handle.z;
        EXPECT_EQ(point.offset.z, 0.0f);
    }
    point.checking = false;  // kiss stages: the point never measures
    handles[0]->SetPosition(vec3(0, 1, 0));
    point.isInside = false;
    Step(1, kDt);
    EXPECT_FALSE(point.isInside);
}

// The hold is judged at physics steps (0.02 s) from the pose each step made: the same step history gives
// the verdict at the same step, however long the frames are.
TEST_F(CheckPointsSetTest, TheVerdictComesAtTheSameStepAtEveryFrameRate) {
    struct Case {
        const char* what;
        int outsideUntil;  // the handle is outside for steps 1 to this, then inside
        int flickerEvery;  // and, when not 0, outside on every step that is a multiple of this
        bool cleared;
        int step;  // of the verdict, counted from the start
    } cases[] = {
        // Held from the start: the net hold passes 2 s (100 steps) at the 101st.
        {"held", 0, 0, true, 101},
        // Half a second outside first: the net hold can no longer pass 2 s before 3 s (150 steps).
        {"late", 25, 0, false, 150},
        // Out at every second step: frames of one length would see only one side of it.
        {"flicker", 0, 2, false, 150},
        // Out at every tenth step, each counted against the hold: it passes 2 s at step 125.
        {"rare flicker", 0, 10, true, 125},
    };
    for (float frame : game::testing::kFrameLengths)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(1 / frame + 0.5f)) + " fps");
            handles.clear();
            verdicts.Reset();
            CheckPointsSet& set = MakeSet({vec3(0, 1, 0)});
            auto& script = set.GetNode().AddComponent<game::testing::StepScript>();
            script.beforeStep = [&](std::int64_t step) {
                bool out = step <= c.outsideUntil || (c.flickerEvery && step % c.flickerEvery == 0);
                handles[0]->SetPosition(out ? vec3(3, 1, 0) : vec3(0, 1, 0));
            };
            Step(1, 0);  // the script's first frame (its Start) with no step in it
            script.Begin();
            set.StartCheck();
            verdicts.RunToVerdict([&] { Step(1, frame); });
            EXPECT_EQ(clears, c.cleared ? 1 : 0);
            EXPECT_EQ(fails, c.cleared ? 0 : 1);
            EXPECT_EQ(verdicts.verdictStep - script.origin, c.step);
            if (c.outsideUntil == 25) EXPECT_FLOAT_EQ(progress[24], -0.25f);  // below 0 while outside
            if (c.cleared) EXPECT_EQ(progress.back(), 1.0f);
            Step(int(1 / frame), frame);
            EXPECT_EQ(clears + fails, 1) << "one verdict only";
            set.GetNode().SetActive(false);
        }
}

TEST_F(CheckPointsSetTest, ASetWithoutPointsClearsJustAfterTwoSeconds) {
    CheckPointsSet& set = MakeSet({});
    std::int64_t start = platform::Time::physicsStepCount;
    set.StartCheck();
    RunToVerdict();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(verdicts.verdictStep - start, 101);
}

TEST_F(CheckPointsSetTest, InitStopsARunningCheckSoNoLateVerdictArrives) {
    CheckPointsSet& set = MakeSet({vec3(0, 1, 0)});
    handles[0]->SetPosition(vec3(0, 1, 0));
    Step(1, kDt);
    set.StartCheck();
    Step(100, kDt);
    // A character without controls: the points lose their targets and measure nothing.
    auto& actor = scene.CreateNode("Actor").AddComponent<ActorNew>();
    set.Init(actor, true);
    EXPECT_EQ(set.checkPoints[0]->target, nullptr);
    EXPECT_FALSE(set.checkPoints[0]->isInside);
    Step(300, kDt);
    EXPECT_EQ(clears + fails, 0);
}

}  // namespace
}  // namespace game
