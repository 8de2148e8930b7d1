// Components live on nodes and receive the lifecycle hooks. A plain Component is always enabled;
// a Behaviour can be switched on and off and runs routines.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class Node;
class Scene;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The node this component is on; never null.
    Node& GetNode() const { return *node; }
    Scene& GetScene() const;
    /// True for a plain component; a Behaviour reports its enabled flag.
    virtual bool EnabledSelf() const { return true; }
    /// Enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// OnCreate has run.
    bool IsCreated() const { return created; }
    /// Destroy was called; the component goes away at the end of the frame.
    bool IsDestroying() const { return destroying; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Lifecycle hooks, in the order they can run. See the scene model notes in Scene.h.
    /// Once, the first time the node is active in the hierarchy.
    virtual void OnCreate() {}
    /// When enabled && active in the hierarchy becomes true.
    virtual void OnEnable() {}
    /// Once, before the first Update after the component was first enabled.
    virtual void Start() {}
    /// Every frame.
    virtual void Update() {}
    /// Every frame, after all Updates and routines.
    virtual void LateUpdate() {}
    /// At each physics step, before the step.
    virtual void FixedUpdate() {}
    /// When enabled && active in the hierarchy becomes false.
    virtual void OnDisable() {}
    /// A tool changed a value in place.
    virtual void OnValidate() {}
    /// When the component is destroyed (only if it was created).
    virtual void OnDestroy() {}
    /// False for a type that overrides none of Update, LateUpdate and FixedUpdate: the scene then leaves
    /// it out of its per-frame walks (its other hooks run as usual).
    virtual bool HasFrameHooks() const { return true; }

protected:
    Component() = default;

private:
    friend class Node;
    friend class Scene;
    friend class Behaviour;

    Node* node = nullptr;
    bool created = false;
    bool enabledState = false;  // last state reported through OnEnable / OnDisable
    bool started = false;
    bool startQueued = false;
    bool inRunList = false;
    bool destroying = false;
};

}  // namespace platform
