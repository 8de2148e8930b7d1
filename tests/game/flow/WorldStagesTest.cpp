#include <gtest/gtest.h>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"

namespace game {
namespace {

using namespace platform;

// The world as content makes it, with stage templates from the fixture folder (Both: kiss and stand
// set, Points: check points, Stand: stand).
class WorldStagesTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        AssetDatabase::SetRoot(LIMBER_FLOW_FIXTURES);
        world = LoadWorld(R"(["stages/Both:Stage", "stages/Points:Stage", "stages/Stand:Stage"])");
        Step();
    }
    void TearDown() override { AssetDatabase::SetRoot(LIMBER_CONTENT_DIR); }

    World* LoadWorld(const std::string& stagePrefabs) {
        std::string text = R"({ "name": "World",
            "components": [ { "type": "World", "previewCamera": "@PreviewCamera", "stagePrefabs": )" +
                           stagePrefabs + R"( } ],
            "children": [ { "name": "PreviewCamera", "components": [ { "type": "Camera", "orthographic": true } ] } ] })";
        Result<Node*> loaded = ContentLoader::LoadTree("world.json", text, scene);
        EXPECT_TRUE(loaded) << loaded.ErrorMessage();
        return loaded ? loaded.Value()->GetComponent<World>() : nullptr;
    }
    float PreviewSize() const { return world->previewCamera->GetComponent<Camera>()->orthographicSize; }

    World* world = nullptr;
};

TEST_F(WorldStagesTest, EachTemplateIsReadAndMadeOnceAtItsFirstPlayAndOnlyTheLiveStageIsActive) {
    ASSERT_NE(world, nullptr);
    for (const char* name : {"stages/Both", "stages/Points", "stages/Stand"})
        EXPECT_FALSE(AssetDatabase::IsTemplateLoaded(name)) << name << " was read before its stage came up";
    world->Init(1);
    EXPECT_TRUE(AssetDatabase::IsTemplateLoaded("stages/Both"));
    EXPECT_FALSE(AssetDatabase::IsTemplateLoaded("stages/Points"));
    Stage* first = world->stage;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().Parent(), &world->GetNode());
    EXPECT_EQ(first->GetNode().Name(), "Both(Clone)");
    EXPECT_EQ(world->successEffect, first->victoryEffect);
    EXPECT_FALSE(world->successEffect->ActiveSelf());
    EXPECT_EQ(PreviewSize(), first->cameraSize);
    world->Init(2);
    EXPECT_FALSE(first->GetNode().ActiveSelf());
    EXPECT_TRUE(world->stage->GetNode().ActiveSelf());
    EXPECT_EQ(PreviewSize(), world->stage->cameraSize);
    world->Init(4);  // count + 1: the first instance again
    EXPECT_EQ(world->stage, first);
    EXPECT_TRUE(first->GetNode().ActiveSelf());
    world->Init(1);
    world->Init(1);  // the same stage twice in a row
    EXPECT_EQ(world->StageCache().size(), 2u);
    EXPECT_EQ(world->stage, first);
}

TEST_F(WorldStagesTest, TheClearModeIsWiredFromTheStageFlags) {
    world->Init(1);  // kiss and stand both set: a kiss stage
    ActorNew& kisser = *world->GetPlayerActor();
    EXPECT_EQ(kisser.onContactBegin.Count(), 1);
    EXPECT_EQ(kisser.onNoContactTimeout.Count(), 1);
    EXPECT_TRUE(world->onPlayStarted.Empty());

    world->Init(2);  // check points: the set starts on play and raises the world's subscribers
    int clears = 0;
    CheckPointsSet* set = world->stage->checkPointsSet;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(world->onPlayStarted.Count(), 1);
    EXPECT_EQ(set->onFail.Count(), 1);
    world->onClear += [&] { ++clears; };  // after Init: the set forwards to the world's subscribers
    set->onClear();
    EXPECT_EQ(clears, 1);
    world->Init(2);  // the same stage again keeps its wiring, once
    EXPECT_EQ(world->onPlayStarted.Count(), 1);
    EXPECT_EQ(set->onClear.Count(), 1);
    set->onClear();
    EXPECT_EQ(clears, 2);
    world->Init(1);  // and another stage replaces it
    EXPECT_TRUE(world->onPlayStarted.Empty());

    world->Init(3);  // stand: the stand check starts on play
    EXPECT_EQ(world->onPlayStarted.Count(), 1);
    EXPECT_TRUE(world->GetPlayerActor()->onContactBegin.Empty());
}

// A stage whose template is missing or broken is reported when it comes up, naming the file and the
// reason; the world has no live stage then, and the other stages still play.
TEST_F(WorldStagesTest, AStageThatCannotBeReadIsReportedWhenItComesUpAndTheOthersStillPlay) {
    world = LoadWorld(R"(["stages/Points:Stage", "stages/Missing:Stage", "stages/Broken:Stage",
                          "stages/Points", null])");
    ASSERT_NE(world, nullptr);
    const std::string at = "World: " + world->GetNode().Path() + ": stagePrefabs";
    struct Case {
        int n;
        std::string error;  // empty: the stage plays
    } cases[] = {
        {2, at +
                "[1]: template \"stages/Missing\": missing template \"stages/Missing\" (stages/Missing.json: "
                "no such file)"},
        {3, at + "[2]: template \"stages/Broken\": stages/Broken.json: Broken: Stage.playerActor: unknown "
                 "reference \"@Nobody:ActorNew\""},
        {4, ""},  // without a type name: the Stage on the root
        {5, at + "[4] is not set"},
        {1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        LogCapture log;
        world->Init(c.n);
        if (c.error.empty()) {
            ASSERT_NE(world->stage, nullptr);
            EXPECT_TRUE(world->stage->GetNode().ActiveSelf());
            EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
        } else {
            EXPECT_EQ(world->stage, nullptr);
            EXPECT_TRUE(log.Contains(c.error)) << ::testing::PrintToString(log.Lines());
            for (const auto& [key, made] : world->StageCache()) EXPECT_FALSE(made->GetNode().ActiveSelf());
        }
        Step();
    }
    EXPECT_EQ(world->StageCache().size(), 2u);
}

TEST_F(WorldStagesTest, TheStageResetFollowsALoadByATenthOfASecond) {
    world->Init(2);
    ActorNew& player = *world->GetPlayerActor();
    Step(3);  // 0.05 s: started, not yet reset
    player.GetNode().SetPosition(vec3(5, 5, 0));
    Step(1, 0.03f);  // 0.08 s
    EXPECT_EQ(player.GetNode().Position(), vec3(5, 5, 0));
    Step(1, 0.03f);  // 0.11 s
    EXPECT_EQ(player.GetNode().Position(), vec3(0, 0, 0));
}

}  // namespace
}  // namespace game
