/*
 * Checks the scene tree: how world values follow parents, what reparenting keeps, which changes
 * are told to scene systems, and how lookups and sibling order work. Each test builds a small tree
 * in its own Scene and compares nodes by address or by vector. Reads matter as well as writes,
 * because Position() fills a cache that later moves must spoil, and the move notices depend on
 * that same state.
 */
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include "tests/support/ExpectNear.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

using limber::testing::ExpectNear;

struct Marker : Behaviour {
    int id = 0;
};
struct Other : Component {};

TEST(NodeTest, WorldValuesFollowParentChanges) {
    Scene scene;
    Node& parent = scene.CreateNode("P");
    Node& child = scene.CreateNode("C", &parent);
    child.SetLocalPosition({1, 0, 0});
    ExpectNear(child.Position(), {1, 0, 0});  // caches world values
    parent.SetLocalPosition({0, 2, 0});
    parent.SetLocalRotation(Euler(0, 0, 90));
    parent.SetLocalScale({2, 2, 2});
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), turns 90 degrees about z to (0, 2, 0), then shifts to (0, 4, 0).
    ExpectNear(child.Position(), {0, 4, 0});  // the cache was invalidated by the parent's change
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.Right(), {0, 1, 0});
    child.SetPosition({3, 3, 0});
    // The same steps undone: (3, 3, 0) less the parent's position is (3, 1, 0), turned back it is
    // (1, -3, 0), and halved it is (0.5, -1.5, 0).
    ExpectNear(child.LocalPosition(), {0.5f, -1.5f, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(NodeTest, SetParentKeepsWorldOrLocal) {
    Scene scene;
    Node& a = scene.CreateNode("A");
    a.SetLocalPosition({5, 0, 0});
    a.SetLocalRotation(Euler(0, 90, 0));
    a.SetLocalScale({2, 2, 2});
    Node& n = scene.CreateNode("N");
    n.SetLocalPosition({1, 1, 1});
    n.SetParent(&a, true);
    ExpectNear(n.Position(), {1, 1, 1});
    EXPECT_LT(Angle(n.Rotation(), kQuatIdentity), 1e-2f);
    ExpectNear(n.LossyScale(), {1, 1, 1});
    // With false the local values stay and the world values change, so n carries the locals worked
    // out under a through both calls.
    n.SetParent(nullptr, false);
    n.SetParent(&a, false);
    ExpectNear(n.Position(), a.TransformPoint(n.LocalPosition()));
    // Cycles are refused and leave the tree as it was.
    a.SetParent(&n);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(n.Parent(), &a);
}

// Records what the scene tells its systems about the tree.
struct TreeListener : SceneSystem {
    std::vector<Node*> reparented, moved;
    void ParentChanged(Node& node) override { reparented.push_back(&node); }
    void NodeMoved(Node& node) override { moved.push_back(&node); }
};

TEST(NodeTest, SystemsHearOfEachParentChangeOnce) {
    Scene scene;
    // The scene takes ownership of the listener, so the reference is good only while the scene
    // lives.
    auto& listener = scene.AddSystem(std::make_unique<TreeListener>());
    Node& a = scene.CreateNode("A");
    Node& n = scene.CreateNode("N", &a);
    EXPECT_TRUE(listener.reparented.empty()) << "making nodes is not a move";
    n.SetParent(&a);  // already there
    a.SetParent(&n);  // a cycle, refused
    EXPECT_TRUE(listener.reparented.empty());
    n.SetParent(nullptr);
    // Allowed now, since n has just left a and no cycle arises.
    a.SetParent(&n, false);
    EXPECT_EQ(listener.reparented, (std::vector<Node*>{&n, &a}));
}

TEST(NodeTest, WatchedNodesAreHeardOfWhenTheyOrTheirAncestorsMove) {
    Scene scene;
    auto& listener = scene.AddSystem(std::make_unique<TreeListener>());
    Node& root = scene.CreateNode("Root");
    Node& watched = scene.CreateNode("Watched", &root);
    Node& other = scene.CreateNode("Other", &root);
    watched.WatchMoves();
    (void)watched.Position();
    (void)other.Position();
    other.SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(listener.moved.empty()) << "unwatched nodes are not heard";
    root.SetLocalPosition({0, 1, 0});
    // A notice comes when cached world values go stale. The root's move already spoilt them, so
    // this second change adds nothing until Position() is read again.
    watched.SetLocalPosition({0, 2, 0});  // not read since the last move: already heard
    EXPECT_EQ(listener.moved, (std::vector<Node*>{&watched}));
    (void)watched.Position();
    watched.SetLocalScale({2, 2, 2});
    EXPECT_EQ(listener.moved.size(), 2u);
    watched.UnwatchMoves();
    (void)watched.Position();
    // The read just before this makes the cache fresh, so a node still watched would have raised
    // the count to 3.
    root.SetLocalPosition({0, 0, 0});
    EXPECT_EQ(listener.moved.size(), 2u);
}

TEST(NodeTest, LookupsWalkDepthFirstAndSkipInactive) {
    Scene scene;
    Node& root = scene.CreateNode("Root");
    Node& a = scene.CreateNode("A", &root);
    Node& a1 = scene.CreateNode("A1", &a);
    Node& b = scene.CreateNode("B", &root);
    a1.AddComponent<Marker>().id = 1;
    b.AddComponent<Marker>().id = 2;
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 1);
    // Switching off A hides A1 through its ancestor, so the depth-first walk now reaches B's
    // marker first.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->id, 1);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Other>(), nullptr);
    // The search upwards starts at the node itself, not at its parent.
    EXPECT_EQ(b.GetComponentInParent<Marker>()->id, 2);
    EXPECT_EQ(scene.Find("Root/A/A1"), &a1);
    EXPECT_EQ(root.Find("A/A1"), &a1);
    EXPECT_EQ(scene.Find("Root/Z"), nullptr);
    a1.SetTag("MainCamera");
    EXPECT_EQ(scene.FindWithTag("MainCamera"), nullptr);  // inactive
    a.SetActive(true);
    EXPECT_EQ(scene.FindWithTag("MainCamera"), &a1);
}

TEST(NodeTest, SiblingOrderCanChange) {
    Scene scene;
    Node& root = scene.CreateNode("Root");
    Node& a = scene.CreateNode("A", &root);
    Node& b = scene.CreateNode("B", &root);
    a.SetAsLastSibling();
    EXPECT_EQ(root.Child(0), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);
    a.SetSiblingIndex(0);
    EXPECT_EQ(root.Child(0), &a);
}

}  // namespace
}  // namespace platform
