#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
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

// A recorder whose teardown hooks can also change the tree.
struct Hook : Recorder {
    using Recorder::Recorder;
    std::function<void()> onDisable;
    std::function<void()> onDestroy;
    void OnDisable() override {
        Recorder::OnDisable();
        if (onDisable) onDisable();
    }
    void OnDestroy() override {
        Recorder::OnDestroy();
        if (onDestroy) onDestroy();
    }
};

// Types that declare their order within a phase; OrderedLate is also made by name, as content does.
struct OrderedEarly : Recorder {
    static constexpr int executionOrder = -10;
    OrderedEarly() : Recorder("early") {}
};
struct OrderedLate : Recorder {
    static constexpr int executionOrder = 100;
    OrderedLate() : Recorder("late") {}
    void FixedUpdate() override { journal.push_back("late:FixedUpdate"); }
};
struct OrderedPlain : Recorder {
    OrderedPlain() : Recorder("plain") {}
    void FixedUpdate() override { journal.push_back("plain:FixedUpdate"); }
};

}  // namespace
}  // namespace platform

REGISTER_COMPONENT(platform::OrderedLate, Behaviour)

namespace platform {
namespace {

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

TEST_F(LifecycleTest, ExecutionOrderRunsLowerFirstThenOrderOfFirstEnable) {
    Node& node = scene.CreateNode("N");
    const ComponentType* lateType = ComponentRegistry::Find("OrderedLate");
    ASSERT_NE(lateType, nullptr);
    EXPECT_EQ(lateType->ExecutionOrder(), 100);
    node.AddComponent(lateType->Create());  // made by name, as content does
    node.AddComponent<OrderedPlain>();
    node.AddComponent<OrderedEarly>();
    node.AddComponent<OrderedLate>();
    Step();
    Take();
    Step(1, 0.02f);  // one physics step
    EXPECT_EQ(Take(),
              (Journal{"plain:FixedUpdate", "late:FixedUpdate", "late:FixedUpdate",   //
                       "early:Update", "plain:Update", "late:Update", "late:Update",  //
                       "early:LateUpdate", "plain:LateUpdate", "late:LateUpdate", "late:LateUpdate"}));
    EXPECT_EQ(node.ComponentAt(0).ExecutionOrder(), 100);
}

// Each phase walks only the components whose type overrides its hook; passive ones are in no list.
TEST_F(LifecycleTest, RunListsHoldOnlyComponentsThatOverrideTheirHook) {
    struct Passive : Behaviour {
        void OnEnable() override {}
    };
    struct LateOnly : Behaviour {
        int lates = 0;
        void LateUpdate() override { ++lates; }
    };
    Node& node = scene.CreateNode("N");
    for (int i = 0; i < 5; ++i) node.AddComponent<Passive>();
    auto& late = node.AddComponent<LateOnly>();
    node.AddComponent<Recorder>("r");
    EXPECT_EQ(scene.RunListCount(kFrameHookFixedUpdate), 0u);
    EXPECT_EQ(scene.RunListCount(kFrameHookUpdate), 1u);
    EXPECT_EQ(scene.RunListCount(kFrameHookLateUpdate), 2u);
    Step(2);
    EXPECT_EQ(late.lates, 2);
    scene.Destroy(late);
    Step();
    EXPECT_EQ(scene.RunListCount(kFrameHookLateUpdate), 1u);
}

// Disable and destroy hooks that add components to the node being torn down (enough to move the
// component list) must not pull the list out from under the teardown.
TEST_F(LifecycleTest, HooksAddingComponentsDuringTeardownAreSafe) {
    struct Adder : Recorder {
        Adder() : Recorder("adder") {}
        void OnDisable() override {
            Recorder::OnDisable();
            for (int i = 0; i < 64; ++i) GetNode().AddComponent<Recorder>("added");
        }
        void OnDestroy() override {
            Recorder::OnDestroy();
            for (int i = 0; i < 64; ++i) GetNode().AddComponent<Recorder>("added");
        }
    };
    enum class How { Destroy, DestroyImmediate, Unload };
    for (How how : {How::Destroy, How::DestroyImmediate, How::Unload}) {
        auto own = std::make_unique<Scene>("Temp");
        Scene& target = how == How::Destroy ? scene : *own;
        Node& node = target.CreateNode("A");
        node.AddComponent<Adder>();
        node.AddComponent<Recorder>("b");
        Step();
        Take();
        if (how == How::Destroy) {
            scene.Destroy(node);
            scene.FlushDestroyed();
        } else if (how == How::DestroyImmediate) {
            own->DestroyImmediate(node);
        } else {
            own.reset();
        }
        // Components added to a node being torn down are never created, so they get no hooks.
        EXPECT_EQ(Take(), (Journal{"adder:OnDisable", "b:OnDisable", "adder:OnDestroy", "b:OnDestroy"}))
            << int(how);
    }
}

// Queued destroys go in one batch per flush: the survivors keep their order, and destroy hooks that
// destroy other nodes at once (one queued too, or the parent of one) run every hook exactly once.
TEST_F(LifecycleTest, BatchedDestroysKeepOrderAndSurviveHooksThatDestroyOthers) {
    auto names = [](const std::vector<Node*>& list) {
        std::string out;
        for (Node* n : list) out += n->Name();
        return out;
    };
    Node& parent = scene.CreateNode("P");
    std::vector<Node*> roots, children;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(&scene.CreateNode(std::to_string(i)));
        children.push_back(&scene.CreateNode(std::to_string(i), &parent));
    }
    for (int i = 0; i < 6; i += 2) {
        scene.Destroy(*roots[i]);
        scene.Destroy(*children[i]);
    }
    Step();
    EXPECT_EQ(names(scene.Roots()), "P135");
    EXPECT_EQ(names(parent.Children()), "135");

