#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "platform/scene/Behaviour.h"

namespace platform {

Scene::Scene(std::string name, bool live) : name(std::move(name)), live(live) {}

Scene::~Scene() {
    FlushAfterFrame();
    routines.StopAll();
    // Hooks run by the teardown may make new roots; those go in the next round.
    while (!roots.empty()) {
        batch = roots;
        DestroyBatch();
    }
}

Node& Scene::CreateNode(std::string nodeName, Node* parent) {
    assert((!parent || &parent->GetScene() == this) && "CreateNode: the parent belongs to another scene");
    // The tree owns its nodes (Free deletes them); held here until a list holds it.
    auto owned = std::unique_ptr<Node>(new Node(*this, std::move(nodeName)));
    (parent ? parent->children : roots).push_back(owned.get());
    Node& node = *owned.release();
    ++nodeCount;
    node.parent = parent;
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
        if (!c.listed) List(c);
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            c.startSlot = std::uint32_t(startQueue.size());
            startQueue.push_back(&c);
        }
        c.OnEnable();
    } else {
        if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
        c.OnDisable();
    }
}

void Scene::List(Component& c) {
    // A component keeps its place from its first enable on, enabled or not, until it is destroyed.
    c.listed = true;
    c.sequence = nextSequence++;
    if (!c.HasFrameHooks()) return;
    if (c.frameHooks & kFrameHookFixedUpdate) fixedUpdates.Insert(c);
    if (c.frameHooks & kFrameHookUpdate) updates.Insert(c);
    if (c.frameHooks & kFrameHookLateUpdate) lateUpdates.Insert(c);
}

void Scene::Unlist(Component& c) {
    fixedUpdates.Remove(c);
    updates.Remove(c);
    lateUpdates.Remove(c);
    if (c.startQueued) {
        startQueue[c.startSlot] = nullptr;
        c.startQueued = false;
    }
}

std::size_t Scene::RunListCount(FrameHook hook) const {
    switch (hook) {
        case kFrameHookFixedUpdate:
            return fixedUpdates.Count();
        case kFrameHookUpdate:
            return updates.Count();
        case kFrameHookLateUpdate:
            return lateUpdates.Count();
        default:
            return 0;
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
    node.inDestroyQueue = true;
    destroyNodes.push_back(&node);
}

void Scene::Destroy(Component& component) {
    if (component.destroying) return;
    component.destroying = true;
    component.inDestroyQueue = true;
    destroyComponents.push_back(&component);
}

void Scene::TearDown(Node& node) {
    // Index loops: a hook may add components to a node being torn down (they were never created, so
    // they get no hooks) or children to it.
    node.destroying = true;
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& c = *node.components[i];
        c.destroying = true;
        if (live && c.enabledState) {
            c.enabledState = false;
            if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) TearDown(*node.children[i]);
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        Component& c = *node.components[i];
        c.destroying = true;
        if (live && c.created && !c.destroyed) {
            c.destroyed = true;
            c.OnDestroy();
        }
        if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
    }
}

void Scene::Free(Node& node) {
    for (Node* child : node.children) Free(*child);
    node.children.clear();
    if (node.inDestroyQueue) std::erase(destroyNodes, &node);
    if (node.batchTop) std::replace(batch.begin(), batch.end(), &node, static_cast<Node*>(nullptr));
    // Nothing may keep pointing at the components: run lists, the start queue, routines, destroy queue.
    for (auto& owned : node.components) {
        Component& c = *owned;
        Unlist(c);
        if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
        if (c.inDestroyQueue) std::erase(destroyComponents, &c);
    }
    --nodeCount;
    delete &node;  // and its components with it
}

void Scene::DestroyImmediate(Node& node) {
    // During a batch, a node already being destroyed goes with the batch, later in the same flush.
    if (destroyingBatch && node.destroying) return;
    TearDown(node);
    node.RemoveFromParentList();
    node.parent = nullptr;
    Free(node);
}

void Scene::DestroyImmediate(std::span<Node* const> tops) {
    if (destroyingBatch) {
        for (Node* n : tops) DestroyImmediate(*n);
        return;
    }
    batch.assign(tops.begin(), tops.end());
    DestroyBatch();
}

