#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/NpcActor.h"
#include "platform/scene/Node.h"
#include "tests/game/support/StepScript.h"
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
    void SetUp() override { MakeWorld(); }
    // A fresh world: its verdict of an attempt is given once, so each judged case takes its own.
    void MakeWorld() {
        Node& root = scene.CreateNode("World");
        world = &root.AddComponent<World>();
        effect = &scene.CreateNode("KissEffect");
        world->kissSuccessEffect = effect;
        verdicts.Listen(world->onProgress, world->onClear, world->onFail);
        script = &root.AddComponent<game::testing::StepScript>();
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
        return verdicts.RunToVerdict([this] { Step(1, frame); });
    }
    World* world = nullptr;
    game::testing::StepScript* script = nullptr;
    float frame = kDt;  // the frame length RunToVerdict steps with
    Node* effect = nullptr;
    Node* playerHead = nullptr;
    Node* npcHead = nullptr;
    game::testing::VerdictRecorder verdicts;
    std::vector<float>& progress = verdicts.progress;
    int& clears = verdicts.clears;
    int& fails = verdicts.fails;
};

// The kiss fill and its decay count physics steps (0.02 s each), as the mouth's detector reports at
// each one: the same contacts, step for step, give the same kiss time and the clear at the same step at
// every frame rate.
TEST_F(WorldJudgeTest, KissTimeFillsDrainsAndClearsAtTheSameStepAtEveryFrameRate) {
    for (float length : game::testing::kFrameLengths) {
        frame = length;
        SCOPED_TRACE(std::to_string(int(1 / frame + 0.5f)) + " fps");
        world->Init(1);  // no templates: only ends the attempt before and empties the kiss time
        verdicts.Reset();
        float atStep80 = -1, atStep100 = -1;
        // Contact from step 1; its end reported before step 81 (1.6 s of fill); a new contact before
        // step 101, after 20 steps (0.4 s) of decay.
        script->beforeStep = [&](std::int64_t step) {
            if (step == 1) world->OnContactBegin(nullptr, vec3(1, 1, 0));
            if (step == 81) {
                atStep80 = world->kissTime;
                world->OnContactEnd();
            }
            if (step == 101) {
                atStep100 = world->kissTime;
                world->OnContactBegin(nullptr, vec3(2, 1.5f, 0));
            }
        };
        script->Begin();
        RunToVerdict();
        EXPECT_NEAR(atStep80, 1.6f, 1e-4f);
        EXPECT_NEAR(atStep100, 1.2f, 1e-4f);
        EXPECT_EQ(clears, 1);
        EXPECT_EQ(verdicts.verdictStep - script->origin, 140);  // 0.8 s of fill after the new contact
        EXPECT_EQ(world->kissTime, World::clearTime);
        EXPECT_EQ(progress.back(), 1.0f);
        EXPECT_TRUE(effect->ActiveSelf());
        limber::testing::ExpectNear(effect->Position(), vec3(2, 1.5f, 0));
        // The verdict is out: a later contact of the same attempt clears nothing again.
        script->beforeStep = nullptr;
        world->OnContactEnd();
        world->OnContactBegin(nullptr, vec3(0));
        Step(int(0.2f / frame), frame);
        EXPECT_EQ(clears, 1);
    }
}

TEST_F(WorldJudgeTest, KissDecayStopsAtZeroAfterAsManyStepsAsTheFill) {
    for (float length : game::testing::kFrameLengths) {
        frame = length;
        SCOPED_TRACE(std::to_string(int(1 / frame + 0.5f)) + " fps");
        world->Init(1);
        verdicts.Reset();
        float atStep40 = -1, atStep41 = -1;
        script->beforeStep = [&](std::int64_t step) {
            if (step == 1) world->OnContactBegin(nullptr, vec3(0));
            if (step == 21) world->OnContactEnd();  // 20 steps of fill, 0.4 s
            if (step == 40) atStep40 = world->kissTime;
            if (step == 41) atStep41 = world->kissTime;
        };
        script->Begin();
        while (script->Steps() < 45) Step(1, frame);
        EXPECT_NEAR(atStep40, 0.02f, 1e-4f);  // one step of kiss left after 19 of decay
        EXPECT_EQ(atStep41, 0.0f);
        EXPECT_EQ(world->kissTime, 0.0f);
        EXPECT_EQ(progress.back(), 0.0f);
        EXPECT_EQ(clears + fails, 0);
    }
}