    enum class Other { QueuedNode, ParentOfQueued };
    for (Other other : {Other::QueuedNode, Other::ParentOfQueued}) {
        Node& holder = scene.CreateNode("Holder");
        Node& a = scene.CreateNode("A");
        Node& b = scene.CreateNode("B", &holder);
        auto& hook = a.AddComponent<Hook>("a");
        b.AddComponent<Recorder>("b");
        holder.AddComponent<Recorder>("holder");
        hook.onDestroy = [&] { scene.DestroyImmediate(other == Other::QueuedNode ? b : holder); };
        Step();
        Take();
        scene.Destroy(a);
        scene.Destroy(b);
        Step();
        Journal expected = {"a:Update",     "b:Update",          "holder:Update", "a:LateUpdate",
                            "b:LateUpdate", "holder:LateUpdate", "a:OnDisable",   "a:OnDestroy",
                            "b:OnDisable",  "b:OnDestroy"};
        if (other == Other::ParentOfQueued) {
            expected = {"a:Update",         "b:Update",          "holder:Update", "a:LateUpdate",
                        "b:LateUpdate",     "holder:LateUpdate", "a:OnDisable",   "a:OnDestroy",
                        "holder:OnDisable", "b:OnDisable",       "b:OnDestroy",   "holder:OnDestroy"};
        }
        EXPECT_EQ(Take(), expected) << int(other);
        EXPECT_EQ(scene.Find("A"), nullptr);
        EXPECT_EQ(scene.Find("Holder/B"), nullptr);
        if (other == Other::ParentOfQueued) {
            EXPECT_EQ(scene.Find("Holder"), nullptr);
        }
        if (Node* left = scene.Find("Holder")) scene.DestroyImmediate(*left);
    }
}

// A batch large enough to sweep its run list once at the end: the survivors keep their update order,
// and hooks that destroy a top further on in the batch, or make new nodes, are met safely.
TEST_F(LifecycleTest, LargeBatchesKeepSurvivorsInOrderAndMeetHooksThatChangeTheBatch) {
    constexpr int kCount = 100;
    std::vector<Node*> nodes;
    std::vector<Hook*> hooks;
    for (int i = 0; i < kCount; ++i) {
        nodes.push_back(&scene.CreateNode(std::to_string(i)));
        hooks.push_back(&nodes.back()->AddComponent<Hook>(std::to_string(i)));
    }
    Step();
    // The first destroyed node takes one further on in the batch with it at once, and makes a node.
    hooks[0]->onDisable = [&] {
        scene.DestroyImmediate(*nodes[10]);
        scene.CreateNode("Made").AddComponent<Recorder>("made");
    };
    for (int i = 0; i < kCount; i += 2) scene.Destroy(*nodes[i]);
    scene.FlushDestroyed();
    Take();
    auto updates = [&] {
        Step();
        Journal out;
        for (const std::string& line : Take())
            if (line.ends_with(":Update")) out.push_back(line);
        return out;
    };
    Journal expected;
    for (int i = 1; i < kCount; i += 2) expected.push_back(std::to_string(i) + ":Update");
    expected.push_back("made:Update");
    EXPECT_EQ(updates(), expected);
    EXPECT_EQ(scene.RunListCount(kFrameHookUpdate), std::size_t(kCount / 2 + 1));
    EXPECT_EQ(scene.NodeCount(), kCount / 2 + 1);
    // The swept list knows where each survivor now is: taking one out leaves the others running.
    scene.DestroyImmediate(*nodes[kCount - 1]);
    expected.erase(expected.end() - 2);
    EXPECT_EQ(updates(), expected);
}

// The tree owns its nodes: every node and component goes back to the pool when its scene goes, including
// nodes made by hooks during the teardown and nodes a hook moved out of a tree being destroyed.
TEST_F(LifecycleTest, DestroyingASceneFreesEveryNodeAndComponent) {
    struct Mover : Recorder {
        using Recorder::Recorder;
        Node* child = nullptr;
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (child) child->SetParent(nullptr);
            GetScene().CreateNode("Late", &GetNode()).AddComponent<Recorder>("late");
            GetScene().CreateNode("LateRoot").AddComponent<Recorder>("lateRoot");
        }
    };
    const std::size_t before = BlockPool::LiveBlocks();
    {
        Scene own("Temp");
        for (int i = 0; i < 20; ++i) {
            Node& top = own.CreateNode("Top");
            Node& child = own.CreateNode("Child", &top);
            child.AddComponent<Recorder>("child");
            top.AddComponent<Mover>("top").child = i % 2 ? &child : nullptr;
        }
        own.Destroy(*own.Roots()[3]);
        own.FlushDestroyed();
        own.DestroyImmediate(*own.Roots()[0]);
        EXPECT_GT(BlockPool::LiveBlocks(), before);
    }
    EXPECT_EQ(BlockPool::LiveBlocks(), before);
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
    EXPECT_EQ(Take(), (Journal{"r:Update", "e:OnCreate", "e:OnEnable", "s:OnDisable", "shy:OnCreate",
                               "shy:OnEnable", "r:LateUpdate"}));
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
