/*
 * Exercises component reflection: finding types by name or runtime type, visiting fields, naming
 * enum values, binding events to methods, copying values and remapping references. The types in
 * regtest are samples whose Fields and Methods templates tell the registry what they contain. The
 * RegistryScene fixture puts a Target on each of two nodes and an Every on the first, and Fill
 * gives that source its values. The copy tests then work on a second Every; remapping comes after
 * copying because it rewrites the copy's references in place.
 */
#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace regtest {

using namespace platform;

enum class Mood { Calm, Angry, Sleepy };
// The strings follow the order of the enumerators, so index 2 is "Sleepy", the name of
// Mood::Sleepy.
ENUM_NAMES(Mood, "Calm", "Angry", "Sleepy")

struct Waypoint {
    // Waypoint is a plain struct, not a component. Listing its fields lets copying and remapping
    // reach the node pointer inside each element of Every's path.
    template <class V>
    void Fields(V& v) {
        v("at", at);
        v("node", node);
    }
    vec3 at{0};
    Node* node = nullptr;
};

// Not registered: its nested enum gets its names through FieldTypeOf alone.
class Lamp : public Component {
public:
    enum class State { Off, Dim, Bright };
    CLASS_ENUM_NAMES(State, "Off", "Dim", "Bright")
};

class Target : public Component {
public:
    // Makes the methods findable by name. Add takes an int and Ping takes nothing, which gives an
    // Action<int> one exact match and one method that ignores its argument.
    template <class M>
    void Methods(M& m) {
        m("Add", &Target::Add);
        m("Ping", &Target::Ping);
    }
    void Add(int n) { total += n; }
    void Ping() { ++pings; }
    int total = 0;
    int pings = 0;
};

class Every : public Behaviour {
public:
    // The registry test expects these 14 names with "flag" first, so adding, removing or
    // reordering entries must be matched there. A field left out of this list would not be copied
    // or remapped.
    template <class V>
    void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("ratio", ratio);
        v("label", label);
        v("mood", mood);
        v("offset", offset);
        v("turn", turn);
        v("tint", tint);
        v("node", node);
        v("target", target);
        v("nodes", nodes);
        v("path", path);
        v("onHit", onHit);
        v("secret", secret);
    }
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Mood mood = Mood::Calm;
    vec3 offset{0};
    quat turn = kQuatIdentity;
    Color tint;
    Node* node = nullptr;
    Target* target = nullptr;
    std::vector<Node*> nodes;
    std::vector<Waypoint> path;
    Action<int> onHit;
    int Secret() const { return secret; }
    void SetSecret(int value) { secret = value; }

private:
    int secret = 0;  // private state is listed too, so copies carry it
};

// Declares no Fields of its own, so what a visitor sees on it comes from Every.
class Derived : public Every {};

}  // namespace regtest

namespace regtest {
// The tests find these types without the namespace, as "Target", "Every" and "Derived".
REGISTER_COMPONENT(Target, Component)
REGISTER_COMPONENT(Every, Behaviour)
REGISTER_COMPONENT(Derived, Every)
}  // namespace regtest

namespace {

using namespace platform;
using regtest::Every;

// Collects the names in visiting order and ignores the value's address and type.
struct Names final : FieldVisitor {
    std::vector<std::string> names;
    void Field(std::string_view name, void*, const FieldType&) override { names.emplace_back(name); }
};

TEST(ComponentRegistry, CreatesByNameAndKnowsBases) {
    const ComponentType* every = ComponentRegistry::Find("Every");
    const ComponentType* derived = ComponentRegistry::Find("Derived");
    ASSERT_TRUE(every && derived);
    EXPECT_EQ(derived->Base(), every);
    EXPECT_TRUE(derived->Is(*every));
    EXPECT_FALSE(every->Is(*derived));
    EXPECT_TRUE(every->IsBehaviour());
    // Component itself does not count as a base type: a type registered directly on it reports
    // null.
    EXPECT_EQ(ComponentRegistry::Find("Target")->Base(), nullptr);
    EXPECT_EQ(ComponentRegistry::Find("Nope"), nullptr);

    auto made = derived->Create();
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<regtest::Derived*>(made.get()), nullptr);
    EXPECT_EQ(ComponentRegistry::Of(*made), derived);
    EXPECT_TRUE(every->IsInstance(*made));

