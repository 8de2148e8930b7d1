// A scene owns its nodes (and through them every component), runs their lifecycle hooks and routines.
//
// Lifecycle, in the order hooks can run for one component:
//   OnCreate  once, the first time its node is active in the hierarchy (inside AddComponent or
//             SetActive when that is already so);
//   OnEnable / OnDisable  whenever enabled && active-in-hierarchy flips;
//   Start     once, at the start of the first update phase after it was first enabled;
//   FixedUpdate / Update / LateUpdate  while enabled, after Start;
//   OnDestroy at the end of the frame in which Destroy was called (only if it was created).
// Execution order: within each frame phase, components run by their type's execution order (lower
// first; a type declares `static constexpr int executionOrder = N;`, default 0, see Component.h), and
// components of equal order in the order in which they were first enabled. Each phase walks its own run
// list, which holds only the components whose type overrides that hook, so passive components cost
// nothing per frame. A scene that is not live (a store of templates) keeps its trees but never runs a hook.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/RunList.h"
#include "platform/scene/SceneSystem.h"
#include "platform/time/RoutineScheduler.h"

namespace platform {

class Scene {
public:
    explicit Scene(std::string name = "Scene", bool live = true);
    /// Destroys every node; in a live scene the disable and destroy hooks run.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLive() const { return live; }

    /// A new active node at the origin, last child of `parent` (or a new root); `parent` must belong to
    /// this scene.
    Node& CreateNode(std::string nodeName, Node* parent = nullptr);
    /// Queues a node with its subtree, or one component, for destruction at the end of the frame.
    void Destroy(Node& node);
    void Destroy(Component& component);
    /// Destroys at once (hooks included). For loaders undoing a failed build and for tools; game code
    /// uses Destroy.
    void DestroyImmediate(Node& node);
    /// The same for several trees (none under another) in one pass: hooks of one see the others still in
    /// place, and each parent list is swept once.
    void DestroyImmediate(std::span<Node* const> tops);
    /// Runs the queued destroys now (the engine does this at the end of every frame).
    void FlushDestroyed();

    const std::vector<Node*>& Roots() const { return roots; }
    int NodeCount() const { return nodeCount; }
    /// Node by path of names from a root ("Stage/Player/Hips"), inactive nodes included; null if absent.
    Node* Find(std::string_view path) const;
    /// First active node with `tag`, depth first in root order; null if none.
    Node* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const;
    /// Changes each time a node of this scene changes layer, so a system that keeps nodes' layers can
    /// tell when to read them again.
    unsigned LayerVersion() const { return layerVersion; }

    /// Queues `work` to run once this frame has been drawn: a durable write (a committed setting, an
    /// appended log line) that need not hold up the frame that asks for it. Work still queued when the
    /// scene is unloaded or destroyed, or when a frame finds the app in the background, runs then, so
    /// none is lost when the app stops; FlushAfterFrame runs it sooner.
    void RunAfterFrame(std::function<void()> work);
    /// Runs the queued after-frame work now, in queue order (work it queues runs too), each once.
    void FlushAfterFrame();

    RoutineScheduler& Routines() { return routines; }
    /// Components filed for each per-frame hook (FixedUpdate, Update, LateUpdate), for tests and benchmarks.
    std::size_t RunListCount(FrameHook hook) const;

    /// Adds a system; systems run in the order they were added.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system) {
        static_assert(std::is_base_of_v<SceneSystem, T>);
        T& ref = *system;
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Frame phases, called by the engine in this order (see Engine.h).
    void RunFixedUpdate();
    void RunPhysicsStep(float seconds);
    void RunPointerEvents();
    void RunStartAndUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void RunEndOfFrame();

private:
    friend class Node;
    friend class Behaviour;

    // Recomputes active-in-hierarchy below `root`, then runs creation and enable/disable hooks there.
    void RefreshActivation(Node& root);
    void RunActivationHooks(Node& node);
    void Create(Component& c);
    void RefreshEnabled(Component& c);
    void OnComponentAdded(Component& c);
    void List(Component& c);
    void Unlist(Component& c);
    void TearDown(Node& node);
    void Free(Node& node);
    // Tears down every subtree of `batch` (none under another), then takes them out of their parents'
    // lists in one sweep per parent, then frees them: linear in the nodes destroyed.
    void DestroyBatch();
    // Starts loading what the batch's passes will read for the tops after `i` (see DestroyBatch); the
    // routines of their behaviours only for the teardown pass.
    void PrefetchTop(std::size_t i, bool withRoutines) const;

    std::string name;
    bool live;
    int nodeCount = 0;  // nodes are owned by the tree: each by its parent's list or the roots
    unsigned layerVersion = 0;
    std::vector<Node*> roots;
    RunList fixedUpdates{0}, updates{1}, lateUpdates{2};
    std::uint32_t nextSequence = 0;
    std::vector<Component*> startQueue;  // enabled, Start not yet run; null where one went away
    std::vector<Node*> destroyNodes;
    std::vector<Component*> destroyComponents;
    std::vector<Node*> batch;  // tops being destroyed by DestroyBatch; null once freed some other way
    bool destroyingBatch = false;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::vector<std::function<void()>> afterFrame;
    RoutineScheduler routines;
};

}  // namespace platform
