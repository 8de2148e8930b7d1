// Component type tests that remember their answer per dynamic type. Whether a type derives from T never
// changes, so after the first real cast of each type a test is a table look-up and a pointer compare
// instead of a walk of the class hierarchy (which, for a failed cast, compares type names). Every
// component lookup of Node goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/scene/Component.h"

namespace platform {

/// `component` as a T, or null when it is none.
template <class T>
T* ComponentAs(Component& component) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        // An interface beside Component (a pointer handler, say): the offset depends on the dynamic type.
        return dynamic_cast<T*>(&component);
    } else {
        // A small table per T, indexed by the type's identity; a type that collides with another just
        // takes the real cast again. Main thread only, like the scene itself.
        struct Known {
            const std::type_info* type;
            bool isT;
        };
        constexpr std::size_t kSlots = 64;
        static Known known[kSlots] = {};
        const std::type_info* type = &typeid(component);
        Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
        if (slot.type == type) return slot.isT ? static_cast<T*>(&component) : nullptr;
        T* t = dynamic_cast<T*>(&component);
        slot = {type, t != nullptr};
        return t;
    }
}

}  // namespace platform
