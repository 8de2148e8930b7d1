// A node of the scene tree: identity (name, tag, layer), active state, ordered children, a transform
// with cached world values, and ordered components. Nodes are made and owned by their Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"

namespace platform {

class Scene;

class Node : public Pooled {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    Scene& GetScene() const { return *scene; }

    // Identity.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    /// Layer number, 0-31 (names in Layers).
    int Layer() const { return layer; }
    void SetLayer(int value);

    // Activity.
    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Activating runs creation and enable hooks below this node; deactivating runs disable hooks and
    /// stops the routines of every behaviour below it.
    void SetActive(bool value);
    /// Destroy was called on this node or an ancestor; it goes away at the end of the frame.
    bool IsDestroying() const { return destroying; }
    /// Marked to outlive its scene: when the scene is unloaded, a marked root and its subtree stay (see
    /// Engine::UnloadScene). Only a root's mark counts.
    bool OutlivesScene() const { return outlivesScene; }
    void SetOutlivesScene(bool value) { outlivesScene = value; }

    // Hierarchy.
    Node* Parent() const { return parent; }
    Node& Root();
    int ChildCount() const { return int(children.size()); }
    Node* Child(int index) const;
    const std::vector<Node*>& Children() const { return children; }
    /// Moves this node under `newParent` (null: a root of its scene), as the last child. With
    /// `keepWorld` the world placement stays and the local one is recomputed. Parenting a node under
    /// itself or its own descendant is refused with an error in the log.
    void SetParent(Node* newParent, bool keepWorld = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Descendant by a relative path of names ("Arm/Hand"), inactive nodes included; null if absent.
    Node* Find(std::string_view path) const;
    /// True when `ancestor` is this node or above it.
    bool IsChildOf(const Node& ancestor) const;
    /// Names from the root down, joined by '/' (for messages).
    std::string Path() const;

    // Local placement, relative to the parent.
    vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(vec3 value);
    quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(quat value);
    vec3 LocalScale() const { return localScale; }
    void SetLocalScale(vec3 value);
    vec3 LocalEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(platform::Euler(degrees)); }

    // World placement.
    vec3 Position() const;
    void SetPosition(vec3 value);
    quat Rotation() const;
    void SetRotation(quat value);
    void SetPositionAndRotation(vec3 position, quat rotation);
    vec3 WorldEulerAngles() const { return EulerAngles(Rotation()); }
    void SetWorldEulerAngles(vec3 degrees) { SetRotation(platform::Euler(degrees)); }
    /// World scale as seen along the node's own axes (exact without skew).
    vec3 LossyScale() const;
    const mat4& LocalToWorldMatrix() const;
    mat4 WorldToLocalMatrix() const;
    /// Changes each time the world placement is recomputed (after this node or an ancestor was moved), so
    /// a caller that keeps the last value can skip nodes that stayed put.
    unsigned WorldVersion() const;
    /// While watched (calls are counted, so several watchers can share a node) the scene's systems hear
    /// (SceneSystem::NodeMoved) each time this node or an ancestor moves after its world placement was
    /// last read: a system can keep many idle nodes without looking at each of them every frame.
    void WatchMoves() { ++moveWatchers; }
    void UnwatchMoves() {
        if (moveWatchers > 0) --moveWatchers;
    }

    vec3 TransformPoint(vec3 localPoint) const;
    vec3 InverseTransformPoint(vec3 worldPoint) const;
    /// Rotation only.
    vec3 TransformDirection(vec3 localDirection) const;
    vec3 InverseTransformDirection(vec3 worldDirection) const;
    /// Rotation and scale.
    vec3 TransformVector(vec3 localVector) const;
    vec3 InverseTransformVector(vec3 worldVector) const;

    vec3 Forward() const { return Rotation() * kVec3Forward; }
    vec3 Up() const { return Rotation() * kVec3Up; }
    vec3 Right() const { return Rotation() * kVec3Right; }
    /// Turns the node so its forward points at `worldPoint`, its up toward `worldUp`.
    void LookAt(vec3 worldPoint, vec3 worldUp = kVec3Up);
    /// Moves by a world-space offset.
    void Translate(vec3 worldOffset) { SetPosition(Position() + worldOffset); }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        SetFrameTraits<T>(*owned);
        T& ref = *owned;
        AddComponent(std::move(owned));
        return ref;
    }
    /// Adds an already made component (used by content loading); runs its hooks if the node is active.
    /// A component not made by AddComponent<T> or its registered type takes its frame hooks and
    /// execution order from the registry (every hook at order 0 for an unregistered type).
    Component& AddComponent(std::unique_ptr<Component> component);

    int ComponentCount() const { return int(components.size()); }
    Component& ComponentAt(int index) const { return *components[index]; }

    /// First component of type T on this node (destroying ones skipped), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(*c); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (T* t = ComponentAs<T>(*c); t && !c->IsDestroying()) out.push_back(t);
    }
    /// First T depth first, this node before its children; inactive nodes only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every T in the same order as GetComponentInChildren, appended to `out`.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents<T>(out);
        for (Node* child : children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    /// First T on this node or above it; inactive nodes only with `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* n = this; n; n = n->parent)
            if (includeInactive || n->activeInHierarchy)
                if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    Node(Scene& scene, std::string name);

    void MarkWorldDirty();
    void UpdateWorld() const;
    void RemoveFromParentList();

    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;
    bool outlivesScene = false;
    bool inDestroyQueue = false;  // queued by Scene::Destroy itself (not only under a queued node)
    bool batchTop = false;        // a top of the batch Scene is destroying now
    bool detaching = false;       // leaves its parent's children in the batch's one sweep
    bool sweepChildren = false;   // holds children that leave in that sweep

    Node* parent = nullptr;
    unsigned moveWatchers = 0;  // WatchMoves calls not yet undone
    std::vector<Node*> children;
    std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>> components;

    vec3 localPosition{0};
    quat localRotation = kQuatIdentity;
    vec3 localScale{1};
    mutable bool worldDirty = true;
    mutable unsigned worldVersion = 0;
    mutable mat4 localToWorld{1};
    mutable quat worldRotation = kQuatIdentity;
};

template <class T>
T* Component::GetComponent() const {
    return node->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return node->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return node->GetComponentInParent<T>();
}

}  // namespace platform
