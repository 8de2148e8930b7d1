/*
 * Loads JSON content into a live scene, copies the resulting nodes and compares fields,
 * references, event targets and error texts with what the content says. Text goes through
 * ContentLoader and fixture files through AssetDatabase; Instantiate then makes copies, whose
 * pointers are checked against the copy's own nodes. ContentTest sets the asset root, registers
 * the Tune loader and clears the shared hook log before a test body runs, and the bodies depend on
 * that order. BadFiles adds a table of broken inputs on the same fixture and checks that a failed
 * load leaves neither nodes nor hook calls behind.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "tests/platform/assets/TestComponents.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace platform;
using assetstest::HookLog;
using assetstest::Probe;
using assetstest::Receiver;
using assetstest::Spawner;

/// A live scene in a headless engine, with the fixture folder as the content root.
class ContentTest : public limber::testing::EngineFixture {
protected:
    // The root and the Tune loader have to be in place before a body loads anything, since names
    // like "sounds/pop" are resolved through them. HookLog is one static list for the whole
    // process, so entries of an earlier test would break the exact comparisons below.
    void SetUp() override {
        AssetDatabase::SetRoot(LIMBER_TEST_FIXTURES);
        assetstest::RegisterTuneAssets();
        HookLog().clear();
    }
    // The asset root is static too, so it is set back for tests that run later in the same
    // process.
    void TearDown() override { AssetDatabase::SetRoot(LIMBER_CONTENT_DIR); }

    // Loads one tree into the fixture's scene under the file name "test.json". A failure is
    // recorded with EXPECT, because ASSERT cannot be used in a function that returns a value. The
    // caller then gets null and has to stop with its own ASSERT before using the pointer.
    Node* Load(std::string_view text) {
        Result<Node*> loaded = ContentLoader::LoadTree("test.json", text, scene);
        EXPECT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
        return loaded.Ok() ? loaded.Value() : nullptr;
    }
};

// The same lambda checks the loaded tree and then its copy, so a field kind that reads well but is
// lost in copying fails in the second pass.
TEST_F(ContentTest, EveryFieldKindReadsAndSurvivesACopy) {
    Node* root = Load(R"({
        "name": "Root", "tag": "Player", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": 2,
        "components": [
            { "type": "Probe", "flag": true, "count": -4, "mask": ["Default", "Ground"], "ratio": 1.5,
              "label": "hi", "shape": "Spiky", "uv": [0.5, 1], "offset": [1, 2, 3], "plane": [1, 2, 3, 4],
              "turn": [0, 0, 90], "tint": "#ff800080", "tint32": [1, 0, 0.5], "node": "@Child",
              "receiver": "@Child:Receiver", "nodes": ["@", "@Child", null], "receivers": ["@Child"],
              "stops": [ { "at": [1, 1, 1], "node": "@Child", "wait": 2 }, { "wait": 3 } ],
              "numbers": [3, 2, 1], "hidden": 9, "tune": "sounds/pop",
              "onHit": [ { "target": "@Child:Receiver", "method": "Add" },
                         { "target": "@Child:Receiver", "method": "Ping" } ],
              "onText": { "target": "@Child:Receiver", "method": "Named" }, "enabled": false }
        ],
        "children": [ { "name": "Child", "active": false, "components": [ { "type": "Receiver", "total": 1 } ] } ]
    })");
    ASSERT_NE(root, nullptr);
    Node* child = root->Find("Child");

    // The nodes are parameters so that references are compared with the tree being checked: in the
    // copy, p->node must be the copied Child. An ASSERT in here leaves only the lambda, and the
    // test body goes on after it. The call is not free of effects, as it fires both events.
    auto check = [](Node& r, Node& c) {
        auto* p = r.GetComponent<Probe>();
        auto* recv = c.GetComponent<Receiver>();
        ASSERT_TRUE(p && recv);
        EXPECT_EQ(r.Tag(), "Player");
        EXPECT_EQ(r.Layer(), 8);
        EXPECT_FALSE(c.ActiveSelf());
        EXPECT_TRUE(p->flag);
        EXPECT_EQ(p->count, -4);
        // A mask holds one bit per layer: "Default" is bit 0 and "Ground" bit 8, which gives 1 +
        // 256 = 257.
        EXPECT_EQ(p->mask, (1u << 0) | (1u << 8));
        EXPECT_EQ(p->ratio, 1.5f);
        EXPECT_EQ(p->label, "hi");
        EXPECT_EQ(p->shape, assetstest::Shape::Spiky);
        EXPECT_EQ(p->uv, vec2(0.5f, 1));
        EXPECT_EQ(p->offset, vec3(1, 2, 3));
        EXPECT_EQ(p->plane, vec4(1, 2, 3, 4));
        // The turn is written in degrees and read back through EulerAngles, so it is compared with
        // a tolerance.
        EXPECT_NEAR(EulerAngles(p->turn).z, 90, 1e-3);
        // The digits of "#ff800080" are read in the order red, green, blue, alpha. Green and alpha
        // are both hex 80, which is 128, or about 0.502 of 255.
        EXPECT_NEAR(p->tint.g, 128 / 255.0f, 1e-6);
        EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
        // Fractions become bytes here: 0.5 * 255 = 127.5 ends up as 128, and the alpha missing
        // from the file becomes 255.
        EXPECT_EQ(p->tint32, Color32(255, 0, 128, 255));
        EXPECT_EQ(p->node, &c);
        EXPECT_EQ(p->receiver, recv);
        // "@" alone gives the root here, and a null in the file keeps its place in the array as a
        // null pointer.
        EXPECT_EQ(p->nodes, (std::vector<Node*>{&r, &c, nullptr}));
        // The entry "@Child" names no component type, so the element type of the field picks the
        // Receiver on that node.
        EXPECT_EQ(p->receivers, std::vector<Receiver*>{recv});
        ASSERT_EQ(p->stops.size(), 2u);
        EXPECT_EQ(p->stops[0].node, &c);
        EXPECT_EQ(p->stops[0].at, vec3(1));
        EXPECT_EQ(p->stops[1].wait, 3);
        EXPECT_EQ(p->numbers, (std::vector<int>{3, 2, 1}));
        EXPECT_EQ(p->Hidden(), 9);
        ASSERT_NE(p->tune, nullptr);
        EXPECT_EQ(p->tune->name, "sounds/pop");
        EXPECT_FALSE(p->Enabled());
        // Differences are compared instead of totals because the check runs twice, and its first
        // run already changes the receiver that is copied afterwards.
        int total = recv->total, pings = recv->pings;
        // onHit has two bindings, so one call both adds 5 through Add and raises pings by one
        // through Ping. onText is given as a single object instead of an array, and both forms are
        // accepted.
        p->onHit(5);
        p->onText("word");
        EXPECT_EQ(recv->total, total + 5);
        EXPECT_EQ(recv->pings, pings + 1);
        EXPECT_EQ(recv->last, "word");
    };
    // This has to come before the first check, whose onHit(5) changes the total.
    EXPECT_EQ(child->GetComponent<Receiver>()->total, 1);
    check(*root, *child);
    // A single number sets the scale of all three axes.
    EXPECT_EQ(root->LocalScale(), vec3(2));
    EXPECT_NEAR(root->LocalEulerAngles().y, 90, 1e-3);

    Node* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    check(*copy, *copy->Find("Child"));
    EXPECT_EQ(root->GetComponent<Probe>()->node, child);  // the original keeps its own references
    // 1 from the file plus 5 from the first check. The second check fires the copy's events; if
    // their bindings still led to the original receiver, this would be 11.
    EXPECT_EQ(child->GetComponent<Receiver>()->total, 6);
}

// Pointers are set in code here. Those into the copied tree must move to the matching part of the
// copy, and the rest must stay: nodes {outside, part, original} becomes {outside, copyPart, copy},
// in the same order. The copied root itself counts as inside.
TEST_F(ContentTest, InstantiateRemapsInternalReferencesAndKeepsExternalOnes) {
    Node& outside = scene.CreateNode("Outside");
    auto& outsideReceiver = outside.AddComponent<Receiver>();
    Node& original = scene.CreateNode("Thing");
    Node& part = scene.CreateNode("Part", &original);
    auto& partReceiver = part.AddComponent<Receiver>();
    auto& probe = original.AddComponent<Probe>();
    probe.node = &part;
    probe.receiver = &outsideReceiver;
    probe.nodes = {&outside, &part, &original};
    probe.receivers = {&partReceiver, &outsideReceiver};
    // The same rule has to reach pointers held in an array of structs, with one inside the tree
    // and one outside.
    probe.stops = {{vec3(0), &part, 0}, {vec3(0), &outside, 0}};

    Node* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    Node* copyPart = copy->Find("Part");
    auto* copied = copy->GetComponent<Probe>();
    EXPECT_EQ(copied->node, copyPart);
    EXPECT_EQ(copied->receiver, &outsideReceiver);
    EXPECT_EQ(copied->nodes, (std::vector<Node*>{&outside, copyPart, copy}));
    EXPECT_EQ(copied->receivers,
              (std::vector<Receiver*>{copyPart->GetComponent<Receiver>(), &outsideReceiver}));
    EXPECT_EQ(copied->stops[0].node, copyPart);
    EXPECT_EQ(copied->stops[1].node, &outside);
}

// The fixtures place Inner twice in Middle, as Left and Right, and Middle in Outer as Mid. One
// Inner node therefore ends with different values in each place: count is 1 in the cached template
// and on Right, but 3 on Left.
TEST_F(ContentTest, NestedTemplatesRemapIntoEachInstanceAndOverridesTakePrecedence) {
    Result<Node*> outer = AssetDatabase::LoadTemplate("templates/Outer");
    ASSERT_TRUE(outer.Ok()) << outer.ErrorMessage();
    // The overload that takes a scene returns a reference. A template copied without a parent
    // needs it, as the form without a scene gives null for a template.
    Node* copy = &Instantiate(*outer.Value(), scene);
    EXPECT_EQ(copy->Name(), "Outer(Clone)");
    EXPECT_EQ(copy->Tag(), "Player");

    Node* left = copy->Find("Mid/Left");
    Node* right = copy->Find("Mid/Right");
    ASSERT_TRUE(left && right);
    auto* leftProbe = left->GetComponent<Probe>();
    auto* rightProbe = right->GetComponent<Probe>();
    // Outer's override beats Middle's, Middle's beats the template's; untouched fields keep the template's.
    EXPECT_EQ(leftProbe->count, 3);
    EXPECT_EQ(leftProbe->ratio, 0.25f);
    EXPECT_EQ(rightProbe->count, 1);
    EXPECT_EQ(rightProbe->ratio, 0.5f);
    EXPECT_EQ(leftProbe->label, "inner");
    // Instance placement overrides the template root's; node overrides rename and switch off.
    EXPECT_EQ(left->LocalPosition(), vec3(1, 0, 0));
    EXPECT_EQ(right->LocalPosition(), vec3(-1, 0, 0));
    EXPECT_EQ(left->Find("Handle")->Tag(), "Player");
    // Only the right instance renames Handle to Grip, so lookups use the new name there and the
    // old one on the left. The ASSERT guards the uses of Grip that follow.
    ASSERT_NE(right->Find("Grip"), nullptr);
    EXPECT_FALSE(right->Find("Grip")->ActiveSelf());

    // Each Inner copy points into itself, events included.
    EXPECT_EQ(leftProbe->node, left->Find("Handle"));
    // Inner calls this node Handle; the reference follows the node itself through the rename.
    EXPECT_EQ(rightProbe->node, right->Find("Grip"));
    EXPECT_EQ(rightProbe->nodes, (std::vector<Node*>{right, right->Find("Grip")}));
    // Only the right probe fires. A binding shared between the instances would raise the left
    // total, and one still tied to the template would leave the right total at 0.
    rightProbe->onHit(2);
    EXPECT_EQ(right->Find("Grip")->GetComponent<Receiver>()->total, 2);
    EXPECT_EQ(left->Find("Handle")->GetComponent<Receiver>()->total, 0);
    // Middle's own reference into its Left instance, and Outer's override into the renamed node.
    auto* midProbe = copy->Find("Mid")->GetComponent<Probe>();
    EXPECT_EQ(midProbe->node, left->Find("Handle"));
    EXPECT_EQ(midProbe->receiver, right->Find("Grip")->GetComponent<Receiver>());
    // The cached templates were never changed by the overrides.
    Result<Node*> inner = AssetDatabase::LoadTemplate("templates/Inner");
    ASSERT_TRUE(inner.Ok());
    EXPECT_EQ(inner.Value()->GetComponent<Probe>()->count, 1);
    EXPECT_NE(inner.Value()->Find("Handle"), nullptr);
}

// A "template" inside "set" replaces the node at that place. The new node comes from another
// template but still answers to "Handle" here, and the references of the surrounding probe are
// moved over to it.
TEST_F(ContentTest, ATemplateSwapMovesReferencesToTheReplacementOrFails) {
    // Inner's probe refers to its "Handle" node, that node's receiver and a method on it.
    Node* root =
        Load(R"({"template": "templates/Inner", "set": {"Handle": {"template": "templates/Grip"}}})");
    ASSERT_NE(root, nullptr);
    // Flushing first makes sure that the lookup below meets the replacement and not a replaced
    // node that still waits for removal.
    scene.FlushDestroyed();
    Node* grip = root->Find("Handle");
    ASSERT_NE(grip, nullptr);
    auto* probe = root->GetComponent<Probe>();
    auto* receiver = grip->GetComponent<Receiver>();
    ASSERT_TRUE(probe && receiver);
    // The 7 belongs to the replacement's receiver. The onHit(2) below brings it to 9, which shows
    // that the event binding moved along with the two pointers and the array entry.
    EXPECT_EQ(receiver->total, 7);
    EXPECT_EQ(probe->node, grip);
    EXPECT_EQ(probe->receiver, receiver);
    EXPECT_EQ(probe->nodes, (std::vector<Node*>{root, grip}));
    probe->onHit(2);
    EXPECT_EQ(receiver->total, 9);

    // A replacement with no receiver in that place would leave the probe pointing at a destroyed one.
    int before = scene.NodeCount();
    auto refused = ContentLoader::LoadTree(
        "swap.json",
        R"({"template": "templates/Inner", "set": {"Handle": {"template": "templates/Middle"}}})", scene);
    ASSERT_FALSE(refused);
    EXPECT_EQ(
        refused.ErrorMessage(),
        "swap.json: Inner/Handle: set: \"template\" removes a node that \"Inner\"'s Probe refers to, and the "
        "replacement has none in its place");
    // Pending removals have to be carried out before counting, or a node that waits for its
    // removal could pass for a leftover of the refused load.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.NodeCount(), before);
}

// Without the leading "@", a node reference is a template name. The field then points at the
// cached template's root, the same node that LoadTemplate returns for that name, and not at a new
// copy in the scene.
TEST_F(ContentTest, ReferencesWithoutAtNameTemplatesAndCopiesKeepThem) {
    Node* root = Load(R"({"name": "Spawner", "components": [{"type": "Probe", "node": "templates/Inner",
                          "nodes": ["templates/Middle", "@"]}]})");
    ASSERT_NE(root, nullptr);
    Node* inner = AssetDatabase::LoadTemplate("templates/Inner").Value();
    Node* middle = AssetDatabase::LoadTemplate("templates/Middle").Value();
    auto* probe = root->GetComponent<Probe>();
    EXPECT_EQ(probe->node, inner);
    EXPECT_EQ(probe->nodes, (std::vector<Node*>{middle, root}));
    Node* copy = Instantiate(*root);
    EXPECT_EQ(copy->GetComponent<Probe>()->node, inner);  // outside the copied tree: kept
    // One array may mix both kinds: the template entry is kept, while "@" moves from root to copy.
    EXPECT_EQ(copy->GetComponent<Probe>()->nodes, (std::vector<Node*>{middle, copy}));
}

// Spawner's fields keep just the text of a reference until Load is called, so this file may name a
// broken template and still load. The checks that nothing is loaded yet must stay ahead of the
// first Load, which fills the cache.
TEST_F(ContentTest, LazyTemplateReferencesReadTheirTemplateAtFirstUse) {
    Node* root = Load(R"({"name": "S", "components": [{"type": "Spawner", "prefab": "templates/Inner:Probe",
                          "prefabs": ["templates/Middle", null, "templates/Broken"]}]})");
    ASSERT_NE(root, nullptr);
    auto* spawner = root->GetComponent<Spawner>();
    for (const char* name : {"templates/Inner", "templates/Middle", "templates/Broken"})
        EXPECT_FALSE(AssetDatabase::IsTemplateLoaded(name)) << name;
    EXPECT_EQ(spawner->prefab.Text(), "templates/Inner:Probe");
    ASSERT_EQ(spawner->prefabs.size(), 3u);
    // A null entry keeps its index but stays unset, and loading it gives an error at the end of
    // this test.
    EXPECT_FALSE(spawner->prefabs[1].IsSet());

    // A copy keeps the references, still unread.
    Spawner* copy = Instantiate(*spawner);
    // Given a component, Instantiate returns the copy's component instead of its node.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->prefabs[0].Text(), "templates/Middle");
    EXPECT_FALSE(AssetDatabase::IsTemplateLoaded("templates/Middle"));

    // The ":Probe" part makes Load return the component on the template's root, so GetNode leads
    // back to the cached root.
    Result<Probe*> inner = copy->prefab.Load();
    ASSERT_TRUE(inner) << inner.ErrorMessage();
    EXPECT_EQ(&inner.Value()->GetNode(), AssetDatabase::LoadTemplate("templates/Inner").Value());
    EXPECT_EQ(spawner->prefab.Load().Value(), inner.Value());  // one cached template
    // This entry names no type, so the reference's own type, Probe, decides what is looked up.
    Result<Probe*> middle = spawner->prefabs[0].Load();
    ASSERT_TRUE(middle) << middle.ErrorMessage();
    EXPECT_EQ(middle.Value()->label, "middle");

    Result<Probe*> broken = spawner->prefabs[2].Load();
    ASSERT_FALSE(broken);
    // Each stage puts its own place in front: the template's name, its file, the node path
    // Broken/Arm, then the component and field.
    EXPECT_EQ(
        broken.ErrorMessage(),
        "template \"templates/Broken\": templates/Broken.json: Broken/Arm: Probe.ratio: expected a number");
    EXPECT_EQ(spawner->prefabs[1].Load().ErrorMessage(), "no template is set");
}

// TwoKinds has a Receiver that is found before its Probe, so the first behaviour and the named one
// differ. That difference tells the two ways of picking apart.
TEST_F(ContentTest, ATemplateReferencePicksItsComponentByTheNamedType) {
    // Wide references (any behaviour) pick the named type's component, not the root's first one.
    TemplateRef<Behaviour> any;
    ASSERT_TRUE(any.Set("templates/TwoKinds:Probe"));
    Result<Behaviour*> probe = any.Load();
    ASSERT_TRUE(probe) << probe.ErrorMessage();
    // The ASSERT also protects the static_cast below, which is undefined for a component of
    // another type.
    ASSERT_NE(dynamic_cast<Probe*>(probe.Value()), nullptr);
    EXPECT_EQ(static_cast<Probe*>(probe.Value())->label, "second");
    ASSERT_TRUE(any.Set("templates/TwoKinds"));  // no type: the first that fits
    EXPECT_NE(dynamic_cast<Receiver*>(any.Load().Value()), nullptr);
    // A type the root lacks.
    ASSERT_TRUE(any.Set("templates/TwoKinds:Spawner"));
    EXPECT_EQ(any.Load().ErrorMessage(), "template \"templates/TwoKinds\": its root has no Spawner");
    // A base type of the wanted one is accepted and finds the wanted one; an unrelated type is refused.
    TemplateRef<BoxCollider> box;
    ASSERT_TRUE(box.Set("templates/TwoKinds:Collider"));
    Result<BoxCollider*> found = box.Load();
    ASSERT_TRUE(found) << found.ErrorMessage();
    EXPECT_EQ(found.Value()->size, vec3(2));
    // A clash between the named and the wanted type is reported by Set itself, without waiting for
    // Load.
    Result<void> unrelated = box.Set("templates/TwoKinds:SphereCollider");
    ASSERT_FALSE(unrelated);
    EXPECT_EQ(unrelated.ErrorMessage(),
              "\"templates/TwoKinds:SphereCollider\" names a SphereCollider, where a BoxCollider is wanted");
    EXPECT_EQ(box.Text(), "templates/TwoKinds:Collider");  // unchanged by the refusal
    // A wide reference takes the named one of two of its kind.
    TemplateRef<Collider> collider;
    ASSERT_TRUE(collider.Set("templates/TwoKinds:BoxCollider"));
    EXPECT_NE(dynamic_cast<BoxCollider*>(collider.Load().Value()), nullptr);
}

// Content checks read every lazy reference as the file is read: a bad one fails the file naming it.
TEST_F(ContentTest, WithLoadWhenReadABadLazyReferenceFailsItsFile) {
    struct Case {
        const char* prefab;
        const char* error;  // empty: the file loads
    } cases[] = {
        {"templates/Inner:Probe", ""},
        {"templates/Gone:Probe",
         "bad.json: A: Spawner.prefab: template \"templates/Gone\": missing template"},
        {"templates/Broken",
         "bad.json: A: Spawner.prefab: template \"templates/Broken\": templates/Broken.json: "
         "Broken/Arm: Probe.ratio: expected a number"},
        {"templates/Outer",
         "bad.json: A: Spawner.prefab: template \"templates/Outer\": its root has no Probe"},
    };
    // The switch is static and applies beyond this scene, so it is turned off again after the
    // loop. The loop uses EXPECT, which does not return early, so a failing row does not skip that
    // reset.
    TemplateRefBase::SetLoadWhenRead(true);
    for (const Case& c : cases) {
        // The name is pasted into the JSON without escaping, so a row must not contain quotes or
        // backslashes in its prefab.
        std::string text = std::string(R"({"name": "A", "components": [{"type": "Spawner", "prefab": ")") +
                           c.prefab + "\"}]}";
        Result<Node*> loaded = ContentLoader::LoadTree("bad.json", text, scene);
        EXPECT_EQ(loaded ? "" : loaded.ErrorMessage().substr(0, std::string(c.error).size()), c.error);
    }
    TemplateRefBase::SetLoadWhenRead(false);
}

TEST_F(ContentTest, CloneNamingAndPlacement) {
    Node& parent = scene.CreateNode("Parent");
    parent.SetLocalPosition({10, 0, 0});
    Node& original = scene.CreateNode("Box");
    scene.CreateNode("Lid", &original);
    original.SetLocalPosition({1, 2, 3});

    // The parent stands at x = 10 to tell the two modes apart. By default the copy keeps its world
    // position, (1, 2, 3). With keepWorld false it keeps its local position, so its world x
    // becomes 10 + 1 = 11.
    Node* kept = Instantiate(original, &parent);
    Node* local = Instantiate(original, &parent, /*keepWorld=*/false);
    ASSERT_TRUE(kept && local);
    EXPECT_EQ(kept->Name(), "Box(Clone)");
    EXPECT_NE(kept->Find("Lid"), nullptr);  // only the copy's root is renamed
    EXPECT_EQ(kept->Parent(), &parent);
    EXPECT_EQ(kept->Position(), vec3(1, 2, 3));
    EXPECT_EQ(local->Position(), vec3(11, 2, 3));
    // The suffix is added once per copy, even if the name already ends with it.
    Node* again = Instantiate(*kept);
    EXPECT_EQ(again->Name(), "Box(Clone)(Clone)");
}