    Names names;
    derived->VisitFields(*made, names);  // inherited fields come through the base's Fields
    EXPECT_EQ(names.names.size(), 14u);
    EXPECT_EQ(names.names.front(), "flag");
}

// A component's type is looked up by its runtime type, again and again; one asked for before it was
// registered is found once it is.
TEST(ComponentRegistry, AComponentsTypeIsFoundByItsRuntimeTypeAlsoWhenRegisteredLate) {
    struct LateType : Component {};
    LateType late;
    // Asked twice before registration, so that a remembered miss would be in place; the lookup
    // after Add must not be answered from it.
    EXPECT_EQ(ComponentRegistry::Of(late), nullptr);
    EXPECT_EQ(ComponentRegistry::Of(late), nullptr);
    ComponentRegistry::Add(ComponentType::Make<LateType, Component>("LateTypeForTheTest"));
    ASSERT_NE(ComponentRegistry::Find("LateTypeForTheTest"), nullptr);
    EXPECT_EQ(ComponentRegistry::Of(late), ComponentRegistry::Find("LateTypeForTheTest"));
    regtest::Derived derived;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ComponentRegistry::Of(derived), ComponentRegistry::Find("Derived"));
}

TEST(ComponentRegistry, RegistrationInAModuleArchiveSurvivesLinking) {
    // Nothing in this test binary names the type; only its registrar could have put it here.
    const ComponentType* probe = ComponentRegistry::Find("NameOnlyProbe");
    ASSERT_NE(probe, nullptr);
    auto made = probe->Create();
    Names names;
    probe->VisitFields(*made, names);
    EXPECT_EQ(names.names, std::vector<std::string>{"hits"});
}

TEST(ComponentRegistry, EnumNamesAreDeclaredOnce) {
    const FieldType& t = FieldTypeOf<regtest::Mood>();
    EXPECT_EQ(t.kind, FieldKind::Enum);
    ASSERT_EQ(t.enumNames.size(), 3u);
    EXPECT_EQ(t.enumNames[2], "Sleepy");
    regtest::Mood m = regtest::Mood::Calm;
    // Writes through an untyped pointer by number; 1 is Angry because the enumerators count from
    // 0.
    t.setEnum(&m, 1);
    EXPECT_EQ(m, regtest::Mood::Angry);
    // An enum declared inside a class names itself there.
    const FieldType& nested = FieldTypeOf<regtest::Lamp::State>();
    ASSERT_EQ(nested.enumNames.size(), 3u);
    EXPECT_EQ(nested.enumNames[1], "Dim");
}

class RegistryScene : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the scene must stay above the nodes, and
    // the nodes above the components added to them.
    Scene scene{"Registry", /*live=*/false};
    Node& a = scene.CreateNode("A");
    Node& b = scene.CreateNode("B");
    regtest::Target& targetA = a.AddComponent<regtest::Target>();
    regtest::Target& targetB = b.AddComponent<regtest::Target>();
    Every& source = a.AddComponent<Every>();

    // Finds the method through the target's runtime type, then binds it through the event's field
    // type, as code without static types would. A bind adds to the event and does not replace
    // earlier ones: after Fill, binding "Ping" as well leaves two.
    void Bind(Every& e, Component& target, const char* method) {
        const MethodInfo* m = ComponentRegistry::Of(target)->FindMethod(method, target);
        ASSERT_NE(m, nullptr);
        ASSERT_TRUE(FieldTypeOf<Action<int>>().bind(&e.onHit, target, *m));
    }

    // The values differ from the plain defaults, such as count 3 against 0, so a field the copy
    // skips shows up. The path and the node list refer to both nodes, which lets the remap test
    // tell mapped from unmapped references.
    void Fill() {
        source.flag = true;
        source.count = 3;
        source.ratio = 0.25f;
        source.label = "x";
        source.mood = regtest::Mood::Sleepy;
        source.offset = {1, 2, 3};
        source.turn = Euler(0, 90, 0);
        source.tint = Color(1, 0.5f, 0, 1);
        source.node = &a;
        source.target = &targetA;
        source.nodes = {&a, &b};
        source.path = {{vec3(1), &a}, {vec3(2), &b}};
        source.SetSecret(42);
        Bind(source, targetA, "Add");
    }
};

