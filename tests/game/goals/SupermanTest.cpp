#include <gtest/gtest.h>

#include <algorithm>

#include "game/character/ActorNew.h"
#include "game/goals/Superman.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace game {
namespace {

using namespace platform;

class SupermanTest : public limber::testing::EngineFixture {
protected:
    static constexpr float kStep = 0.02f;  // frames of exactly one physics step

    void SetUp() override {
        flyer = &scene.CreateNode("Flyer");
        flyer->SetActive(false);
        flyer->SetPosition(vec3(0, 1, 0));
        flyer->SetLocalEulerAngles(vec3(0, 0, 20));
        flyer->AddComponent<BoxCollider>().size = vec3(0.3f, 1.6f, 0.3f);
        body = &flyer->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        Node& capeNode = scene.CreateNode("Cape", flyer);
        cape = &capeNode.AddComponent<Cloth>();
        superman = &flyer->AddComponent<Superman>();
        for (const char* name : {"Low", "Mid", "High"}) {
            Node& piece = scene.CreateNode(name);
            piece.SetPosition(vec3(2, -50, 3));
            superman->backgrounds.push_back(&piece);
        }
        superman->cape = cape;
        flyer->SetActive(true);
        Step(1, kStep);
    }
    float Height(int i) const { return superman->backgrounds[i]->Position().y; }

    Node* flyer = nullptr;
    Rigidbody* body = nullptr;
    Cloth* cape = nullptr;
    Superman* superman = nullptr;
};

TEST_F(SupermanTest, InitPutsTheBackgroundsAtTheirStartHeights) {
    superman->Init();
    for (int i = 0; i < 3; ++i) {
        limber::testing::ExpectNear(superman->backgrounds[i]->Position(), vec3(2, 7 + 10.0f * i, 3));
    }
    EXPECT_GT(cape->VertexCount(), 0);
}

TEST_F(SupermanTest, FliesStraightUpAtTenUnitsASecondWithItsRotationKept) {
    superman->Init();
    quat start = flyer->Rotation();
    superman->StartCheckPose();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    Step(1, kStep);  // the first physics step sets the flight going
    float y0 = flyer->Position().y;
    Step(50, kStep);  // one second of physics time
    EXPECT_NEAR(flyer->Position().y - y0, 10.0f, 0.25f);
    EXPECT_NEAR(flyer->Position().x, 0.0f, 1e-3f);
    EXPECT_LT(Angle(flyer->Rotation(), start), 0.01f);
}

TEST_F(SupermanTest, EachBackgroundWrapsThirtyUpOnceTheFlyerIsFifteenAbove) {
    superman->Init();
    body->SetKinematic(false);
    body->SetUseGravity(false);
    superman->StartRoutine(superman->BackgroundRoutine());
    // Just under 15 above the lowest piece (7): it stays.
    flyer->SetPosition(vec3(0, 21.99f, 0));
    body->SetKinematic(true);  // held in place so the heights are exact
    Step(1, kStep);
    EXPECT_EQ(Height(0), 7.0f);
    // Exactly 15 above: it moves at the next physics step, once.
    flyer->SetPosition(vec3(0, 22, 0));
    Step(1, kStep);
    EXPECT_EQ(Height(0), 37.0f);
    EXPECT_EQ(Height(1), 17.0f);
    Step(1, kStep);
    EXPECT_EQ(Height(0), 37.0f);  // now 15 below it: no second move
    // Far above all three: each moves at most once per step and ends at most 15 above the flyer.
    flyer->SetPosition(vec3(0, 100, 0));
    for (int step = 0; step < 10; ++step) {
        float before[3] = {Height(0), Height(1), Height(2)};
        Step(1, kStep);
        for (int i = 0; i < 3; ++i) {
            float moved = Height(i) - before[i];
            EXPECT_TRUE(moved == 0 || moved == 30) << "piece " << i << " moved " << moved;
            if (moved == 30) {
                EXPECT_LE(Height(i) - 100, 15.0f);
            }
        }
    }
    EXPECT_GE(Height(0), 85.0f);
    superman->Init();  // a retry starts over
    EXPECT_EQ(Height(0), 7.0f);
    EXPECT_EQ(Height(2), 27.0f);
}

// The fixture's flyer leans 20 degrees, so its cape, made along the leaning node, swings away from its
// rest shape as soon as it hangs under gravity.
TEST_F(SupermanTest, InitStartsTheCapeAgainFromItsRestShape) {
    superman->Init();
    superman->StartCheckPose();
    Step(25, kStep);
    auto farthestFromRest = [&] {
        float farthest = 0;
        for (int i = 0; i < cape->VertexCount(); ++i)
            farthest = std::max(farthest, glm::distance(cape->Vertex(i),
                                                        cape->GetNode().TransformPoint(cape->RestVertex(i))));
        return farthest;
    };
    ASSERT_GT(cape->VertexCount(), 0);
    ASSERT_GT(farthestFromRest(), 0.05f);
    superman->Init();  // a retry
    EXPECT_LT(farthestFromRest(), 1e-4f);
}

// The character as its template makes it, with the controller on its node as a flying stage puts it.
class SupermanActorTest : public limber::testing::EngineFixture {};

TEST_F(SupermanActorTest, BothFeetHandlesStayWhereTheyWereAtStartWhileTheBodyRises) {
    AssetDatabase::Project();
    const char* flyer =
        R"({ "template": "characters/Actor", "name": "Player", "components": [ { "type": "Superman" } ] })";
    auto loaded = ContentLoader::LoadTree("test/Flyer.json", flyer, scene);
    ASSERT_TRUE(loaded) << loaded.ErrorMessage();
    Node& player = *loaded.Value();
    auto& actor = *player.GetComponent<ActorNew>();
    Step(2);  // the transplant
    Node* feet[] = {actor.GetHandle(BodyPart::FootLeft), actor.GetHandle(BodyPart::FootRight)};
    ASSERT_NE(feet[0], nullptr);
    ASSERT_NE(feet[1], nullptr);
    ASSERT_TRUE(feet[0]->IsChildOf(player));  // left alone, they would rise with it
    const vec3 held[] = {feet[0]->Position(), feet[1]->Position()};
    const float startY = player.Position().y;
    actor.StartPlay();
    player.GetComponent<Superman>()->StartCheckPose();
    Step(15, 0.02f);
    EXPECT_GT(player.Position().y - startY, 2.5f);
    for (int i = 0; i < 2; ++i) limber::testing::ExpectNear(feet[i]->Position(), held[i], 1e-4f);
}

}  // namespace
}  // namespace game