// The components write their hook calls to HookLog, so its contents after each step show when the
// hooks ran. Loading the template must leave it empty.
TEST_F(ContentTest, CreationHooksRunInsideInstantiateOnlyUnderActiveParents) {
    Result<Node*> tpl = AssetDatabase::LoadTemplate("templates/Inner");
    ASSERT_TRUE(tpl.Ok()) << tpl.ErrorMessage();
    EXPECT_TRUE(HookLog().empty()) << "templates never run";
    EXPECT_EQ(Instantiate(*tpl.Value()), nullptr) << "a template copied as a root needs its scene named";

    Node* copy = &Instantiate(*tpl.Value(), scene);
    // Depth first, in tree order, during the call; fields are in place before OnCreate.
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"OnCreate Inner(Clone)", "OnCreate Handle", "OnEnable Handle"}));
    EXPECT_EQ(copy->GetComponent<Probe>()->node, copy->Find("Handle"));

    HookLog().clear();
    Node& asleep = scene.CreateNode("Asleep");
    asleep.SetActive(false);
    // Under an inactive parent the copy is built but its hooks wait. Activating the parent then
    // runs them in the same order as a direct copy does.
    Node* under = Instantiate(*tpl.Value(), &asleep);
    EXPECT_TRUE(HookLog().empty());
    asleep.SetActive(true);
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"OnCreate Inner(Clone)", "OnCreate Handle", "OnEnable Handle"}));
    EXPECT_EQ(under->Parent(), &asleep);
}