TEST_F(WorldJudgeTest, InitEndsTheKissRoutineOfTheAttemptBefore) {
    world->OnContactBegin(nullptr, vec3(0));
    Step(100, kDt);
    world->Init(1);  // no templates: logged, nothing live, but the old attempt is over
    Step(200, kDt);
    EXPECT_EQ(clears + fails, 0);
    EXPECT_EQ(world->kissTime, 0.0f);
}

// The stand check reads both heads at every physics step and counts steps: the verdict comes at the same
// step at every frame rate.
// The stand verdict comes when the 3 s are up (step 150): a clear needs the net standing time past 2 s
// before then and both figures still upright at the end, not lying or falling with a head held high.
TEST_F(WorldJudgeTest, TheStandVerdictComesAtTheSameStepAtEveryFrameRate) {
    struct Case {
        const char* what;
        int playerDownUntil;  // the player lies down for steps 1 to this
        int npcDownEvery;     // and, when not 0, the friend is down on every step that is a multiple of it
        int playerDownFrom;   // and, when not 0, the player lies down from this step on
        float playerTilt;     // and from step 140 on its body is turned this many degrees from upright
        int npcDownFrom;      // the same two for the friend
        float npcTilt;
        bool cleared;
    } cases[] = {
        {"both up", 0, 0, 0, 0, 0, 0, true},
        {"half a second down", 25, 0, 0, 0, 0, 0, false},  // can no longer pass 2 s before 3 s
        {"friend down every second step", 0, 2, 0, 0, 0, 0, false},
        // Stood long enough, but lies when time is up.
        {"up for 2.8 s, then down", 0, 0, 141, 0, 0, 0, false},
        {"falling at the end, head still high", 0, 0, 0, 60, 0, 0, false},
        {"leaning at the end", 0, 0, 0, 30, 0, 0, true},
        // Both are judged from the pose of the very step.
        {"down at the last step", 0, 0, 150, 0, 0, 0, false},
        {"friend down at the last step", 0, 0, 0, 0, 150, 0, false},
        {"friend falling at the end, head still high", 0, 0, 0, 0, 0, 60, false},
    };
    for (float length : game::testing::kFrameLengths)
        for (const Case& c : cases) {
            frame = length;
            MakeWorld();
            MakeStandStage();
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(1 / frame + 0.5f)) + " fps");
            verdicts.Reset();
            Node& body = world->GetPlayerActor()->GetNode();
            Node& friendBody = world->stage->npcActor->GetNode();
            script->beforeStep = [&](std::int64_t step) {
                bool fallen = c.playerDownFrom && step >= c.playerDownFrom;
                bool friendFallen = c.npcDownFrom && step >= c.npcDownFrom;
                SetStanding(step > c.playerDownUntil && !fallen,
                            !(c.npcDownEvery && step % c.npcDownEvery == 0) && !friendFallen);
                if (step >= 140) {
                    body.SetRotation(glm::angleAxis(glm::radians(c.playerTilt), vec3(0, 0, 1)));
                    friendBody.SetRotation(glm::angleAxis(glm::radians(c.npcTilt), vec3(0, 0, 1)));
                }
            };
            SetStanding(true, true);
            script->Begin();
            world->StartStandCheck();
            RunToVerdict();
            EXPECT_EQ(clears, c.cleared ? 1 : 0);
            EXPECT_EQ(fails, c.cleared ? 0 : 1);
            EXPECT_EQ(verdicts.verdictStep - script->origin, 150);
            if (c.playerDownUntil == 25) EXPECT_FLOAT_EQ(progress[25], -0.25f);  // below 0 while down
            if (c.cleared) EXPECT_EQ(progress.back(), 1.0f);
        }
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