TEST_F(RegistryScene, CopyValuesCopiesEveryFieldOntoAnotherNode) {
    Fill();
    Every& copy = b.AddComponent<Every>();
    ASSERT_TRUE(ComponentRegistry::CopyValues(source, copy));
    EXPECT_TRUE(copy.flag);
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.ratio, 0.25f);
    EXPECT_EQ(copy.label, "x");
    EXPECT_EQ(copy.mood, regtest::Mood::Sleepy);
    EXPECT_EQ(copy.offset, vec3(1, 2, 3));
    EXPECT_EQ(copy.turn, source.turn);
    EXPECT_EQ(copy.tint, source.tint);
    // References are copied as they are.
    EXPECT_EQ(copy.node, &a);
    EXPECT_EQ(copy.target, &targetA);
    EXPECT_EQ(copy.nodes, (std::vector<Node*>{&a, &b}));
    EXPECT_EQ(copy.path[1].node, &b);
    // The private field arrives too, since Fields runs as a member and can list it.
    EXPECT_EQ(copy.Secret(), 42);
    // The binding was copied with its receiver unchanged, so calling the copy's event raises
    // targetA's total from 0 to 5.
    copy.onHit(5);
    EXPECT_EQ(targetA.total, 5);

    // Different runtime types are refused without touching the target.
    regtest::Derived& other = b.AddComponent<regtest::Derived>();
    // Derived inherits all of Every's fields, yet the copy is refused because the runtime types
    // must be the same. Its count stays 0 instead of becoming 3.
    EXPECT_FALSE(ComponentRegistry::CopyValues(source, other));
    EXPECT_EQ(other.count, 0);
}

TEST_F(RegistryScene, RemapRetargetsMappedReferencesOnlyIncludingEventsAndArrays) {
    Fill();
    Bind(source, targetA, "Ping");  // a method without parameters takes any event
    Node& a2 = scene.CreateNode("A2");
    auto& targetA2 = a2.AddComponent<regtest::Target>();
    Every& copy = a2.AddComponent<Every>();
    ASSERT_TRUE(ComponentRegistry::CopyValues(source, copy));

    // Only A and its Target are mapped. References to B have no entry and must come through
    // unchanged, including the one in the second path element.
    ReferenceMap map;
    map.nodes[&a] = &a2;
    map.components[&targetA] = &targetA2;
    ComponentRegistry::RemapReferences(copy, map);
    EXPECT_EQ(copy.node, &a2);
    EXPECT_EQ(copy.target, &targetA2);
    EXPECT_EQ(copy.nodes, (std::vector<Node*>{&a2, &b}));  // B was not copied: it stays
    EXPECT_EQ(copy.path[0].node, &a2);
    EXPECT_EQ(copy.path[1].node, &b);

    // One call reaches both bindings on the new target: Add brings its total to 4 and Ping counts
    // 1. The old target stays at 0, so neither binding still points there.
    copy.onHit(4);
    EXPECT_EQ(targetA2.total, 4);
    EXPECT_EQ(targetA2.pings, 1);
    EXPECT_EQ(targetA.total, 0);
    EXPECT_EQ(FieldTypeOf<Action<int>>().boundCount(&copy.onHit), 2);
    // The source keeps its own bindings.
    source.onHit(1);
    EXPECT_EQ(targetA.total, 1);
}

TEST_F(RegistryScene, MethodLookupWalksBasesAndRejectsUnknownNames) {
    EXPECT_EQ(ComponentRegistry::Of(targetB)->FindMethod("Nope", targetB), nullptr);
    const MethodInfo* add = ComponentRegistry::Of(targetB)->FindMethod("Add", targetB);
    ASSERT_NE(add, nullptr);
    // An event whose arguments do not fit the method is refused.
    Action<std::string> wrong;
    EXPECT_FALSE(FieldTypeOf<Action<std::string>>().bind(&wrong, targetB, *add));
    // A refused bind must leave the event empty, not holding a half-made entry.
    EXPECT_EQ(wrong.Count(), 0);
}

}  // namespace
