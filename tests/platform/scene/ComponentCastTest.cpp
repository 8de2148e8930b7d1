/*
 * Checks ComponentAs, a cast that remembers its answers, against dynamic_cast, and then the node
 * lookups for component types and interfaces. Both tests repeat their questions in rounds, so that
 * first answers and remembered ones are compared with the same expected result.
 */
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

// The comma fold adds Filler<0>, Filler<1> and so on in order, each a type of its own.
template <int... N>
void AddFillers(Node& node, std::integer_sequence<int, N...>) {
    (node.AddComponent<Filler<N>>(), ...);
}

TEST(ComponentCastTest, AnswersAsTheRealCastDoesFirstTimeAndRemembered) {
    Scene scene;
    Node& node = scene.CreateNode("N");
    node.AddComponent<Derived>();
    // With Derived, Base and Other the node holds 153 components of distinct types. Four casts on
    // each make 612 questions a round, enough for entries to displace one another, and a displaced
    // answer must still come out right.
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

struct Handler {
    virtual ~Handler() = default;
};
struct HandlingBehaviour : Behaviour, Handler {};

TEST(ComponentCastTest, NodeLookupsUseItForComponentsAndInterfaces) {
    Scene scene;
    Node& node = scene.CreateNode("N");
    node.AddComponent<Other>();
    Derived& derived = node.AddComponent<Derived>();
    HandlingBehaviour& handling = node.AddComponent<HandlingBehaviour>();
    for (int round = 0; round < 2; ++round) {  // first answers, then remembered ones
        EXPECT_EQ(node.GetComponent<Base>(), &derived);
        // An interface beside Component sits at another offset in each type that has it.
        EXPECT_EQ(node.GetComponent<Handler>(), static_cast<Handler*>(&handling));
    }
    // No frame or flush follows, so the destroyed component must stop being found at once, even
    // with its cast remembered. HandlingBehaviour derives from Behaviour, not Base, which leaves
    // nothing to return.
    scene.Destroy(derived);
    EXPECT_EQ(node.GetComponent<Base>(), nullptr);
}

}  // namespace
}  // namespace platform
