// Components live on nodes and receive the lifecycle hooks. A plain Component is always enabled;
// a Behaviour can be switched on and off and runs routines.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/BlockPool.h"

namespace platform {

class Node;
class Scene;
class RunList;
class ComponentType;

/// The per-frame hooks a component type overrides, as a mask; the scene keeps one run list per hook and
/// files a component only in the lists of the hooks its type overrides.
enum FrameHook : std::uint8_t {
    kFrameHookFixedUpdate = 1 << 0,
    kFrameHookUpdate = 1 << 1,
    kFrameHookLateUpdate = 1 << 2,
    kFrameHookAll = kFrameHookFixedUpdate | kFrameHookUpdate | kFrameHookLateUpdate,
};

// Pooled: a scene's components are made and destroyed together, by the thousand.
class Component : public Pooled {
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

    /// Order within each frame phase (FixedUpdate, Update, LateUpdate): lower runs first; components of
    /// equal order run in the order in which they were first enabled. A type declares its own with
    ///     static constexpr int executionOrder = 100;  // after the controls that place its targets
    /// (public, read when the component is added; derived types inherit their base's order).
    static constexpr int executionOrder = 0;
    /// The order this component runs at (its type's executionOrder).
    int ExecutionOrder() const { return order; }

protected:
    Component() = default;

private:
    friend class Node;
    friend class Scene;
    friend class Behaviour;
    friend class RunList;
    friend class ComponentType;
    template <class T>
    friend void SetFrameTraits(Component& component);

    static constexpr std::uint32_t kNoSlot = ~std::uint32_t(0);

    Node* node = nullptr;
    int order = 0;
    std::uint32_t sequence = 0;                               // first-enable order, set when listed
    std::uint32_t runSlots[3] = {kNoSlot, kNoSlot, kNoSlot};  // index in each hook's run list
    std::uint32_t startSlot = kNoSlot;                        // index in the scene's start queue
    std::uint8_t frameHooks = kFrameHookAll;                  // until the type is known: every hook
    bool traitsKnown = false;
    bool isBehaviour = false;
    bool listed = false;
    bool inDestroyQueue = false;
    bool created = false;
    bool enabledState = false;  // last state reported through OnEnable / OnDisable
    bool started = false;
    bool startQueued = false;
    bool destroying = false;
    bool destroyed = false;  // OnDestroy has run
};

namespace detail {

// True unless T provably inherits the base's empty hook: `&T::Update` names Component::Update exactly when
// no class between Component and T overrides it. An overload set or a hidden override reads as "overrides".
#define LIMBER_OVERRIDES_HOOK(Hook)                                            \
    template <class T>                                                         \
    constexpr bool Overrides##Hook() {                                         \
        if constexpr (requires { &T::Hook; })                                  \
            return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        else                                                                   \
            return true;                                                       \
    }
LIMBER_OVERRIDES_HOOK(FixedUpdate)
LIMBER_OVERRIDES_HOOK(Update)
LIMBER_OVERRIDES_HOOK(LateUpdate)
#undef LIMBER_OVERRIDES_HOOK

}  // namespace detail

/// The frame hooks T overrides (see FrameHook).
template <class T>
constexpr std::uint8_t FrameHooksOf() {
    return std::uint8_t((detail::OverridesFixedUpdate<T>() ? kFrameHookFixedUpdate : 0) |
                        (detail::OverridesUpdate<T>() ? kFrameHookUpdate : 0) |
                        (detail::OverridesLateUpdate<T>() ? kFrameHookLateUpdate : 0));
}

/// Records what the scene needs to know of T on a component made as a T (called when it is created by
/// type; a component added without it is looked up in the registry, or runs every hook at order 0).
template <class T>
void SetFrameTraits(Component& component) {
    static_assert(std::is_base_of_v<Component, T>);
    component.frameHooks = FrameHooksOf<T>();
    component.order = T::executionOrder;
    component.traitsKnown = true;
}

}  // namespace platform
