#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Behaviour.h"

namespace platform {

Scene::Scene(std::string name, bool live) : name(std::move(name)), live(live) {}

Scene::~Scene() {
    routines.StopAll();
    while (!roots.empty()) DestroyImmediate(*roots.back());
}

Node& Scene::CreateNode(std::string nodeName, Node* parent) {
    assert((!parent || &parent->GetScene() == this) && "CreateNode: the parent belongs to another scene");
    auto owned = std::unique_ptr<Node>(new Node(*this, std::move(nodeName)));
    Node& node = *owned;
    node.storageIndex = nodes.size();
    nodes.push_back(std::move(owned));
    node.parent = parent;
    (parent ? parent->children : roots).push_back(&node);
    node.activeInHierarchy = !parent || parent->activeInHierarchy;
    return node;
}

Node* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Node* root : roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {

Node* FindTagBelow(Node& node, std::string_view tag) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.CompareTag(tag)) return &node;
    for (Node* child : node.Children())
        if (Node* found = FindTagBelow(*child, tag)) return found;
    return nullptr;
}

void FindAllTagBelow(Node& node, std::string_view tag, std::vector<Node*>& out) {
    if (!node.ActiveInHierarchy()) return;
    if (node.CompareTag(tag)) out.push_back(&node);
    for (Node* child : node.Children()) FindAllTagBelow(*child, tag, out);
}

}  // namespace

Node* Scene::FindWithTag(std::string_view tag) const {
    for (Node* root : roots)
        if (Node* found = FindTagBelow(*root, tag)) return found;
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
    for (Node* root : roots) FindAllTagBelow(*root, tag, out);
}

// --- lifecycle ---------------------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& c) {
    if (!live || !c.node->ActiveInHierarchy() || c.node->destroying) return;
    Create(c);
    RefreshEnabled(c);
}

void Scene::Create(Component& c) {
    if (c.created) return;
    c.created = true;
    c.OnCreate();
}

void Scene::RefreshEnabled(Component& c) {
    if (!live) return;
    bool should = c.created && !c.destroying && c.EnabledSelf() && c.node->ActiveInHierarchy();
    if (should == c.enabledState) return;
    c.enabledState = should;
    if (should) {
        if (!c.inRunList && c.HasFrameHooks()) {
            c.inRunList = true;
            runList.push_back(&c);
        }
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            startQueue.push_back(&c);
        }
        c.OnEnable();
    } else {
        if (auto* b = dynamic_cast<Behaviour*>(&c)) routines.StopAllOwnedBy(b);
        c.OnDisable();
    }
}

void Scene::RefreshActivation(Node& root) {
    // First settle the flags of the whole subtree, so hooks see their children's final state...
    struct Flags {
        static void Apply(Node& n, bool parentActive) {
            n.activeInHierarchy = parentActive && n.activeSelf;
            for (Node* child : n.children) Apply(*child, n.activeInHierarchy);
        }
    };
    Flags::Apply(root, !root.parent || root.parent->activeInHierarchy);
    // ...then run the hooks, node before children, components in order.
    if (live) RunActivationHooks(root);
}

void Scene::RunActivationHooks(Node& node) {
    if (node.destroying) return;
    // Index loops: a hook may add components or children, or (de)activate nodes; every call below
    // re-checks the state it acts on, so a changed tree is met safely.
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& c = *node.components[i];
        if (node.activeInHierarchy) Create(c);
        RefreshEnabled(c);
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) RunActivationHooks(*node.children[i]);
}

// --- destruction ---------------------------------------------------------------------------------------

void Scene::Destroy(Node& node) {
    if (node.destroying) return;
    struct Mark {
        static void Apply(Node& n) {
            n.destroying = true;
            for (Node* child : n.children) Apply(*child);
        }
    };
    Mark::Apply(node);
    destroyNodes.push_back(&node);
}

void Scene::Destroy(Component& component) {
    if (component.destroying) return;
    component.destroying = true;
    destroyComponents.push_back(&component);
}

