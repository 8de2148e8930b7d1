/*
 * Checks the node pools of ObjectManager and, at the end, the name lookup of SpriteAtlasManager. A
 * pool is found by the node's name: Pull hands out a waiting copy or makes a new one, and Push
 * puts a node back under the pool's holder, a child of the manager. The pools are static but need
 * a manager in the scene, so SetUp creates one before a test pulls anything.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "standard/frame/ObjectManager.h"
#include "standard/frame/SpriteAtlasManager.h"
#include "tests/support/EngineFixture.h"

using platform::Node;
using standard::ObjectManager;

namespace {

// Counts creations so a test can tell reuse from new copies.
struct PoolCounter : platform::Behaviour {
    // Static, so it keeps counting from test to test. Compare it with an earlier reading, not with
    // a fixed number.
    static inline int created = 0;
    void OnCreate() override { ++created; }
};
REGISTER_COMPONENT(PoolCounter, Behaviour)

class ObjectManagerTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override {
        manager = &scene.CreateNode("Pool").AddComponent<ObjectManager>();
        templates.CreateNode("Bullet").AddComponent<PoolCounter>();
        bullet = templates.Find("Bullet");
    }
    // Counts the manager's direct children by name, which shows whether a second holder was made
    // for the same pool.
    int NodesNamed(const std::string& name) const {
        int n = 0;
        for (int i = 0; i < manager->GetNode().ChildCount(); ++i)
            n += manager->GetNode().Child(i)->Name() == name;
        return n;
    }
    // Templates live in a scene of their own, so they do not add to the node count of the test
    // scene.
    platform::Scene templates{"Templates", false};
    Node* bullet = nullptr;
    ObjectManager* manager = nullptr;
};

// The first Pull creates the pool with two copies. Pulling does not move a copy, so both stay
// under the holder, and they are handed out inactive: the caller switches them on and places them.
TEST_F(ObjectManagerTest, FirstPullsTakeTheTwoReservedCopiesThenNewOnesAreMade) {
    Node* first = ObjectManager::Pull(*bullet);
    ASSERT_NE(first, nullptr);
    Node* holder = manager->GetNode().Find("Bullet");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->ChildCount(), 2);
    EXPECT_EQ(first->Parent(), holder);
    EXPECT_EQ(first->Name(), "Bullet");
    EXPECT_FALSE(first->ActiveSelf());
    Node* second = ObjectManager::Pull(*bullet);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Parent(), holder);
    Node* third = ObjectManager::Pull(*bullet);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(third->Parent(), nullptr);  // a new copy at the top level
    EXPECT_EQ(third->Name(), "Bullet");
    EXPECT_FALSE(third->ActiveSelf());
    EXPECT_EQ(NodesNamed("Bullet"), 1);
}

TEST_F(ObjectManagerTest, PushedCopiesAreReusedWithoutNewInstances) {
    ObjectManager::NewTemplate(*bullet, 3);
    ObjectManager::NewTemplate(*bullet, 5);  // the pool exists: nothing more
    EXPECT_EQ(ObjectManager::objectPool.at("Bullet").Instaces.size(), 3u);
    std::vector<Node*> out;
    for (int i = 0; i < 3; ++i) out.push_back(ObjectManager::Pull(*bullet));
    const int madeBefore = PoolCounter::created;
    EXPECT_GE(madeBefore, 3);
    for (int round = 0; round < 5; ++round) {
        for (Node* node : out) node->SetActive(true);
        // PushList empties the list it is given, so a copy is passed and the original order is
        // kept for the comparison.
        std::vector<Node*> back = out;
        ObjectManager::PushList(back);
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(ObjectManager::objectPool.at("Bullet").Instaces, out);  // in list order
        // Pulling again takes the waiting copies, so the creation count must stand still over all
        // five rounds.
        for (Node*& node : out) node = ObjectManager::Pull(*bullet);
    }
    EXPECT_EQ(PoolCounter::created, madeBefore);  // no copy was made after the first three
    EXPECT_EQ(scene.NodeCount(), 1 + 1 + 3);      // manager, holder, three copies
}

// A pool made by Push starts without reserved copies, so the pushed node is the holder's one
// child. Accepting the same node twice would let two later pulls hand out one node to two users.
TEST_F(ObjectManagerTest, ANodeWithoutAPoolGetsAnEmptyOneAndAPushTwiceIsRefused) {
    Node& loose = scene.CreateNode("Spark");
    ObjectManager::Push(loose);
    const standard::InstanceSet& set = ObjectManager::objectPool.at("Spark");
    EXPECT_EQ(set.Instaces, std::vector<Node*>{&loose});
    EXPECT_EQ(loose.Parent(), set.Parent);
    EXPECT_EQ(set.Parent->ChildCount(), 1);
    platform::LogCapture log;
    ObjectManager::Push(loose);
    EXPECT_EQ(ObjectManager::objectPool.at("Spark").Instaces.size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ObjectManagerTest, ReservePushWaitsInTheChosenTime) {
    Node* scaled = ObjectManager::Pull(*bullet);
    Node* real = ObjectManager::Pull(*bullet);
    // Taken out of the holder, so the nodes are placed like copies in use while they wait.
    scaled->SetParent(nullptr);
    real->SetParent(nullptr);
    ObjectManager::ReservePush(*scaled, 0.5f, false);
    ObjectManager::ReservePush(*real, 0.5f, true);
    // At scale 0 the 40 frames bring back just the copy that waits in real time. The other one's
    // half second starts to run when the scale is 1 again, so it comes second.
    platform::Time::timeScale = 0;  // paused: only real time passes
    Step(40);
    // A reference, so the second check sees the copy that returns later.
    auto& waiting = ObjectManager::objectPool.at("Bullet").Instaces;
    EXPECT_EQ(waiting, std::vector<Node*>{real});
    platform::Time::timeScale = 1;
    Step(40);
    EXPECT_EQ(waiting, (std::vector<Node*>{real, scaled}));
}

TEST_F(ObjectManagerTest, WithoutAManagerPoolsAreRefusedWithALogLine) {
    scene.DestroyImmediate(manager->GetNode());
    platform::LogCapture log;
    EXPECT_EQ(ObjectManager::Pull(*bullet), nullptr);
    EXPECT_TRUE(log.Contains("ObjectManager.Pull: there is no ObjectManager in the scene"));
}

// Numbers are padded to two digits before the lookup: 3 finds "03", 123 stays as it is, and -3
// becomes "-03" with the sign in front. Stage thumbnails add the prefix "Stage_", so 7 finds
// "Stage_07".
TEST_F(ObjectManagerTest, SpriteAtlasManagerIndexesByNameAndNumber) {
    // Eight by two pixels need 16 colours and hold four sprites of two by two side by side.
    auto texture = std::make_unique<platform::Texture>(8, 2, std::vector<platform::Color32>(16));
    auto atlas = platform::SpriteAtlas::Make("previews", std::move(texture),
                                             {{"03", {{0, 0}, {2, 2}}},
                                              {"Stage_12(Clone)", {{2, 0}, {2, 2}}},
                                              {"Stage_07", {{4, 0}, {2, 2}}},
                                              {"123", {{6, 0}, {2, 2}}}});
    ASSERT_TRUE(atlas) << atlas.ErrorMessage();
    Node& node = scene.CreateNode("Atlas");
    node.SetActive(false);
    auto& sprites = node.AddComponent<standard::SpriteAtlasManager>();
    sprites.spriteAtlas = atlas.Value();
    // Switched on after the atlas is set, so that the sprites can be indexed as the component
    // starts.
    node.SetActive(true);
    EXPECT_EQ(sprites.sprites.size(), 4u);
    EXPECT_EQ(sprites.GetSharkPreview(3)->Name(), "03");
    EXPECT_EQ(sprites.GetSharkPreview(123)->Name(), "123");
    EXPECT_EQ(sprites.GetStageThumbnail(12)->Name(), "Stage_12(Clone)");  // filed without the suffix
    EXPECT_EQ(sprites.GetStageThumbnail(7)->Name(), "Stage_07");
    platform::LogCapture log;
    EXPECT_EQ(sprites.GetSprite("missing"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(standard::SpriteAtlasManager::TwoDigits(-3), "-03");
}

}  // namespace
