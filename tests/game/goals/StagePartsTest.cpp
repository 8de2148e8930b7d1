/*
 * Drives the small parts of a stage (an NPC, a prop, the tutorial hand, a cape strip) on nodes
 * built by hand in the fixture's scene. A test makes its nodes, adds the component, lets frames
 * run through Step and then reads the nodes back, so the checks see what a player would see rather
 * than calls made. Where a retry matters, the component's Init is called after the scene has been
 * disturbed, and the start placement must return.
 */
#include <gtest/gtest.h>

#include "game/goals/CapeView.h"
#include "game/goals/Item.h"
#include "game/goals/NpcActor.h"
#include "game/goals/Tutorial.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Cloth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace game {
namespace {

using namespace platform;
using limber::testing::ExpectNear;

class StagePartsTest : public limber::testing::EngineFixture {};

TEST_F(StagePartsTest, NpcStandsOnlyWithItsHeadAboveHalfAUnit) {
    Node& npc = scene.CreateNode("Npc");
    Node& head = scene.CreateNode("Head", &npc);
    auto& actor = npc.AddComponent<NpcActor>();
    Step();
    EXPECT_FALSE(actor.isStanding);  // no head yet: keeps its start value
    actor.head = &head;
    // The limit is strict: a head at exactly 0.5 is not standing, one at 0.5001 is. The last case
    // comes after a standing one, so it also shows the flag falling back to false.
    for (auto [y, standing] : {std::pair{0.5f, false}, {0.5001f, true}, {1.4f, true}, {0.1f, false}}) {
        head.SetPosition(vec3(0, y, 0));
        Step();
        EXPECT_EQ(actor.isStanding, standing) << "head at " << y;
    }
}

TEST_F(StagePartsTest, KnockedOverNpcIsBackAtItsStartAndStillAfterInit) {
    Node& floor = scene.CreateNode("Floor");
    floor.SetPosition(vec3(0, -0.5f, 0));
    // The floor is 1 thick and centred at -0.5, so its top is at 0. The NPC's box is 1.6 high and
    // centred at 0.8, so it starts just touching the floor, neither falling nor pushed out.
    floor.AddComponent<BoxCollider>().size = vec3(20, 1, 4);
    Node& npc = scene.CreateNode("Npc");
    npc.SetPosition(vec3(1, 0.8f, 0));
    npc.AddComponent<BoxCollider>().size = vec3(0.3f, 1.6f, 0.3f);
    auto& body = npc.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    auto& actor = npc.AddComponent<NpcActor>();
    actor.Init();
    actor.StartPlay();
    EXPECT_FALSE(body.IsKinematic());
    // The push acts at height 1.5, which is 0.7 above the centre of the box, so it turns the body
    // as well as moving it.
    body.AddForceAtPosition(vec3(300, 0, 0), vec3(1, 1.5f, 0), ForceMode::Impulse);
    Step(90, 0.02f);
    // Proves the NPC really left its place in those 1.8 s; otherwise the checks after Init would
    // hold without Init doing anything.
    EXPECT_GT(glm::distance(npc.Position(), vec3(1, 0.8f, 0)), 0.2f);

    actor.Init();
    EXPECT_TRUE(body.IsKinematic());
    ExpectNear(npc.Position(), vec3(1, 0.8f, 0));
    // Another 0.6 s of physics: speed or spin left over from the push would show up here as drift.
    Step(30, 0.02f);
    ExpectNear(npc.Position(), vec3(1, 0.8f, 0));
    ExpectNear(npc.WorldEulerAngles(), vec3(0, 0, 0), 1e-3f);
}

TEST_F(StagePartsTest, ItemReturnsToItsRecordedPlacement) {
    Node& parent = scene.CreateNode("Props");
    parent.SetPosition(vec3(0, 1, 0));
    Node& prop = scene.CreateNode("Ball", &parent);
    prop.SetPosition(vec3(2, 3, 0));
    prop.SetLocalEulerAngles(vec3(0, 0, 30));
    // The component is added while the prop is at its first placement, and the moves below come
    // after, so Init has to bring back the earlier one.
    auto& item = prop.AddComponent<Item>();
    prop.SetPosition(vec3(-4, 0, 1));
    prop.SetLocalEulerAngles(vec3(0, 0, 200));
    item.Init();
    ExpectNear(prop.Position(), vec3(2, 3, 0));
    ExpectNear(prop.LocalEulerAngles(), vec3(0, 0, 30), 1e-3f);
}

TEST_F(StagePartsTest, TutorialHandGoesAtTheFirstPressAnywhereAndStaysGone) {
    Node& tutorial = scene.CreateNode("Tutorial");
    Node& hand = scene.CreateNode("Hand", &tutorial);
    auto& t = tutorial.AddComponent<Tutorial>();
    EXPECT_EQ(t.hand, &hand);
    t.Show();
    Step(3);
    EXPECT_TRUE(hand.ActiveSelf());
    backend.QueuePointerMove(vec2(10, 10));
    Step();
    EXPECT_TRUE(hand.ActiveSelf());  // moving is not pressing
    backend.QueuePointer(vec2(10, 10), true);
    Step();
    EXPECT_FALSE(hand.ActiveSelf());
    // A release and a second press elsewhere must not bring the hand back.
    backend.QueuePointer(vec2(10, 10), false);
    backend.QueuePointer(vec2(20, 10), true);
    Step(2);
    EXPECT_FALSE(hand.ActiveSelf());
}

TEST_F(StagePartsTest, CapeViewStretchesOneSegmentBetweenEachPairOfClothRows) {
    Node& capeNode = scene.CreateNode("Cape");
    capeNode.SetPosition(vec3(0, 2, 0));
    capeNode.SetActive(false);
    auto& cloth = capeNode.AddComponent<Cloth>();
    cloth.resolutionX = 3;
    cloth.resolutionY = 3;
    capeNode.SetActive(true);
    Node& view = scene.CreateNode("View");
    auto& cape = view.AddComponent<CapeView>();
    cape.cloth = &cloth;
    // Three rows of cloth leave two gaps, so two of these four segments have nothing to span.
    for (int i = 0; i < 4; ++i) scene.CreateNode("Segment", &view);
    Step(3);
    ASSERT_EQ(cloth.VertexCount(), 9);
    for (int i = 0; i < 2; ++i) {
        // Vertices are numbered row by row, 3 to a row, and +1 picks the middle column: the first
        // segment runs from vertex 1 to 4, the second from 4 to 7.
        vec3 a = cloth.Vertex(i * 3 + 1), b = cloth.Vertex((i + 1) * 3 + 1);
        Node& segment = *view.Child(i);
        EXPECT_TRUE(segment.ActiveSelf());
        ExpectNear(segment.Position(), (a + b) * 0.5f, 1e-4f);
        // A thickness longer than the gap, so the strip has no holes where it bends.
        EXPECT_NEAR(segment.LocalScale().y, glm::length(b - a) + cape.thickness, 1e-4f);
        ExpectNear(segment.Up(), Normalize(b - a), 1e-3f);
    }
    // Rows run out before the children do: the rest hide.
    EXPECT_FALSE(view.Child(2)->ActiveSelf());
    EXPECT_FALSE(view.Child(3)->ActiveSelf());
}

}  // namespace
}  // namespace game