void Scene::TearDown(Node& node) {
    node.destroying = true;
    for (auto& owned : node.components) {
        Component& c = *owned;
        c.destroying = true;
        if (live && c.enabledState) {
            c.enabledState = false;
            if (auto* b = dynamic_cast<Behaviour*>(&c)) routines.StopAllOwnedBy(b);
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) TearDown(*node.children[i]);
    for (auto& owned : node.components) {
        if (live && owned->created) owned->OnDestroy();
        if (auto* b = dynamic_cast<Behaviour*>(owned.get())) routines.StopAllOwnedBy(b);
    }
    sweepNeeded = true;
}

void Scene::Free(Node& node) {
    for (Node* child : node.children) Free(*child);
    node.children.clear();
    // Swap-remove from storage; the unique_ptr going out of scope deletes the node and its components.
    std::size_t index = node.storageIndex;
    std::unique_ptr<Node> owned = std::move(nodes[index]);
    if (index + 1 != nodes.size()) {
        nodes[index] = std::move(nodes.back());
        nodes[index]->storageIndex = index;
    }
    nodes.pop_back();
}

void Scene::DestroyImmediate(Node& node) {
    // Forget queued destroys inside this subtree: they would point at freed memory.
    std::erase_if(destroyNodes, [&](Node* n) { return n->IsChildOf(node); });
    std::erase_if(destroyComponents, [&](Component* c) { return c->node->IsChildOf(node); });
    TearDown(node);
    node.RemoveFromParentList();
    node.parent = nullptr;
    SweepDestroyed();  // drop pointers to the components before they are freed
    Free(node);
}

void Scene::SweepDestroyed() {
    if (!sweepNeeded) return;
    auto gone = [](Component* c) { return c->destroying; };
    std::erase_if(runList, gone);
    std::erase_if(startQueue, gone);
    sweepNeeded = false;
}

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more destroys; keep going until the queues are empty.
    while (!destroyComponents.empty() || !destroyNodes.empty()) {
        for (std::size_t i = 0; i < destroyComponents.size(); ++i) {
            Component& c = *destroyComponents[i];
            if (live && c.enabledState) {
                c.enabledState = false;
                if (auto* b = dynamic_cast<Behaviour*>(&c)) routines.StopAllOwnedBy(b);
                c.OnDisable();
            }
            if (live && c.created) c.OnDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(&c)) routines.StopAllOwnedBy(b);
        }
        sweepNeeded = sweepNeeded || !destroyComponents.empty();
        SweepDestroyed();
        for (Component* c : destroyComponents) {
            auto& list = c->node->components;
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
        destroyComponents.clear();

        // Take the node list first: hooks run below may queue more.
        std::vector<Node*> queued;
        queued.swap(destroyNodes);
        for (Node* n : queued) {
            // A node whose ancestor is queued too goes with that ancestor.
            bool underQueued = false;
            for (Node* p = n->parent; p && !underQueued; p = p->parent)
                underQueued = std::find(queued.begin(), queued.end(), p) != queued.end();
            if (!underQueued) DestroyImmediate(*n);
        }
    }
}

// --- frame phases -------------------------------------------------------------------------------------

void Scene::RunFixedUpdate() {
    std::size_t count = runList.size();
    for (std::size_t i = 0; i < count && i < runList.size(); ++i) {
        Component* c = runList[i];
        if (c->enabledState && c->started && !c->destroying) c->FixedUpdate();
    }
}

void Scene::RunPhysicsStep(float seconds) {
    // Index loops: a system's work may make another system (a node enabled by a UI event adds the
    // scene's physics world), and push_back would invalidate iterators.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->FixedStep(seconds);
    routines.ResumePhysicsStep();
}

void Scene::RunPointerEvents() {
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->PointerEvents();
}

void Scene::RunStartAndUpdate() {
    // Starts queued by other Starts run in this same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        c->startQueued = false;
        // Disabled again before its first frame: it starts when next enabled.
        if (c->destroying || !c->enabledState || c->started) continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();

    // Components first enabled during this pass are updated from the next frame on.
    std::size_t count = runList.size();
    for (std::size_t i = 0; i < count && i < runList.size(); ++i) {
        Component* c = runList[i];
        if (c->enabledState && c->started && !c->destroying) c->Update();
    }
}

void Scene::RunRoutines() { routines.ResumeFrame(); }

void Scene::RunLateUpdate() {
    std::size_t count = runList.size();
    for (std::size_t i = 0; i < count && i < runList.size(); ++i) {
        Component* c = runList[i];
        if (c->enabledState && c->started && !c->destroying) c->LateUpdate();
    }
}

void Scene::RunEndOfFrame() {
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->EndOfFrame();
    FlushDestroyed();
}

}  // namespace platform
