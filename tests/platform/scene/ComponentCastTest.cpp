#include <gtest/gtest.h>

#include <utility>

#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Component {};
// Enough distinct types that some share a slot of the remembered-answer table.
template <int N>
struct Filler : Component {};

template <int... N>
void AddFillers(Node& node, std::integer_sequence<int, N...>) {
    (node.AddComponent<Filler<N>>(), ...);
}

TEST(ComponentCastTest, AnswersAsTheRealCastDoesFirstTimeAndRemembered) {
    Scene scene;
    Node& node = scene.CreateNode("N");
    node.AddComponent<Derived>();
    AddFillers(node, std::make_integer_sequence<int, 150>{});
    node.AddComponent<Base>();
    node.AddComponent<Other>();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < node.ComponentCount(); ++i) {
            Component& c = node.ComponentAt(i);
            EXPECT_EQ(ComponentAs<Base>(c), dynamic_cast<Base*>(&c)) << round << " " << i;
            EXPECT_EQ(ComponentAs<Derived>(c), dynamic_cast<Derived*>(&c)) << round << " " << i;
            EXPECT_EQ(ComponentAs<Behaviour>(c), dynamic_cast<Behaviour*>(&c)) << round << " " << i;
            EXPECT_EQ(ComponentAs<Other>(c), dynamic_cast<Other*>(&c)) << round << " " << i;
        }
    }
}

TEST(ComponentCastTest, FindingSkipsDestroyedComponentsAndInactiveParentsLikeTheNodeDoes) {
    Scene scene;
    Node& parent = scene.CreateNode("P");
    Node& child = scene.CreateNode("C", &parent);
    Derived& first = parent.AddComponent<Derived>();
    Base& second = parent.AddComponent<Base>();
    EXPECT_EQ(FindComponent<Base>(parent), &first);
    EXPECT_EQ(FindComponent<Other>(parent), nullptr);
    scene.Destroy(first);
    EXPECT_EQ(FindComponent<Base>(parent), parent.GetComponent<Base>());
    EXPECT_EQ(FindComponent<Base>(parent), &second);

    EXPECT_EQ(FindComponentInParent<Base>(child), &second);
    parent.SetActive(false);
    EXPECT_EQ(FindComponentInParent<Base>(child), nullptr);
    EXPECT_EQ(FindComponentInParent<Base>(child, true), &second);
    EXPECT_EQ(FindComponentInParent<Base>(child, true), child.GetComponentInParent<Base>(true));
}

}  // namespace
}  // namespace platform
