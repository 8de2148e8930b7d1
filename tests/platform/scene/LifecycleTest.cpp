#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

std::vector<std::string> journal;

// Records every hook as "label:Hook"; optional actions let a test change the tree from inside a hook.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    std::function<void()> onUpdate;
    std::function<void()> onCreate;

    void OnCreate() override {
        journal.push_back(label + ":OnCreate");
        if (onCreate) onCreate();
    }
    void OnEnable() override { journal.push_back(label + ":OnEnable"); }
    void Start() override { journal.push_back(label + ":Start"); }
    void Update() override {
        journal.push_back(label + ":Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { journal.push_back(label + ":LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ":OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ":OnDestroy"); }

private:
    std::string label;
};

using Journal = std::vector<std::string>;

class LifecycleTest : public limber::testing::EngineFixture {
protected:
    void SetUp() override { journal.clear(); }
    Journal Take() {
        Journal j;
        j.swap(journal);
        return j;
    }
};

TEST_F(LifecycleTest, ActiveNodeCreatesAtOnceAndStartsOnFirstFrame) {
    Node& node = scene.CreateNode("A");
    node.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Journal{"a:OnCreate", "a:OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate"}));
}

// A type that declares no frame hooks still gets every other hook, and still starts.
TEST_F(LifecycleTest, ComponentWithoutFrameHooksStillStartsAndDisables) {
    struct Quiet : Recorder {
        Quiet() : Recorder("q") {}
        bool HasFrameHooks() const override { return false; }
    };
    Node& node = scene.CreateNode("Q");
    node.AddComponent<Quiet>();
    EXPECT_EQ(Take(), (Journal{"q:OnCreate", "q:OnEnable"}));
    Step(2);
    EXPECT_EQ(Take(), (Journal{"q:Start"}));
    node.SetActive(false);
    node.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"q:OnDisable", "q:OnEnable"}));
}

TEST_F(LifecycleTest, InactiveSubtreeWaitsAndActivatesParentFirst) {
    Node& parent = scene.CreateNode("P");
    parent.SetActive(false);
    Node& child = scene.CreateNode("C", &parent);
    parent.AddComponent<Recorder>("p");
    auto& c = child.AddComponent<Recorder>("c");
    c.SetEnabled(false);  // disabled components are still created on activation
    Step();
    EXPECT_EQ(Take(), Journal{});
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Journal{"p:OnCreate", "p:OnEnable", "c:OnCreate"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"p:Start", "p:Update", "p:LateUpdate"}));
    c.SetEnabled(true);
    EXPECT_EQ(Take(), (Journal{"c:OnEnable"}));
}

TEST_F(LifecycleTest, DisableEnableAndStartOnlyOnce) {
    Node& node = scene.CreateNode("A");
    auto& a = node.AddComponent<Recorder>("a");
    a.SetEnabled(false);  // before its first frame: Start waits until it is enabled again
    Step();
    Take();
    a.SetEnabled(true);
    Step();
    node.SetActive(false);
    node.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable",
                               "a:OnEnable", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    Node& node = scene.CreateNode("A");
    Node& keep = scene.CreateNode("B");
    auto& a = node.AddComponent<Recorder>("a");
    keep.AddComponent<Recorder>("b");
    Node& never = scene.CreateNode("Never");
    never.SetActive(false);
    never.AddComponent<Recorder>("n");  // never created: no hooks at destruction either
    Step();
    Take();
    a.onUpdate = [&] {
        scene.Destroy(node);
        scene.Destroy(never);
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                               "a:OnDestroy"}));
    EXPECT_EQ(scene.Find("A"), nullptr);
    EXPECT_EQ(scene.Find("Never"), nullptr);
    Step();
    EXPECT_EQ(Take(), (Journal{"b:Update", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateOrderIsOrderOfFirstEnable) {
    Node& first = scene.CreateNode("First");
    first.SetActive(false);
    first.AddComponent<Recorder>("first");
    scene.CreateNode("Second").AddComponent<Recorder>("second");
    first.SetActive(true);
    Step();
    Take();
    Step();
    EXPECT_EQ(Take(), (Journal{"second:Update", "first:Update", "second:LateUpdate", "first:LateUpdate"}));
}

TEST_F(LifecycleTest, TreeChangesDuringHooksAreSafe) {
    Node& root = scene.CreateNode("Root");
    auto& r = root.AddComponent<Recorder>("r");
    Node& sibling = scene.CreateNode("Sibling");
    sibling.AddComponent<Recorder>("s");
    Step();
    Take();
    // During Update: create nodes with components and deactivate a sibling that is later in the order.
    bool done = false;
    r.onUpdate = [&] {
        if (done) return;
        done = true;
        Node& extra = scene.CreateNode("Extra", &root);
        auto& e = extra.AddComponent<Recorder>("e");
        (void)e;
        sibling.SetActive(false);
        Node& shy = scene.CreateNode("Shy", &root);
        auto& s = shy.AddComponent<Recorder>("shy");
        (void)s;
    };
    Step();
    EXPECT_EQ(Take(), (Journal{"r:Update", "e:OnCreate", "e:OnEnable", "s:OnDisable", "shy:OnCreate", "shy:OnEnable",
                          "r:LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"e:Start", "shy:Start", "r:Update", "e:Update", "shy:Update", "r:LateUpdate",
                               "e:LateUpdate", "shy:LateUpdate"}));
}

TEST_F(LifecycleTest, UnloadingTheSceneRunsDisableAndDestroy) {
    auto own = std::make_unique<Scene>("Temp");
    own->CreateNode("X").AddComponent<Recorder>("x");
    Take();
    own.reset();
    EXPECT_EQ(Take(), (Journal{"x:OnDisable", "x:OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateScenesNeverRunHooks) {
    Scene templates("Templates", /*live=*/false);
    Node& n = templates.CreateNode("T");
    n.AddComponent<Recorder>("t");
    n.SetActive(false);
    n.SetActive(true);
    EXPECT_EQ(Take(), Journal{});
}

}  // namespace
}  // namespace platform
