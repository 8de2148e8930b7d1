// Component type tests that remember their answer per dynamic type. Whether a type derives from T never
// changes, so after the first real cast of each type a test is a type lookup and a pointer compare
// instead of a walk of the class hierarchy; hot per-frame walks (UI hit tests, drawing) use these.
#pragma once

#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace platform {

/// `component` as a T, or null when it is none. T must be a plain (non-virtual) base of the types it
/// matches, which holds for every component class.
template <class T>
T* ComponentAs(Component& component) {
    struct Known {
        const std::type_info* type;
        bool isT;
    };
    // Per thread, so no locking; a handful of types each.
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(component);
    for (const Known& k : known)
        if (k.type == type) return k.isT ? static_cast<T*>(&component) : nullptr;
    T* t = dynamic_cast<T*>(&component);
    known.push_back({type, t != nullptr});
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