namespace {

// The batch's passes each visit every top, and a large batch does not stay in cache between passes.
// Asking for the memory of the tops further on lets a pass wait on several misses at once instead of
// one after another. What a top's teardown reads is a chain (node, its component list, the components,
// their routines), so it is asked for in stages, each this many tops after the one that brings in what
// it reads.
constexpr std::size_t kStageTops = 4;

void PrefetchNode(const Node* node) {
    // What the passes read (names, flags, parent, lists) lies in the node's first three cache lines.
    const char* bytes = reinterpret_cast<const char*>(node);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

}  // namespace

void Scene::PrefetchTop(std::size_t i, bool withRoutines) const {
    // A top freed by a hook meanwhile is null in the batch, so every non-null top ahead is alive.
    auto ahead = [this, i](std::size_t stages) {
        std::size_t at = i + stages * kStageTops;
        return at < batch.size() ? batch[at] : nullptr;
    };
    if (const Node* n = ahead(3)) PrefetchNode(n);
    if (const Node* n = ahead(2)) __builtin_prefetch(n->components.data());
    if (const Node* n = ahead(1))
        for (const auto& c : n->components) __builtin_prefetch(c.get());
    // Its components' first routines, half a stage on: reading whether a component is a behaviour
    // needs the component in.
    std::size_t at = i + kStageTops / 2;
    if (!withRoutines || at >= batch.size() || !batch[at]) return;
    for (const auto& c : batch[at]->components)
        if (c->isBehaviour) routines.PrefetchOwned(*static_cast<const Behaviour*>(c.get()));
}

void Scene::DestroyBatch() {
    destroyingBatch = true;
    // Passes that read a top's flags alone ask for that line only.
    auto flagsAhead = [this](std::size_t i) {
        std::size_t at = i + 2 * kStageTops;
        if (at < batch.size() && batch[at]) __builtin_prefetch(&batch[at]->detaching);
    };
    for (std::size_t i = 0; i < batch.size(); ++i) {
        flagsAhead(i);
        batch[i]->batchTop = true;
    }
    // Hooks of one subtree see the others still in place, as queued destroys are until the flush.
    for (std::size_t i = 0; i < batch.size(); ++i) {
        PrefetchTop(i, true);
        if (Node* n = batch[i]) TearDown(*n);
    }
    // One sweep per parent list instead of a search per node; hooks may have moved a node since.
    bool sweepRoots = false;
    std::vector<Node*> parents;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        flagsAhead(i);
        Node* n = batch[i];
        if (!n) continue;
        n->detaching = true;
        if (!n->parent)
            sweepRoots = true;
        else if (!n->parent->sweepChildren) {
            n->parent->sweepChildren = true;
            parents.push_back(n->parent);
        }
    }
    auto sweep = [](std::vector<Node*>& list) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + 2 * kStageTops < list.size()) __builtin_prefetch(&list[i + 2 * kStageTops]->detaching);
            if (!list[i]->detaching) list[kept++] = list[i];
        }
        list.resize(kept);
    };
    if (sweepRoots) sweep(roots);
    for (Node* p : parents) {
        sweep(p->children);
        p->sweepChildren = false;
    }
    // The run lists are swept once, after every component of the batch has left them.
    fixedUpdates.Hold();
    updates.Hold();
    lateUpdates.Hold();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        PrefetchTop(i, false);
        Node* n = batch[i];
        if (!n) continue;
        n->batchTop = false;
        n->parent = nullptr;
        Free(*n);
    }
    fixedUpdates.Release();
    updates.Release();
    lateUpdates.Release();
    batch.clear();
    destroyingBatch = false;
}

void Scene::FlushDestroyed() {
    if (destroyingBatch) return;  // called from a hook of the flush: the running one carries on
    // Destroy hooks may queue more destroys; keep going until the queues are empty.
    while (!destroyComponents.empty() || !destroyNodes.empty()) {
        for (std::size_t i = 0; i < destroyComponents.size(); ++i) {
            Component& c = *destroyComponents[i];
            if (live && c.enabledState) {
                c.enabledState = false;
                if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
                c.OnDisable();
            }
            if (live && c.created && !c.destroyed) {
                c.destroyed = true;
                c.OnDestroy();
            }
            if (c.isBehaviour) routines.StopAllOwnedBy(static_cast<Behaviour*>(&c));
        }
        std::vector<Component*> components;
        components.swap(destroyComponents);
        for (Component* c : components) {
            c->inDestroyQueue = false;
            Unlist(*c);
            auto& list = c->node->components;
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }

        // Take the node list first: hooks run below may queue more. A node whose ancestor is queued too
        // goes with that ancestor; the flags answer that in O(depth) per node.
        std::vector<Node*> queued;
        queued.swap(destroyNodes);
        for (Node* n : queued) {
            bool underQueued = false;
            for (Node* p = n->parent; p && !underQueued; p = p->parent) underQueued = p->inDestroyQueue;
            if (!underQueued) batch.push_back(n);
        }
        for (Node* n : queued) n->inDestroyQueue = false;
        if (!batch.empty()) DestroyBatch();
        // Hand the buffers back unless hooks queued more, so a frame's destroys reuse them.
        components.clear();
        if (destroyComponents.empty()) destroyComponents.swap(components);
        queued.clear();
        if (destroyNodes.empty()) destroyNodes.swap(queued);
    }
}

// --- frame phases -------------------------------------------------------------------------------------

void Scene::RunFixedUpdate() {
    fixedUpdates.Walk([](Component& c) {
        if (c.enabledState && c.started && !c.destroying) c.FixedUpdate();
    });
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
        if (!c) continue;
        c->startQueued = false;
        // Disabled again before its first frame: it starts when next enabled.
        if (c->destroying || !c->enabledState || c->started) continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();

    // Components first enabled during this pass are updated from the next frame on.
    updates.Walk([](Component& c) {
        if (c.enabledState && c.started && !c.destroying) c.Update();
    });
}

void Scene::RunRoutines() {
    routines.ResumeFrame();
}

void Scene::RunLateUpdate() {
    lateUpdates.Walk([](Component& c) {
        if (c.enabledState && c.started && !c.destroying) c.LateUpdate();
    });
}

void Scene::RunAfterFrame(std::function<void()> work) {
    if (work) afterFrame.push_back(std::move(work));
}

void Scene::FlushAfterFrame() {
    // Indexed: a piece of work may queue more, which runs in this same flush.
    for (std::size_t i = 0; i < afterFrame.size(); ++i) {
        std::function<void()> work = std::move(afterFrame[i]);
        work();
    }
    afterFrame.clear();
}

void Scene::RunEndOfFrame() {
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->EndOfFrame();
    FlushDestroyed();
}

}  // namespace platform
