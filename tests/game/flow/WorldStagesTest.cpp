#include <gtest/gtest.h>

#include "game/character/ActorNew.h"
#include "game/flow/Stage.h"
#include "game/flow/World.h"
#include "game/goals/CheckPointsSet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "standard/util/ChasingCameraUnit.h"
#include "tests/support/EngineFixture.h"

namespace game {
namespace {

using namespace platform;

// Stage templates live in a scene that never runs, as loaded templates do.
class WorldStagesTest : public limber::testing::EngineFixture {
protected:
    Stage& MakeTemplate(const char* name, bool kiss, bool stand) {
        Node& root = templates.CreateNode(name);
        Node& player = templates.CreateNode("Player", &root);
        player.AddComponent<Rigidbody>().SetKinematic(true);
        auto& actor = player.AddComponent<ActorNew>();
        templates.CreateNode("Preview", &root).AddComponent<ActorNew>();
        templates.CreateNode("Points", &root).AddComponent<CheckPointsSet>();
        Node& rig = templates.CreateNode("Rig", &root);
        Node& anchor = templates.CreateNode("Anchor", &rig);
        templates.CreateNode("Camera", &anchor).AddComponent<Camera>();
        rig.AddComponent<standard::ChasingCameraUnit>();
        Node& victory = templates.CreateNode("Victory", &root);
        auto& stage = root.AddComponent<Stage>();
        stage.kissToClear = kiss;
        stage.standToClear = stand;
        stage.playerActor = &actor;
        stage.victoryEffect = &victory;
        stage.cameraSize = 1.5f + float(templates.Roots().size());
        return stage;
    }
    void SetUp() override {
        Node& root = scene.CreateNode("World");
        world = &root.AddComponent<World>();
        Node& previewCamera = scene.CreateNode("PreviewCamera");
        previewCamera.AddComponent<Camera>().orthographic = true;
        world->previewCamera = &previewCamera;
        world->stagePrefabs = {&MakeTemplate("Both", true, true), &MakeTemplate("Points", false, false),
                               &MakeTemplate("Stand", false, true)};
        Step();
    }
    float PreviewSize() const { return world->previewCamera->GetComponent<Camera>()->orthographicSize; }

    Scene templates{"Templates", false};
    World* world = nullptr;
};

TEST_F(WorldStagesTest, EachTemplateIsMadeOnceAndOnlyTheLiveStageIsActive) {
    world->Init(1);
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
    world->onClear += [&] { ++clears; };
    world->Init(2);  // the copies of the world's lists are taken at Init
    set->onClear();
    EXPECT_EQ(clears, 1);

    world->Init(3);  // stand: the stand check starts on play
    EXPECT_EQ(world->onPlayStarted.Count(), 1);
    EXPECT_TRUE(world->GetPlayerActor()->onContactBegin.Empty());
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