TEST_F(ContentTest, SceneFileMakesRootsInFileOrder) {
    Result<std::vector<Node*>> roots = ContentLoader::LoadScene(scene, "scenes/Two");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorMessage();
    ASSERT_EQ(roots.Value().size(), 2u);
    EXPECT_EQ(scene.Roots()[0]->Name(), "First");
    EXPECT_EQ(scene.Roots()[1]->Name(), "Second");
    // First is created and enabled before Second is created. The nested Inner keeps its plain
    // name, as the "(Clone)" suffix comes from Instantiate and not from loading a file.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"OnCreate First", "OnEnable First", "OnCreate Second",
                                                   "OnCreate Inner", "OnCreate Handle", "OnEnable Handle"}));
    // A reference may cross from one root of a scene file to another.
    EXPECT_EQ(scene.Find("Second")->GetComponent<Probe>()->receiver,
              scene.Find("First")->GetComponent<Receiver>());
    Step(3);  // and it runs
}

TEST_F(ContentTest, AssetDatabaseCachesAndKeepsNamesInsideTheContentFolder) {
    Result<Node*> first = AssetDatabase::LoadTemplate("templates/Inner");
    ASSERT_TRUE(first.Ok());
    EXPECT_TRUE(AssetDatabase::IsTemplateLoaded("templates/Inner"));
    // Equal pointers show that the second call returns the cached node.
    EXPECT_EQ(AssetDatabase::LoadTemplate("templates/Inner").Value(), first.Value());

    Result<std::string> words = AssetDatabase::LoadText("Data/" + std::string("words"));
    ASSERT_TRUE(words.Ok()) << words.ErrorMessage();
    EXPECT_EQ(words.Value(), "alpha\nbeta\n");
    EXPECT_FALSE(AssetDatabase::LoadText("Data/none").Ok());

    // A name must be plain parts joined by single forward slashes. "a/../../b" starts inside the
    // folder but climbs out of it, while "a//b" and "./x" would stay inside and are refused all
    // the same.
    for (const char* bad : {"", "/etc/passwd", "../project", "a/../../b", "a//b", "a\\b", "./x"})
        EXPECT_FALSE(AssetDatabase::PathOf(bad, ".json").Ok()) << bad;
    EXPECT_TRUE(AssetDatabase::PathOf("Data/words").Ok());

    struct Clip {
        std::string name;
    };
    // Counts the loader's calls. The loader captures it by reference, which is valid only while
    // this test runs; Clip is local to the test, so code elsewhere cannot ask for that type.
    int made = 0;
    AssetDatabase::SetLoader<Clip>([&made](std::string_view name) -> Result<std::shared_ptr<Clip>> {
        ++made;
        if (name == "missing") return Error{"missing asset \"missing\""};
        return std::make_shared<Clip>(Clip{std::string(name)});
    });
    Result<std::shared_ptr<Clip>> clip = AssetDatabase::Load<Clip>("sounds/pop");
    ASSERT_TRUE(clip.Ok());
    EXPECT_EQ(clip.Value()->name, "sounds/pop");
    EXPECT_EQ(AssetDatabase::Load<Clip>("sounds/pop").Value(), clip.Value());
    EXPECT_FALSE(AssetDatabase::Load<Clip>("missing").Ok());
    EXPECT_FALSE(AssetDatabase::Load<Clip>("../up").Ok());
    // One call is for the first "sounds/pop" and one for "missing". The repeated "sounds/pop"
    // comes from the cache, and "../up" is refused before the loader is reached.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(AssetDatabase::Project()->productName, "Fixtures");
}

