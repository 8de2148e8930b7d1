#include <gtest/gtest.h>

#include <vector>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/NpcActor.h"
#include "platform/scene/Node.h"
#include "tests/game/support/VerdictRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace game {
namespace {

using namespace platform;

// Frames of 1/64 s add up exactly.
constexpr float kDt = 1.0f / 64;

class WorldJudgeTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        Node& root = scene.CreateNode("World");
        world = &root.AddComponent<World>();
        effect = &scene.CreateNode("KissEffect");
        world->kissSuccessEffect = effect;
        verdicts.Listen(world->onProgress, world->onClear, world->onFail);
        Step(1, kDt);
    }
    // A live stand stage whose characters stand while `playerUp` / `npcUp` hold a head high.
    void MakeStandStage() {
        Node& stageNode = scene.CreateNode("Stage", &world->GetNode());
        Node& player = scene.CreateNode("Player", &stageNode);
        playerHead = &scene.CreateNode("PlayerHead");
        auto& actor = player.AddComponent<ActorNew>();
        Node& npcNode = scene.CreateNode("Npc", &stageNode);
        npcHead = &scene.CreateNode("NpcHead");
        auto& npc = npcNode.AddComponent<NpcActor>();
        npc.head = npcHead;
        auto& stage = stageNode.AddComponent<Stage>();
        stage.kissToClear = false;
        stage.standToClear = true;
        stage.playerActor = &actor;
        stage.npcActor = &npc;
        world->stage = &stage;
        Step(1, kDt);
        actor.headCenter = playerHead;  // the character has no rig here; its head is this node
        SetStanding(true, true);
    }
    void SetStanding(bool player, bool npc) {
        playerHead->SetPosition(vec3(0, player ? 1.4f : 0.2f, 0));
        npcHead->SetPosition(vec3(0, npc ? 1.4f : 0.2f, 0));
    }
    int RunToVerdict() {
        return verdicts.RunToVerdict([this] { Step(1, kDt); });
    }
    World* world = nullptr;
    Node* effect = nullptr;
    Node* playerHead = nullptr;
    Node* npcHead = nullptr;
    game::testing::VerdictRecorder verdicts;
    std::vector<float>& progress = verdicts.progress;
    int& clears = verdicts.clears;
    int& fails = verdicts.fails;
};

TEST_F(WorldJudgeTest, KissTimeFillsDrainsAndClearsWhereTheLastContactBegan) {
    // Contact for 1.5 s; its end is reported 0.1 s after the last contact event (at 1.6 s); a new
    // contact begins at 2 s.
    world->OnContactBegin(nullptr, vec3(1, 1, 0));
    Step(102, kDt);  // 1.6 s to the frame
    EXPECT_NEAR(world->kissTime, 1.6f, kDt);
    world->OnContactEnd();
    Step(26, kDt);  // to 2 s
    EXPECT_NEAR(world->kissTime, 1.2f, kDt);
    EXPECT_EQ(clears + fails, 0);
    world->OnContactBegin(nullptr, vec3(2, 1.5f, 0));
    int frames = RunToVerdict();
    EXPECT_NEAR(frames * kDt, 0.8f, 2 * kDt);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(world->kissTime, World::clearTime);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(effect->ActiveSelf());
    limber::testing::ExpectNear(effect->Position(), vec3(2, 1.5f, 0));
    // The verdict is out: a later contact of the same attempt clears nothing again.
    world->OnContactEnd();
    world->OnContactBegin(nullptr, vec3(0));
    Step(10, kDt);
    EXPECT_EQ(clears, 1);
}

TEST_F(WorldJudgeTest, KissDecayStopsAtZero) {
    world->OnContactBegin(nullptr, vec3(0));
    Step(16, kDt);
    world->OnContactEnd();
    Step(40, kDt);
    EXPECT_EQ(world->kissTime, 0.0f);
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_EQ(clears + fails, 0);
}

TEST_F(WorldJudgeTest, InitEndsTheKissRoutineOfTheAttemptBefore) {
    world->OnContactBegin(nullptr, vec3(0));
    Step(100, kDt);
    world->Init(1);  // no templates: logged, nothing live, but the old attempt is over
    Step(200, kDt);
    EXPECT_EQ(clears + fails, 0);
    EXPECT_EQ(world->kissTime, 0.0f);
}

TEST_F(WorldJudgeTest, StandingFromTheStartClearsOnceTheNetTimePassesTwoSeconds) {
    MakeStandStage();
    world->StartStandCheck();
    EXPECT_EQ(RunToVerdict(), 129);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(progress.back(), 1.0f);
}

TEST_F(WorldJudgeTest, LyingDownForHalfASecondFailsAtThreeSecondsWithNegativeProgressFirst) {
    MakeStandStage();
    SetStanding(false, true);
    world->StartStandCheck();
    Step(32, kDt);
    EXPECT_FLOAT_EQ(progress.back(), -0.25f);
    SetStanding(true, true);
    int frames = 32 + RunToVerdict();
    EXPECT_EQ(frames, 192);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(clears, 0);
}

TEST_F(WorldJudgeTest, TemplateIndexCyclesAndAcceptsAnyStoredNumber) {
    struct Case {
        int n, count, index;
    } cases[] = {{1, 4, 0}, {4, 4, 3}, {5, 4, 0},  {9, 4, 0},          {7, 3, 0},
                 {1, 1, 0}, {0, 4, 3}, {-1, 4, 2}, {2147483647, 4, 2}, {-2147483647 - 1, 4, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(World::TemplateIndex(c.n, c.count), c.index) << c.n << " of " << c.count;
}

}  // namespace
}  // namespace game
