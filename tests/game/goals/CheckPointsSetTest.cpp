#include <gtest/gtest.h>

#include <vector>

#include "game/character/ActorNew.h"
#include "game/goals/CheckPoint.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/scene/Node.h"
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

TEST_F(CheckPointsSetTest, APoseHeldFromTheStartClearsTheFrameTheHoldPassesTwoSeconds) {
    CheckPointsSet& set = MakeSet({vec3(0, 1, 0), vec3(5, 5, 0)});
    set.checkPoints[1]->notCheck = true;  // far from its part, and exempt
    handles[0]->SetPosition(vec3(0, 1, 0));
    Step(1, kDt);
    set.StartCheck();
    // The first step counts the current frame; the hold exceeds 2 s at the 129th step.
    EXPECT_EQ(RunToVerdict(), 128);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_FLOAT_EQ(progress[progress.size() - 2], 1.0f);  // 128/64 = 2 is still "at most" the hold
    Step(30, kDt);
    EXPECT_EQ(clears + fails, 1);
}

TEST_F(CheckPointsSetTest, AHalfSecondOutsideAtTheStartFailsAtThreeSeconds) {
    CheckPointsSet& set = MakeSet({vec3(0, 1, 0)});
    handles[0]->SetPosition(vec3(3, 1, 0));
    Step(1, kDt);
    set.StartCheck();
    Step(31, kDt);  // 32 steps outside: 0.5 s
    handles[0]->SetPosition(vec3(0, 1, 0));
    EXPECT_LT(progress.back(), 0.0f);
    EXPECT_FLOAT_EQ(progress.back(), -0.25f);
    int frames = 31 + RunToVerdict();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(frames, 192);  // 3 s of later steps
}

TEST_F(CheckPointsSetTest, ASetWithoutPointsClearsJustAfterTwoSeconds) {
    CheckPointsSet& set = MakeSet({});
    set.StartCheck();
    EXPECT_EQ(RunToVerdict(), 128);
    EXPECT_EQ(clears, 1);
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