TEST_F(ContentTest, NestingIsBounded) {
    std::string deep;
    // 70 nodes around an innermost empty one make 71 levels, above the limit of 64. The closing
    // loop must run equally often, or the text would fail as malformed JSON and not for its depth.
    for (int i = 0; i < 70; ++i) deep += R"({"name": "N", "children": [)";
    deep += "{}";
    for (int i = 0; i < 70; ++i) deep += "]}";
    Result<Node*> tree = ContentLoader::LoadTree("deep.json", deep, scene);
    ASSERT_FALSE(tree.Ok());
    EXPECT_NE(tree.ErrorMessage().find("nodes nest deeper than 64 levels"), std::string::npos)
        << tree.ErrorMessage();
    // The scene starts empty, so zero means that no part of the refused tree remains.
    EXPECT_EQ(scene.NodeCount(), 0);
}

struct BadFile {
    // Also becomes the test's name, with an underscore for each character that is not a letter or
    // digit. Rows must still differ after that: "set field" and "set-field" would clash.
    const char* what;
    const char* text;
    const char* message;  // the whole error must contain this
};

// Each row runs as a test of its own, with the set-up of ContentTest done afresh.
class BadFiles : public ContentTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWholeWithFileNodeAndField) {
    const BadFile& bad = GetParam();
    int nodesBefore = scene.NodeCount();
    // Starts as a success with an empty list, so a tree that loads against expectation leaves it
    // Ok and the ASSERT below reports the row.
    Result<std::vector<Node*>> roots{std::vector<Node*>{}};
    std::string text = bad.text;
    // A text that starts with '[' is read as a list of roots, otherwise as a single tree. Leading
    // spaces are not skipped, so the bracket must be the very first character. A tree's error is
    // moved into roots, which lets the same checks serve both ways.
    if (!text.empty() && text.front() == '[')
        roots = ContentLoader::LoadRoots("bad.json", text, scene);
    else if (Result<Node*> tree = ContentLoader::LoadTree("bad.json", text, scene); !tree)
        roots = Error{tree.ErrorMessage()};
    ASSERT_FALSE(roots.Ok()) << bad.what;
    EXPECT_NE(roots.ErrorMessage().find(bad.message), std::string::npos)
        << bad.what << "\n  got: " << roots.ErrorMessage() << "\n  want: " << bad.message;
    // rfind from position 0 can match only at the start, so the error must open with the file name
    // even where a row's expected text leaves it out.
    EXPECT_EQ(roots.ErrorMessage().rfind("bad.json: ", 0), 0u) << roots.ErrorMessage();
    EXPECT_EQ(scene.NodeCount(), nodesBefore) << "no half-built tree is left";
    // This matters most for a row like "late error in a scene": its first root is valid and has a
    // Receiver, which must not wake before the second root has been read.
    EXPECT_TRUE(HookLog().empty()) << "nothing of a failed load woke up";
}

