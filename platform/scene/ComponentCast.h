// Component type tests that remember their answer per dynamic type. Whether a type derives from T never
// changes, so after the first real cast of each type a test is a type lookup and a pointer compare
// instead of a walk of the class hierarchy; hot per-frame walks (UI hit tests, drawing) use these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace platform {

/// `component` as a T, or null when it is none. T must be a plain (non-virtual) base of the types it
/// matches, which holds for every component class.
template <class T>
T* ComponentAs(Component& component) {
    // A small table per thread (no locking), indexed by the type's identity; a type that collides with
    // another just takes the real cast again.
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    constexpr std::size_t kSlots = 64;
    thread_local Known known[kSlots] = {};
    const std::type_info* type = &typeid(component);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type == type) return slot.isT ? static_cast<T*>(&component) : nullptr;
    T* t = dynamic_cast<T*>(&component);
    slot = {type, t != nullptr};
    return t;
}

/// Node::GetComponent<T> with the remembered type tests: the first T on `node` not being destroyed.
template <class T>
T* FindComponent(const Node& node) {
    for (int i = 0, n = node.ComponentCount(); i < n; ++i) {
        Component& c = node.ComponentAt(i);
        if (T* t = ComponentAs<T>(c); t && !c.IsDestroying()) return t;
    }
    return nullptr;
}

/// Node::GetComponentInParent<T> with the remembered type tests.
template <class T>
T* FindComponentInParent(const Node& node, bool includeInactive = false) {
    for (const Node* n = &node; n; n = n->Parent())
        if (includeInactive || n->ActiveInHierarchy())
            if (T* t = FindComponent<T>(*n)) return t;
    return nullptr;
}

}  // namespace platform