// The expected texts show how a place is written: node path, component, field and an index from 0.
// With stops [{}, {"node": "@X"}] the error names stops[1].node. A single event object is reported
// as onHit, the first of an array as onHit[0]. A count of 1e3 is refused although its value is
// whole.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadFile{"malformed", R"({ "name": "A", )", "bad.json: (file): malformed JSON"},
        BadFile{"not an object", R"(42)", "bad.json: (file): a node must be an object"},
        BadFile{"unknown type",
                R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
                "bad.json: A/B: unknown component type \"Nope\""},
        BadFile{"unknown field", R"({"name": "A", "components": [{"type": "Receiver", "totl": 1}]})",
                "bad.json: A: Receiver: unknown field \"totl\""},
        BadFile{"enum name", R"({"name": "A", "components": [{"type": "Probe", "shape": "Oval"}]})",
                "A: Probe.shape: expected one of Round Square Spiky"},
        BadFile{"node reference", R"({"name": "A", "components": [{"type": "Probe", "node": "@Nobody"}]})",
                "A: Probe.node: unknown reference \"@Nobody\""},
        BadFile{"component reference", R"({"name": "A", "children": [{"name": "B"}],
                  "components": [{"type": "Probe", "receiver": "@B:Receiver"}]})",
                "A: Probe.receiver: unknown reference \"@B:Receiver\""},
        BadFile{"reference in an array",
                R"({"name": "A", "components": [{"type": "Probe", "stops": [{}, {"node": "@X"}]}]})",
                "A: Probe.stops[1].node: unknown reference \"@X\""},
        BadFile{"wrong kind", R"({"name": "A", "components": [{"type": "Probe", "ratio": "wide"}]})",
                "A: Probe.ratio: expected a number"},
        BadFile{"int out of range", R"({"name": "A", "components": [{"type": "Probe", "count": 1e3}]})",
                "A: Probe.count: expected a whole number"},
        BadFile{"short vector", R"({"name": "A", "components": [{"type": "Probe", "offset": [1, 2]}]})",
                "A: Probe.offset: expected [x, y, z]"},
        BadFile{"bad colour", R"({"name": "A", "components": [{"type": "Probe", "tint": "#12345"}]})",
                "A: Probe.tint: expected [r, g, b, a] or \"#rrggbb\""},
        BadFile{"missing asset", R"({"name": "A", "components": [{"type": "Probe", "tune": "sounds/none"}]})",
                "A: Probe.tune: missing asset \"sounds/none\""},
        BadFile{"asset name escapes",
                R"({"name": "A", "components": [{"type": "Probe", "tune": "../../etc/passwd"}]})",
                "A: Probe.tune: bad asset name"},
        BadFile{"template reference",
                R"({"name": "A", "components": [{"type": "Probe", "node": "templates/Nope"}]})",
                "A: Probe.node: template \"templates/Nope\": missing template"},
        BadFile{
            "lazy reference to a node",
            R"({"name": "A", "components": [{"type": "Spawner", "prefab": "@"}]})",
            "A: Spawner.prefab: expected a template name (\"stages/Stage03\" or \"stages/Stage03:Stage\"), "
            "got \"@\""},
        BadFile{"lazy reference kind",
                R"({"name": "A", "components": [{"type": "Spawner", "prefabs": [5]}]})",
                "A: Spawner.prefabs[0]: expected a template name"},
        BadFile{"lazy reference escapes",
                R"({"name": "A", "components": [{"type": "Spawner", "prefab": "../project:Probe"}]})",
                "A: Spawner.prefab: bad asset name \"../project\""},
        BadFile{"lazy reference type",
                R"({"name": "A", "components": [{"type": "Spawner", "prefab": "templates/Inner:Probb"}]})",
                "A: Spawner.prefab: unknown component type \"Probb\" in \"templates/Inner:Probb\""},
        BadFile{"lazy reference of the wrong type",
                R"({"name": "A", "components": [{"type": "Spawner", "prefab": "templates/Inner:Receiver"}]})",
                "A: Spawner.prefab: \"templates/Inner:Receiver\" names a Receiver, where a Probe is wanted"},
        BadFile{"event on a template", R"({"name": "A", "components": [{"type": "Probe",
                  "onHit": {"target": "templates/Inner:Probe", "method": "Add"}}]})",
                "A: Probe.onHit: an event target is a component of this file"},
        BadFile{"event method", R"({"name": "A", "components": [{"type": "Receiver"},
                  {"type": "Probe", "onHit": {"target": "@:Receiver", "method": "Fly"}}]})",
                "A: Probe.onHit: Receiver has no bindable method \"Fly\""},
        BadFile{"event arguments", R"({"name": "A", "components": [{"type": "Receiver"},
                  {"type": "Probe", "onHit": [{"target": "@:Receiver", "method": "Named"}]}]})",
                "A: Probe.onHit[0]: method \"Named\" does not take this event's arguments"},
        BadFile{"unknown node key", R"({"name": "A", "childs": []})", "bad.json: A: unknown key \"childs\""},
        BadFile{"unknown layer", R"({"name": "A", "layer": "Lava"})",
                "bad.json: A: layer: unknown layer \"Lava\""},
        BadFile{"unknown tag", R"({"name": "A", "tag": "Boss"})", "bad.json: A: tag: unknown tag \"Boss\""},
        BadFile{"set without template", R"({"name": "A", "set": {}})", "A: \"set\" needs a \"template\""},
        BadFile{"missing template", R"({"name": "A", "children": [{"template": "templates/Gone"}]})",
                "bad.json: A/templates/Gone: template \"templates/Gone\": missing template"},
        BadFile{"escaping template name", R"({"name": "A", "children": [{"template": "../project"}]})",
                "bad asset name \"../project\""},
        BadFile{"template cycle", R"({"name": "A", "children": [{"template": "templates/CycleA"}]})",
                "template cycle: templates/CycleA -> templates/CycleB -> templates/CycleA"},
        BadFile{"error inside a template",
                R"({"name": "A", "children": [{"template": "templates/Broken", "name": "B"}]})",
                "bad.json: A/B: template \"templates/Broken\": templates/Broken.json: Broken/Arm: "
                "Probe.ratio: expected a number"},
        BadFile{"set names a missing node", R"({"name": "A", "children": [{"template": "templates/Inner",
                  "set": {"Foot:Probe": {}}}]})",
                "A/Inner: set: no node \"Foot\" in template \"templates/Inner\""},
        BadFile{"set names a missing component", R"({"name": "A", "children": [{"template": "templates/Inner",
                  "set": {"Handle:Probe": {"count": 2}}}]})",
                "A/Inner/Handle: set: no Probe on this node"},
        BadFile{"set field", R"({"name": "A", "children": [{"template": "templates/Inner",
                  "set": {":Probe": {"count": "two"}}}]})",
                "A/Inner: Probe.count: expected a whole number"},
        BadFile{"error in the second root",
                R"([{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Nope"}]}])",
                "bad.json: Bad: unknown component type \"Nope\""},
        BadFile{"late error in a scene", R"([{"name": "One", "components": [{"type": "Receiver"}]},
                  {"name": "Two", "children": [{"name": "Deep", "components": [{"type": "Probe", "node": "@One/X"}]}]}])",
                "bad.json: Two/Deep: Probe.node: unknown reference \"@One/X\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "int out of range"
        // becomes "int_out_of_range".
        std::string name;
        // isalnum is undefined for negative values, which a plain char may have, hence the cast.
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
